/*
 * Turns filter parameters into cascades of sections and evaluates their magnitude on the frequency
 * grid. ComputeResponse dispatches by type: flat EQ bands give an all-zero response, parametric
 * bands one section on the half angle scale, shelves at most one section, and crossovers a cascade
 * built from per-slope damping tables or, for the Bessel low-pass, from prototype pairs. Table
 * rows are indexed by slope 0..3 and padded with zeros where a slope needs fewer sections; the
 * builders skip those entries.
 */
#include "filters/FilterResponse.h"

#include <cmath>
#include <cstddef>

#include "base/DataDefine.h"

namespace korvex {
namespace {

constexpr double kFullAngle = 6.544985e-05;   // 2 pi / 96000
constexpr double kHalfAngle = 3.2724925e-05;  // pi / 96000
constexpr double kLn2 = 0.69314718;

struct ShelfShape {
  double s;  // shelf slope
  double m;  // corner multiplier
};

// Damping of each second-order section (0 = no section), per slope 0..3.
using Damping = std::array<double, 4>;
constexpr std::array<Damping, 4> kLinkwitzRiley = {{
    {1.0, 0, 0, 0},
    {1.0, 0.70422535211, 0, 0},
    {0.70422535211, 0.70422535211, 0, 0},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
}};
constexpr std::array<Damping, 4> kButterworthHighPass = {{
    {0.70422535, 0, 0, 0},
    {1.0, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {0.98039126, 0.83333333, 0.55555556, 0.1953125},
}};
constexpr std::array<Damping, 4> kButterworthLowPass = {{
    {0.70422535, 0, 0, 0},
    {1.0, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
}};
constexpr std::array<Damping, 4> kBesselHighPass = {{
    {0.70422535, 0, 0, 0},
    {0.756, 0.72463768, 0, 0},
    {0.96153846, 0.61728395, 0, 0},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
}};
// Divides the crossover frequency, per slope, before the Bessel high-pass angle is formed.
constexpr std::array<double, 4> kBesselHighPassDivisor = {1.2683112435, 1.2854981442, 1.5006420029,
                                                          1.679120141};

// Analogue prototype pairs (p, q) of the Bessel low-pass; p = 0 is no section.
struct Pair {
  double p;
  double q;
};
using PairSet = std::array<Pair, 4>;
constexpr std::array<PairSet, 4> kBesselLowPass = {{
    {{{1.0, 0.3333333333}, {0, 0}, {0, 0}, {0, 0}}},
    {{{0.5693712514, 0.154812441}, {0.430628846, 0}, {0, 0}, {0, 0}}},
    {{{0.369, 0.087858766}, {0.6278294896, 0.109408}, {0, 0}, {0, 0}}},
    {{{0.117235677, 0.02064747},
      {0.226516664, 0.0259273886},
      {0.3067559, 0.0294683265},
      {0.3494916166, 0.031272257}}},
}};
constexpr std::array<double, 4> kBesselLowPassDivisor = {1.3616541287, 1.75567236868, 2.1139176749,
                                                         3.17961723751};

// The damping scales the sine term; both kinds share the first three values and differ only in the
// last three, built from (1 + c) for high-pass and (1 - c) for low-pass.
Biquad SecondOrder(bool highPass, double w0, double damping) {
  const double c = std::cos(w0);
  const double x = std::sin(w0) * damping;
  if (highPass) {
    return {1 + x, -2 * c, 1 - x, (1 + c) / 2, -(1 + c), (1 + c) / 2};
  }
  return {1 + x, -2 * c, 1 - x, (1 - c) / 2, 1 - c, (1 - c) / 2};
}

// Works from tan(w0 / 2); for the high-pass the damping scales t, for the low-pass it is added to
// t.
Biquad FirstOrder(bool highPass, double w0, double damping) {
  const double t = std::tan(w0 * 0.5);
  if (highPass) {
    return {damping * t + 1, damping * t - 1, 0, 1, -1, 0};
  }
  return {t + damping, t - damping, 0, t, t, 0};
}

Sections DampedSections(bool highPass, int slope, double w0, const Damping& damping) {
  Sections sections;
  for (std::size_t i = 0; i < damping.size(); ++i) {
    if (damping[i] == 0.0) {
      continue;
    }
    // Slope 1 is the only slope whose first entry becomes a first-order section: Linkwitz-Riley
    // slope 1 gives one first-order and one second-order section.
    const bool firstOrder = slope == 1 && i == 0;
    sections.Add(firstOrder ? FirstOrder(highPass, w0, damping[i])
                            : SecondOrder(highPass, w0, damping[i]));
  }
  return sections;
}

Sections BesselLowPass(int slope, int frequency) {
  const auto index = static_cast<std::size_t>(slope);
  // Every pair's section uses the same t, so the shift by the slope's divisor applies to the whole
  // cascade.
  const double w0 = frequency / kBesselLowPassDivisor[index] * kFullAngle;
  const double t = std::tan(w0 * 0.5);
  const double t2 = t * t;
  Sections sections;
  for (const Pair& pq : kBesselLowPass[index]) {
    // Zero p marks padding; a pair with q = 0, as in slope 1, still gives a section.
    if (pq.p == 0.0) {
      continue;
    }
    sections.Add({pq.p * t + t2 + pq.q, 2 * t2 - 2 * pq.q, t2 - pq.p * t + pq.q, t2, 2 * t2, t2});
  }
  return sections;
}

const Damping& DampingFor(bool highPass, int characteristic, int slope) {
  // The slope is not checked here; CrossoverSections checks it first. Anything not Linkwitz-Riley
  // or Butterworth takes the Bessel high-pass table, reached only for high-pass since the Bessel
  // low-pass is built elsewhere.
  const auto index = static_cast<std::size_t>(slope);
  switch (characteristic) {
    case characteristic::kLinkwitzRiley:
      return kLinkwitzRiley[index];
    case characteristic::kButterworth:
      return highPass ? kButterworthHighPass[index] : kButterworthLowPass[index];
    default:
      return kBesselHighPass[index];
  }
}

bool IsOff(int type, int frequency) {
  // Every type other than high-pass is judged as a low-pass; an off crossover yields no sections.
  return type == filter_type::kHighPass ? frequency <= kMinFrequency : frequency >= kMaxFrequency;
}

}  // namespace

Biquad ParametricSection(int frequency, double gain, double bandwidth) {
  // At 0 dB a = 1 and the first three values equal the last three; about +12 dB gives a near 2.
  const double a = std::pow(10.0, gain / 40.0);
  const double w0 = frequency * kHalfAngle;
  const double s = std::sin(w0);
  const double alpha = s * std::sinh(kLn2 * bandwidth * w0 / s);
  const double c2 = -2 * std::cos(w0);
  return {1 + alpha / a, c2, 1 - alpha / a, 1 + alpha * a, c2, 1 - alpha * a};
}

Sections ShelfSections(int type, int slope, int frequency, double gain) {
  Sections sections;
  // 0 dB, or a slope other than 0 or 1, returns an empty cascade.
  if (gain == 0.0 || slope < 0 || slope > 1) {
    return sections;
  }
  static constexpr std::array<ShelfShape, 2> kLow = {{{0.5, 2.0}, {1.3, 1.2727272727}}};
  static constexpr std::array<ShelfShape, 2> kHigh = {{{0.5, 0.4545454546}, {1.3, 0.76923076923}}};
  const ShelfShape shape =
      (type == filter_type::kLowShelf ? kLow : kHigh)[static_cast<std::size_t>(slope)];
  const double a = std::pow(10.0, gain / 40.0);
  const double w0 = frequency * kFullAngle * shape.m;
  const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / shape.s - 1) + 2);
  const double k = 2 * std::sqrt(a) * alpha;
  const double c = std::cos(w0);
  // Between the low- and high-shelf forms every (a - 1) term changes sign.
  if (type == filter_type::kLowShelf) {
    sections.Add({(a + 1) + (a - 1) * c + k, -2 * ((a - 1) + (a + 1) * c),
                  (a + 1) + (a - 1) * c - k, a * ((a + 1) - (a - 1) * c + k),
                  2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - k)});
  } else {
    sections.Add({(a + 1) - (a - 1) * c + k, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - k,
                  a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c),
                  a * ((a + 1) + (a - 1) * c - k)});
  }
  return sections;
}

Sections CrossoverSections(int type, int characteristic, int slope, int frequency) {
  // Slope and characteristic are range-checked before any table is indexed; an unknown one, like a
  // switched-off crossover, gives an empty cascade.
  const bool known = slope >= 0 && slope <= 3 && characteristic >= 0 && characteristic <= 2;
  if (!known || IsOff(type, frequency)) {
    return {};
  }
  const bool highPass = type == filter_type::kHighPass;
  // Only the Bessel low-pass uses prototype pairs; the Bessel high-pass uses the damping table
  // with its frequency lowered by the slope's divisor, e.g. 1000 Hz at slope 0 becomes about 788
  // Hz.
  if (characteristic == characteristic::kBessel && !highPass) {
    return BesselLowPass(slope, frequency);
  }
  double f0 = frequency;
  if (characteristic == characteristic::kBessel) {
    f0 /= kBesselHighPassDivisor[static_cast<std::size_t>(slope)];
  }
  return DampedSections(highPass, slope, f0 * kFullAngle,
                        DampingFor(highPass, characteristic, slope));
}

bool ComputeResponse(const FilterParams& params, GridArray& response) {
  const int type = params.type;
  if (!HasResponse(type)) {
    return false;
  }
  // Flat applies only to the EQ types; a crossover ignores the flag.
  const bool off = params.flat != 0 && type <= filter_type::kHighShelf;
  if (off) {
    response.fill(0.0);
  } else if (type == filter_type::kParametric) {
    const Biquad section = ParametricSection(params.frequency, params.gain, params.bandwidth);
    // The parametric section's angle uses kHalfAngle and is paired with the half-scale table;
    // shelves and crossovers use kFullAngle and the full-scale one.
    EvaluateSections({&section, 1}, HalfScaleTrig(), response);
  } else if (type <= filter_type::kHighShelf) {
    const Sections shelf = ShelfSections(type, params.slope, params.frequency, params.gain);
    EvaluateSections(shelf.View(), FullScaleTrig(), response);
  } else {
    const Sections crossover =
        CrossoverSections(type, params.characteristic, params.slope, params.frequency);
    EvaluateSections(crossover.View(), FullScaleTrig(), response);
  }
  return true;
}

}  // namespace korvex
