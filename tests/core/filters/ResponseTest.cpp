// Filter responses checked against a direct complex evaluation of H(e^jw) written here, and
// against the physics of the alignments.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "filters/Filter.h"
#include "filters/FilterResponse.h"
#include "filters/FrequencyGrid.h"

namespace korvex {
namespace {

// One section's coefficients: the denominator a first, then the numerator b. This is the order
// ReferenceDb and the brace initialisers below use.
struct Coeffs {
  double a0, a1, a2, b0, b1, b2;
};

// Angle per hertz that the crossover and shelf references multiply frequencies by. The parametric
// reference uses half of it.
constexpr double kFull = 6.544985e-05;
// Grid indices of 250 Hz, 1000 Hz and 4000 Hz, as pinned in the grid test. 250 and 4000 lie two
// octaves either side of 1000.
constexpr int kIndex250 = 88;
constexpr int kIndex1000 = 136;
constexpr int kIndex4000 = 184;

// Multiplies every section's b(z) / a(z) at z^-1 = e^-jw and returns the magnitude in dB. An empty
// section list leaves h at 1, which gives 0 dB.
double ReferenceDb(const std::vector<Coeffs>& sections, double w) {
  const std::complex<double> z1 = std::polar(1.0, -w);
  std::complex<double> h = 1.0;
  for (const Coeffs& c : sections) {
    h *= (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (c.a0 + c.a1 * z1 + c.a2 * z1 * z1);
  }
  return 20.0 * std::log10(std::abs(h));
}

// Builds one unnormalised high- or low-pass section at angle w0 with damping d. The first-order
// form uses t = tan(w0 / 2). The second-order form puts d into alpha = sin(w0) * d, so a0 - 1
// equals sin(w0) * d.
Coeffs Damped(bool hp, bool firstOrder, double w0, double d) {
  const double c = std::cos(w0), s = std::sin(w0), t = std::tan(w0 / 2);
  if (firstOrder) {
    return hp ? Coeffs{d * t + 1, d * t - 1, 0, 1, -1, 0} : Coeffs{t + d, t - d, 0, t, t, 0};
  }
  const double x = s * d;
  return hp ? Coeffs{1 + x, -2 * c, 1 - x, (1 + c) / 2, -(1 + c), (1 + c) / 2}
            : Coeffs{1 + x, -2 * c, 1 - x, (1 - c) / 2, 1 - c, (1 - c) / 2};
}

// Rebuilds the crossover sections without the engine. The slope picks a row of the table chosen by
// ch, and each entry in that row becomes one section. For example, ch 0 slope 1 gives a
// first-order section with damping 1.0, then a second-order section with 0.70422535211.
std::vector<Coeffs> ReferenceCrossover(bool hp, int ch, int slope, int f) {
  static const std::vector<std::vector<double>> lr = {
      {1.0},
      {1.0, 0.70422535211},
      {0.70422535211, 0.70422535211},
      {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}};
  static const std::vector<std::vector<double>> btHp = {
      {0.70422535},
      {1.0, 0.5},
      {0.92592593, 0.38167939},
      {0.98039126, 0.83333333, 0.55555556, 0.1953125}};
  static const std::vector<std::vector<double>> btLp = {
      {0.70422535},
      {1.0, 0.5},
      {0.92592593, 0.38167939},
      {0.98039216, 0.83333333, 0.55555556, 0.1953125}};
  static const std::vector<std::vector<double>> beHp = {
      {0.70422535},
      {0.756, 0.72463768},
      {0.96153846, 0.61728395},
      {0.98039216, 0.89285714, 0.70422535, 0.40650406}};
  static const std::vector<double> beHpDiv = {1.2683112435, 1.2854981442, 1.5006420029,
                                              1.679120141};
  static const std::vector<std::vector<std::pair<double, double>>> beLp = {
      {{1.0, 0.3333333333}},
      {{0.5693712514, 0.154812441}, {0.430628846, 0}},
      {{0.369, 0.087858766}, {0.6278294896, 0.109408}},
      {{0.117235677, 0.02064747},
       {0.226516664, 0.0259273886},
       {0.3067559, 0.0294683265},
       {0.3494916166, 0.031272257}}};
  static const std::vector<double> beLpDiv = {1.3616541287, 1.75567236868, 2.1139176749,
                                              3.17961723751};
  const auto s = static_cast<std::size_t>(slope);
  std::vector<Coeffs> out;
  // The ch 1 low-pass is written directly from (p, q) pairs, at the frequency divided by the
  // beLpDiv entry. A pair with q = 0 makes both numerator and denominator vanish at z^-1 = -1,
  // which SectionStructure checks.
  if (ch == 1 && !hp) {
    const double t = std::tan(f / beLpDiv[s] * kFull / 2), t2 = t * t;
    for (const auto& [p, q] : beLp[s]) {
      out.push_back({p * t + t2 + q, 2 * t2 - 2 * q, t2 - p * t + q, t2, 2 * t2, t2});
    }
    return out;
  }
  const auto& table = ch == 0 ? lr : ch == 2 ? (hp ? btHp : btLp) : beHp;
  // Only ch 1 moves the corner, dividing f by the beHpDiv entry for the slope.
  const double w0 = (ch == 1 ? f / beHpDiv[s] : f) * kFull;
  for (std::size_t i = 0; i < table[s].size(); ++i) {
    // Slope 1 is the odd order: only its first section is first-order.
    out.push_back(Damped(hp, slope == 1 && i == 0, w0, table[s][i]));
  }
  return out;
}

// angleScale is 1.0 for crossovers and shelves and 0.5 for the parametric band. Each of the 241
// grid points must agree within 1e-7 dB.
void ExpectMatchesReference(const CFilter& filter, const std::vector<Coeffs>& sections,
                            double angleScale) {
  const GridArray& grid = FrequencyGrid();
  for (int i = 0; i < kGridPoints; ++i) {
    const double w = grid[static_cast<std::size_t>(i)] * 6.2831852 / 96000 * angleScale;
    ASSERT_NEAR(filter.GetResponse()[static_cast<std::size_t>(i)], ReferenceDb(sections, w), 1e-7)
        << "grid point " << i;
  }
}

// No plot rectangle is set, because these tests read only the response.
CFilter Crossover(int type, int ch, int slope, int f) {
  CFilter filter;
  filter.SetType(type);
  filter.SetCharacteristic(ch);
  filter.SetSlope(slope);
  filter.SetFrequency(f);
  return filter;
}

// Two types, three characteristics, four slopes and five frequencies make 120 filters. 21 Hz and
// 19999 Hz sit just inside the points where the next test finds the crossovers off.
TEST(CrossoverResponse, EveryCharacteristicAndSlopeMatchesDirectEvaluation) {
  for (int type : {filter_type::kHighPass, filter_type::kLowPass}) {
    for (int ch = 0; ch < 3; ++ch) {
      for (int slope = 0; slope < 4; ++slope) {
        for (int f : {21, 120, 1000, 8000, 19999}) {
          SCOPED_TRACE(testing::Message()
                       << "type " << type << " ch " << ch << " slope " << slope << " f " << f);
          const CFilter filter = Crossover(type, ch, slope, f);
          ExpectMatchesReference(
              filter, ReferenceCrossover(type == filter_type::kHighPass, ch, slope, f), 1.0);
        }
      }
    }
  }
}

TEST(CrossoverResponse, OffAtTwentyHertzHighPassAndTwentyKilohertzLowPass) {
  struct Case {
    int type;
    int frequency;
    bool off;
  };
  const std::vector<Case> cases = {
      {filter_type::kHighPass, 20, true},   {filter_type::kHighPass, 5, true},
      {filter_type::kHighPass, 21, false},  {filter_type::kLowPass, 20000, true},
      {filter_type::kLowPass, 25000, true}, {filter_type::kLowPass, 19999, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    const CFilter filter = Crossover(c.type, characteristic::kButterworth, 2, c.frequency);
    // Starting at 0 means a response that never drops below 0 dB counts as off.
    double lowest = 0;
    for (double db : filter.GetResponse()) {
      lowest = std::min(lowest, db);
    }
    if (c.off) {
      EXPECT_EQ(lowest, 0.0);
    } else {
      EXPECT_LT(lowest, -1.0);
    }
  }
}

TEST(CrossoverResponse, CornerLevelAndSlopeTwoOctavesAway) {
  struct Case {
    int ch;
    int slope;
    double corner;      // dB at the corner frequency
    double twoOctaves;  // dB two octaves into the stop band
    double tolerance;
  };
  // Butterworth: -3 dB at the corner and 10 log10(1 + 4^2n) two octaves away; Linkwitz-Riley
  // -6 dB at the corner.
  const std::vector<Case> cases = {
      {characteristic::kButterworth, 0, -3.01, -24.10, 0.1},
      {characteristic::kButterworth, 1, -3.01, -36.12, 0.1},
      {characteristic::kButterworth, 2, -3.01, -48.16, 0.2},
      {characteristic::kButterworth, 3, -3.01, -96.33, 0.3},
      {characteristic::kLinkwitzRiley, 0, -6.02, -24.6, 0.5},
      {characteristic::kLinkwitzRiley, 2, -6.02, -48.2, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ch " << c.ch << " slope " << c.slope);
    // Two octaves into the stop band is 250 Hz for the high-pass and 4000 Hz for the low-pass. For
    // Butterworth slope 0, 10 log10(1 + 4^4) gives 24.10 dB, so that slope is second order; slope
    // 3, at 96.33 dB, is eighth order.
    const CFilter hp = Crossover(filter_type::kHighPass, c.ch, c.slope, 1000);
    const CFilter lp = Crossover(filter_type::kLowPass, c.ch, c.slope, 1000);
    EXPECT_NEAR(hp.GetResponse()[kIndex1000], c.corner, c.tolerance);
    EXPECT_NEAR(lp.GetResponse()[kIndex1000], c.corner, c.tolerance);
    EXPECT_NEAR(hp.GetResponse()[kIndex250], c.twoOctaves, 1.0);
    EXPECT_NEAR(lp.GetResponse()[kIndex4000], c.twoOctaves, 1.0);
  }
}

TEST(CrossoverResponse, SectionStructure) {
  // 18 dB Bessel low-pass: one second-order section and one first-order section, whose
  // numerator and denominator share the root z = -1.
  const Sections bessel =
      CrossoverSections(filter_type::kLowPass, characteristic::kBessel, 1, 1000);
  ASSERT_EQ(bessel.count, 2);
  const Biquad& first = bessel.items[1];
  // b0 - b1 + b2 and a0 - a1 + a2 are the polynomials evaluated at z^-1 = -1, so a zero means both
  // share the root z = -1. The second-order section's denominator must not have that root.
  EXPECT_NEAR(first.b0 - first.b1 + first.b2, 0.0, 1e-12);
  EXPECT_NEAR(first.a0 - first.a1 + first.a2, 0.0, 1e-12);
  EXPECT_GT(std::abs(bessel.items[0].a0 - bessel.items[0].a1 + bessel.items[0].a2), 1e-3);

  // 48 dB Linkwitz-Riley high-pass: four second-order sections with the listed damping.
  const Sections lr =
      CrossoverSections(filter_type::kHighPass, characteristic::kLinkwitzRiley, 3, 1000);
  ASSERT_EQ(lr.count, 4);
  // Sections come back unnormalised, so (a0 - 1) / sin(w0) recovers each damping value that went
  // into alpha.
  const double s = std::sin(1000 * kFull);
  const std::vector<double> damping = {0.92592592593, 0.373134315, 0.92592592593, 0.373134315};
  for (std::size_t i = 0; i < damping.size(); ++i) {
    EXPECT_NEAR((lr.items[i].a0 - 1.0) / s, damping[i], 1e-9) << i;
    EXPECT_NE(lr.items[i].a2, 0.0);
  }
  // Unknown codes from outside draw nothing instead of reading past the tables.
  EXPECT_EQ(CrossoverSections(filter_type::kHighPass, 3, 0, 1000).count, 0);
  EXPECT_EQ(CrossoverSections(filter_type::kLowPass, 0, 4, 1000).count, 0);
  EXPECT_EQ(CrossoverSections(filter_type::kLowPass, 1, -1, 1000).count, 0);
}

TEST(BiquadSection, ZeroLeadingCoefficientIsTakenAsTinyValue) {
  // Normalised divides by a0 and takes a zero a0 as 1e-10. So a1 = 2 becomes 2e10, b0 = 1 becomes
  // 1e10, and a0 ends at 1.
  const Biquad n = Biquad{0.0, 2.0, 0.0, 1.0, 0.0, 0.0}.Normalised();
  EXPECT_DOUBLE_EQ(n.a1, 2.0 / 1e-10);
  EXPECT_DOUBLE_EQ(n.b0, 1.0 / 1e-10);
  EXPECT_EQ(n.a0, 1.0);
}

CFilter Band(int type, int f, double gain, double bw, int slope) {
  CFilter filter;
  filter.SetType(type);
  filter.SetFrequency(f);
  filter.SetGain(gain);
  // Flat is always cleared, so a zero gain still goes through the band's own response path.
  filter.SetFlat(0);
  filter.SetBandwidth(bw);
  filter.SetSlope(slope);
  return filter;
}

TEST(ParametricResponse, MatchesDirectEvaluationAtHalfAngleScale) {
  struct Case {
    int f;
    double gain;
    double bw;
  };
  const std::vector<Case> cases = {
      {1000, 15, 1}, {43, -12, 0.05}, {17219, 6, 3}, {200, -30, 0.29}, {20000, 3.5, 2.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    // Reference peaking band: A = 10^(gain / 40), and alpha widens with bw through sinh. The
    // numerator 1 + alpha * A over the denominator 1 + alpha / A lifts the level by the gain at
    // w0.
    const double a = std::pow(10.0, c.gain / 40), w0 = c.f * 3.2724925e-05, s = std::sin(w0);
    const double alpha = s * std::sinh(0.69314718 * c.bw * w0 / s);
    const Coeffs k{1 + alpha / a, -2 * std::cos(w0), 1 - alpha / a,
                   1 + alpha * a, -2 * std::cos(w0), 1 - alpha * a};
    ExpectMatchesReference(Band(filter_type::kParametric, c.f, c.gain, c.bw, 0), {k}, 0.5);
  }
}

TEST(ParametricResponse, PeakExampleAndFlatBand) {
  CFilter band = Band(filter_type::kParametric, 1000, 15, 1, 0);
  const GridArray& r = band.GetResponse();
  EXPECT_NEAR(r[kIndex1000], 15.0, 0.01);
  // The largest of the 241 points is at index 136, the 1000 Hz centre.
  EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(), kIndex1000);
  EXPECT_NEAR(r[0], 0.0, 0.05);
  // With flat set, every point is exactly 0 dB, not just close to it.
  band.SetFlat(1);
  for (double db : band.GetResponse()) {
    ASSERT_EQ(db, 0.0);
  }
}

TEST(ShelfResponse, MatchesDirectEvaluationForBothSlopes) {
  struct Shape {
    int type, slope;
    // s is the shelf slope that goes into alpha, and m scales the corner angle. Each type and
    // slope therefore puts its corner at a different multiple of f; for example, low shelf slope 0
    // uses w0 = 500 * kFull * 2.0.
    double s, m;
  };
  const std::vector<Shape> shapes = {{filter_type::kLowShelf, 0, 0.5, 2.0},
                                     {filter_type::kLowShelf, 1, 1.3, 1.2727272727},
                                     {filter_type::kHighShelf, 0, 0.5, 0.4545454546},
                                     {filter_type::kHighShelf, 1, 1.3, 0.76923076923}};
  for (const auto& sh : shapes) {
    for (double gain : {-30.0, -6.0, 4.5, 15.0}) {
      SCOPED_TRACE(testing::Message()
                   << "type " << sh.type << " slope " << sh.slope << " gain " << gain);
      const int f = 500;
      const double A = std::pow(10.0, gain / 40), w0 = f * kFull * sh.m, c = std::cos(w0);
      const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / sh.s - 1) + 2);
      const double k = 2 * std::sqrt(A) * alpha;
      const Coeffs low{(A + 1) + (A - 1) * c + k,       -2 * ((A - 1) + (A + 1) * c),
                       (A + 1) + (A - 1) * c - k,       A * ((A + 1) - (A - 1) * c + k),
                       2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - k)};
      const Coeffs high{(A + 1) - (A - 1) * c + k,        2 * ((A - 1) - (A + 1) * c),
                        (A + 1) - (A - 1) * c - k,        A * ((A + 1) + (A - 1) * c + k),
                        -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - k)};
      ExpectMatchesReference(Band(sh.type, f, gain, 1, sh.slope),
                             {sh.type == filter_type::kLowShelf ? low : high}, 1.0);
    }
  }
}

TEST(ShelfResponse, ShelvesReachTheirGainOnTheirSideOnly) {
  const CFilter low = Band(filter_type::kLowShelf, 200, 12, 1, 1);
  const CFilter high = Band(filter_type::kHighShelf, 2000, -9, 1, 0);
  // The 12 dB low shelf at 200 Hz stays near its gain at 19.7 Hz and near 0 dB at 20 kHz. The -9
  // dB high shelf at 2 kHz does the reverse.
  EXPECT_NEAR(low.GetResponse().front(), 12.0, 0.3);
  EXPECT_NEAR(low.GetResponse().back(), 0.0, 0.1);
  EXPECT_NEAR(high.GetResponse().front(), 0.0, 0.1);
  EXPECT_NEAR(high.GetResponse().back(), -9.0, 0.5);
  // A zero gain that is not flat, or an unknown shelf slope, is 0 dB.
  for (const CFilter& zero : {Band(filter_type::kLowShelf, 200, 0.0, 1, 0),
                              Band(filter_type::kHighShelf, 200, 6, 1, 2)}) {
    for (double db : zero.GetResponse()) {
      ASSERT_EQ(db, 0.0);
    }
  }
}

TEST(UnknownType, LeavesTheResponseAsItWas) {
  CFilter filter = Band(filter_type::kParametric, 1000, 6, 1, 0);
  const GridArray before = filter.GetResponse();
  // Type 7 is not a known type, so neither the type change nor the new gain recomputes the stored
  // response.
  filter.SetType(7);
  filter.SetGain(-12);
  EXPECT_EQ(filter.GetResponse(), before);
}

}  // namespace
}  // namespace korvex
