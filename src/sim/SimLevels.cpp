/*
 * Each meter starts at a random level and moves by -1, 0 or +1 on every Step, clamped to
 * 0..kSimTopLevel. A xorshift generator seeded in the constructor makes the walk repeat exactly
 * for a given seed.
 */
#include "SimLevels.h"

#include <algorithm>

namespace korvex {

// A zero seed is replaced because xorshift started from zero stays zero forever.
SimLevels::SimLevels(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {
  for (auto& v : values_) {
    v = static_cast<int>(Next() % (kSimTopLevel + 1));
  }
}

std::uint32_t SimLevels::Next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

std::array<std::uint8_t, kSimLevelCount> SimLevels::Step(
    const std::array<bool, kSimLevelCount>& active) {
  std::array<std::uint8_t, kSimLevelCount> codes{};
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // Next() % 3 gives 0, 1 or 2, so the move is -1, 0 or +1. Inactive meters keep walking but
    // report 0.
    const int move = static_cast<int>(Next() % 3) - 1;
    values_[i] = std::clamp(values_[i] + move, 0, kSimTopLevel);
    codes[i] = active[i] ? static_cast<std::uint8_t>(values_[i]) : 0;
  }
  return codes;
}

}  // namespace korvex
