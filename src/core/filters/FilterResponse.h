// Magnitude responses of the device's filter types on the frequency grid. Pure functions of a
// filter's parameters; `CFilter` keeps the result.
#pragma once

#include <array>
#include <span>

#include "filters/Biquad.h"
#include "filters/FrequencyGrid.h"

namespace korvex {

namespace filter_type {
inline constexpr int kParametric = 0;
inline constexpr int kLowShelf = 1;
inline constexpr int kHighShelf = 2;
inline constexpr int kHighPass = 3;
inline constexpr int kLowPass = 4;
}  // namespace filter_type

// Whether the type is one of the five above, the ones that have a response.
[[nodiscard]] constexpr bool HasResponse(int type) {
  return type >= filter_type::kParametric && type <= filter_type::kLowPass;
}

namespace characteristic {
inline constexpr int kLinkwitzRiley = 0;
inline constexpr int kBessel = 1;
inline constexpr int kButterworth = 2;
}  // namespace characteristic

struct FilterParams {
  int type = filter_type::kParametric;
  int frequency = 20;
  double gain = 0.0;
  int flat = 1;
  double bandwidth = 0.05;
  int characteristic = characteristic::kLinkwitzRiley;
  int slope = 0;
  bool operator==(const FilterParams&) const = default;
};

// The cascade of one filter: at most four sections.
struct Sections {
  std::array<Biquad, 4> items{};
  int count = 0;

  void Add(const Biquad& section) { items[static_cast<std::size_t>(count++)] = section; }
  [[nodiscard]] std::span<const Biquad> View() const {
    return {items.data(), static_cast<std::size_t>(count)};
  }
};

// Parametric band; designed and evaluated at half the angle scale of the other types.
[[nodiscard]] Biquad ParametricSection(int frequency, double gain, double bandwidth);
// Low or high shelf with slope 0 ("6dB") or 1 ("12dB"); no section for other slopes.
[[nodiscard]] Sections ShelfSections(int type, int slope, int frequency, double gain);
// High-pass or low-pass of the given characteristic and slope 0..3; no section (0 dB) for a
// filter that is off (high-pass at or below 20 Hz, low-pass at or above 20 kHz) or for codes
// out of range.
[[nodiscard]] Sections CrossoverSections(int type, int characteristic, int slope, int frequency);

// Fills `response` for `params`; returns false and leaves it untouched for unknown types.
bool ComputeResponse(const FilterParams& params, GridArray& response);

}  // namespace korvex
