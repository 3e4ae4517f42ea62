// The link lists of the 2x4, 2x6 and 3x6 screens: one mark per input and per output. The block
// editors of these screens apply an edit of a listed channel to every other listed channel of
// the same side. Both lists start empty.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace korvex {

struct LinkLists {
  std::array<bool, 4> inputs{};
  std::array<bool, 8> outputs{};

  // The other listed channels of the side when `channel` is listed; none otherwise.
  [[nodiscard]] std::vector<int> Others(bool isOutput, int channel) const {
    const std::span<const bool> marks =
        isOutput ? std::span<const bool>(outputs) : std::span<const bool>(inputs);
    std::vector<int> others;
    const auto at = static_cast<std::size_t>(channel);
    if (channel < 0 || at >= marks.size() || !marks[at]) {
      return others;
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (i != at && marks[i]) {
        others.push_back(static_cast<int>(i));
      }
    }
    return others;
  }
};

}  // namespace korvex
