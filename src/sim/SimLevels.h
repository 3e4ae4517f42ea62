// The level meters of the virtual processor: a deterministic pseudo-random walk that takes one
// step per meter poll, so the same sequence of requests always shows the same meters.
#pragma once

#include <array>
#include <cstdint>

namespace korvex {

inline constexpr int kSimLevelCount = 12;  // inputs A..D, then outputs 1..8
inline constexpr int kSimTopLevel = 9;     // the meter codes run 0..9

class SimLevels {
 public:
  explicit SimLevels(std::uint32_t seed);

  // One step of every meter; channels that are not active (muted or absent) read 0.
  std::array<std::uint8_t, kSimLevelCount> Step(const std::array<bool, kSimLevelCount>& active);

 private:
  std::uint32_t Next();

  std::uint32_t state_;
  std::array<int, kSimLevelCount> values_{};
};

}  // namespace korvex
