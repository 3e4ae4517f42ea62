// Channel linkage of the 2x4, 2x6 and 3x6 screens: per side, which channels are linked. The
// block editors of those screens apply an edit made on a linked channel to every other linked
// channel of the same side. Channels are named by index; one instance belongs to the document.
#pragma once

#include <array>
#include <vector>

namespace korvex {

class LinkLists {
 public:
  static constexpr int kInputs = 4;
  static constexpr int kOutputs = 8;

  // No channel linked.
  void Reset();

  // Out-of-range channels are ignored (and never linked).
  void SetLinked(bool isOutput, int channel, bool linked);
  [[nodiscard]] bool Linked(bool isOutput, int channel) const;
  // The other linked channels of the side, in index order; empty when `channel` is not linked.
  [[nodiscard]] std::vector<int> LinkedPeers(bool isOutput, int channel) const;

  bool operator==(const LinkLists&) const = default;

 private:
  std::array<bool, kInputs> inputs_{};
  std::array<bool, kOutputs> outputs_{};
};

}  // namespace korvex
