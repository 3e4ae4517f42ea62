// The 241 fixed frequencies (19.7 Hz .. 20 kHz, about 1/24 octave apart) on which every
// response and curve is computed, and their precomputed angles at the device's 96 kHz rate.
#pragma once

#include <array>

namespace korvex {

inline constexpr int kGridPoints = 241;
inline constexpr double kSampleRate = 96000.0;
// The angle scale the device's curves use: 2 pi / 96000 with pi taken as 3.1415926.
inline constexpr double kTwoPi = 6.2831852;

using GridArray = std::array<double, kGridPoints>;

[[nodiscard]] const GridArray& FrequencyGrid();

// Cosines and sines of the grid's angles.
struct GridTrig {
  GridArray cos{};
  GridArray sin{};
};

// At w = f * 2 pi / 96000 (shelves and crossover filters).
[[nodiscard]] const GridTrig& FullScaleTrig();
// At half that angle (parametric bands).
[[nodiscard]] const GridTrig& HalfScaleTrig();

}  // namespace korvex
