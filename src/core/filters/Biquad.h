// One second-order section and its magnitude on the frequency grid.
#pragma once

#include <span>

#include "filters/FrequencyGrid.h"

namespace korvex {

struct Biquad {
  double a0 = 1.0;
  double a1 = 0.0;
  double a2 = 0.0;
  double b0 = 1.0;
  double b1 = 0.0;
  double b2 = 0.0;

  // Coefficients divided by a0; an a0 of exactly 0 is taken as 1e-10.
  [[nodiscard]] Biquad Normalised() const;
};

// Level in dB of the cascade of `sections` at every grid angle of `trig`; an empty cascade is
// 0 dB everywhere.
void EvaluateSections(std::span<const Biquad> sections, const GridTrig& trig, GridArray& response);

}  // namespace korvex
