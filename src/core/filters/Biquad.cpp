#include "filters/Biquad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace korvex {

Biquad Biquad::Normalised() const {
  const double d = a0 == 0.0 ? 1e-10 : a0;
  return {1.0, a1 / d, a2 / d, b0 / d, b1 / d, b2 / d};
}

void EvaluateSections(std::span<const Biquad> sections, const GridTrig& trig, GridArray& response) {
  // |H(e^jw)| with numerator and denominator multiplied by e^jw:
  //   N = (b0 + b2) cos w + b1 + j (b0 - b2) sin w,  D = (1 + a2) cos w + a1 + j (1 - a2) sin w.
  // The squared magnitudes of all sections are multiplied so that one logarithm per point
  // gives the sum of the sections' levels.
  constexpr std::size_t kMaxSections = 8;
  // 10 log10(x) = 10 / ln(10) * ln(x).
  constexpr double kDbPerNeper = 4.342944819032518;
  std::array<Biquad, kMaxSections> norm;
  const std::size_t count = std::min(sections.size(), kMaxSections);
  for (std::size_t s = 0; s < count; ++s) {
    norm[s] = sections[s].Normalised();
  }
  for (std::size_t i = 0; i < response.size(); ++i) {
    const double c = trig.cos[i];
    const double sn = trig.sin[i];
    double num = 1.0;
    double den = 1.0;
    for (std::size_t s = 0; s < count; ++s) {
      const Biquad& q = norm[s];
      const double nr = (q.b0 + q.b2) * c + q.b1;
      const double ni = (q.b0 - q.b2) * sn;
      const double dr = (1.0 + q.a2) * c + q.a1;
      const double di = (1.0 - q.a2) * sn;
      num *= nr * nr + ni * ni;
      den *= dr * dr + di * di;
    }
    response[i] = kDbPerNeper * std::log(num / den);
  }
}

}  // namespace korvex
