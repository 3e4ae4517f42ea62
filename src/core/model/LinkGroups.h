// Channel linkage: one group number per input and per output. Two inputs (or two outputs) with
// equal numbers are linked, so an edit of one is applied to the other. Inputs and outputs are
// numbered separately. One instance belongs to the document and is handed to its data set.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace korvex {

class LinkGroups {
 public:
  static constexpr int kInputs = 4;
  static constexpr int kOutputs = 8;

  LinkGroups() { Reset(); }

  // Every channel back into its own group (group = channel index).
  void Reset();

  [[nodiscard]] int InputGroup(int input) const;
  [[nodiscard]] int OutputGroup(int output) const;
  // Out-of-range channels are ignored.
  void SetInputGroup(int input, int group);
  void SetOutputGroup(int output, int group);

  // The other channels of the same side that share the channel's group, in index order.
  [[nodiscard]] std::vector<int> LinkedInputs(int input) const;
  [[nodiscard]] std::vector<int> LinkedOutputs(int output) const;
  [[nodiscard]] bool InputShared(int input) const { return !LinkedInputs(input).empty(); }
  [[nodiscard]] bool OutputShared(int output) const { return !LinkedOutputs(output).empty(); }

  // First channel other than `channel`, in index order, whose group is `group`; -1 if none.
  [[nodiscard]] int FirstOtherInputInGroup(int input, int group) const;
  [[nodiscard]] int FirstOtherOutputInGroup(int output, int group) const;

  // "Link A" .. "Link D" and "Link 1" .. "Link 8".
  [[nodiscard]] static std::string InputGroupName(int group);
  [[nodiscard]] static std::string OutputGroupName(int group);

  bool operator==(const LinkGroups&) const = default;

 private:
  std::array<int, kInputs> inputs_{};
  std::array<int, kOutputs> outputs_{};
};

// Calls `apply` on each record of `peers` that `channels` names; channels without a record are
// skipped.
template <typename Record, typename Apply>
void ApplyToPeers(const std::vector<int>& channels, std::span<Record* const> peers, Apply apply) {
  for (int channel : channels) {
    const auto at = static_cast<std::size_t>(channel);
    if (channel >= 0 && at < peers.size() && peers[at] != nullptr) {
      apply(*peers[at]);
    }
  }
}

}  // namespace korvex
