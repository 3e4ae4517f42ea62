/*
 * Maps each filter read from the text onto the processor's band settings and measures the result.
 * Nearest rounds frequency and gain into the band limits, turns a peaking filter's Q or bandwidth
 * into a bandwidth step of the mapper's scale, and picks a shelf's 6 or 12 dB slope, adding a note
 * when a value had to be moved beyond rounding. IdealResponse gives the analogue curve the text
 * describes and BandResponse the processor's curve for a setting; LargestDifference compares them,
 * which ShelfSlope uses when the text gives no slope.
 */
#include "filters/EqBandMapper.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

#include "base/DataDefine.h"
#include "filters/FilterResponse.h"

namespace korvex {

namespace {

constexpr double kLn2 = 0.6931471805599453;
constexpr double kDefaultQ = 0.7071067811865476;
constexpr double kFirstOrderSlopeDb = 6.0;
constexpr double kSecondOrderSlopeDb = 12.0;
constexpr int kShelf6 = 0;
constexpr int kShelf12 = 1;

std::string Db(double value) {
  return FormatText("%+.1f dB", value);
}

std::string Hz(double value) {
  return FormatText("%.0f Hz", value);
}

double ToDb(double squaredMagnitude) {
  return 10.0 * std::log10(squaredMagnitude);
}

// |H(jx)|^2 of the second-order sections below, x the frequency relative to the filter's.
double Peaking(double x, double a, double q) {
  const double re = 1.0 - x * x;
  const double num = re * re + (a * x / q) * (a * x / q);
  const double den = re * re + (x / (a * q)) * (x / (a * q));
  return num / den;
}

// Second-order shelves: low A(s^2 + sqrt(A)/Q s + A) / (A s^2 + sqrt(A)/Q s + 1), high
// A(A s^2 + sqrt(A)/Q s + 1) / (s^2 + sqrt(A)/Q s + A).
double Shelf2(bool low, double x, double a, double q) {
  // The leading factor a makes the low shelf's squared magnitude a^4 at x = 0 (the full gain) and
  // 1 far above the corner (0 dB); the high shelf is the mirror of this.
  const std::complex<double> s(0.0, x);
  const double k = std::sqrt(a) / q;
  const std::complex<double> num = low ? s * s + k * s + a : a * s * s + k * s + 1.0;
  const std::complex<double> den = low ? a * s * s + k * s + 1.0 : s * s + k * s + a;
  return std::norm(a * num / den);
}

// First-order shelves with the half gain at the corner: low (s + sqrt(g)) / (s + 1 / sqrt(g)),
// high (sqrt(g) s + 1) / (s / sqrt(g) + 1), g the linear gain.
double Shelf1(bool low, double x, double g) {
  // At x = 0 the low shelf gives g^2 (level = gain), at high x 1 (0 dB), and at x = 1 (1 + g) / (1
  // + 1/g) = g, half the gain in dB.
  return low ? (x * x + g) / (x * x + 1.0 / g) : (g * x * x + 1.0) / (x * x / g + 1.0);
}

// An explicit Q wins; otherwise the slope S = slopeDb / 12, capped at 1, gives the Q. Example: a
// 12 dB slope gives S = 1 and Q = 1 / sqrt(2) = 0.7071 for any gain.
double ShelfQ(const EqTextFilter& filter, double a) {
  if (filter.q) {
    return *filter.q;
  }
  if (!filter.slopeDb) {
    return kDefaultQ;
  }
  const double s = std::min(*filter.slopeDb / kSecondOrderSlopeDb, 1.0);
  return 1.0 / std::sqrt((a + 1.0 / a) * (1.0 / s - 1.0) + 2.0);
}

// The reader gives every peaking filter a Q or a bandwidth; one built without either is taken
// as the usual Q of 0.7071.
double PeakingOctaves(const EqTextFilter& filter) {
  if (filter.octaves) {
    return *filter.octaves;
  }
  return EqBandMapper::OctavesOf(filter.q.value_or(kDefaultQ));
}

}  // namespace

// Example: 1 octave gives 1 / (2 sinh(0.3466)) = about 1.414; OctavesOf is the exact inverse.
double EqBandMapper::QOf(double octaves) {
  return 1.0 / (2.0 * std::sinh(kLn2 / 2.0 * octaves));
}

double EqBandMapper::OctavesOf(double q) {
  return 2.0 * std::asinh(1.0 / (2.0 * q)) / kLn2;
}

int EqBandMapper::LastStep() const {
  return (IsFineScale(scaleMode_) ? kFineSteps : kCoarseSteps) - 1;
}

double EqBandMapper::OctavesOfStep(int step) const {
  return IsFineScale(scaleMode_) ? FineOctaves(step) : CoarseOctaves(step);
}

// Inverts the step scales. Example: 1 octave gives step 1 / 0.05 - 1 = 19 on the coarse scale and
// (1 - 0.05) / 0.01 = 95 on the fine one; results outside 0..LastStep are clamped.
int EqBandMapper::StepOfOctaves(double octaves) const {
  const double step = IsFineScale(scaleMode_) ? (octaves - 0.05) / 0.01 : octaves / 0.05 - 1.0;
  return std::clamp(TruncToInt(std::round(step)), 0, LastStep());
}

EqBandSetting EqBandMapper::Nearest(const EqTextFilter& filter,
                                    std::vector<EqTextNote>& notes) const {
  EqBandSetting band;
  band.type = filter.kind == EqTextKind::kPeaking    ? filter_type::kParametric
              : filter.kind == EqTextKind::kLowShelf ? filter_type::kLowShelf
                                                     : filter_type::kHighShelf;
  const auto note = [&](std::string text) { notes.push_back({filter.line, std::move(text)}); };

  // The note fires only when the clamp moved the value by more than rounding could, so 15 Hz
  // becomes 20 Hz with a note while 1000.4 Hz becomes 1000 Hz without one.
  band.frequency =
      std::clamp(TruncToInt(std::round(filter.frequency)), kMinFrequency, kMaxFrequency);
  if (std::abs(filter.frequency - band.frequency) > 0.5) {
    note("Fc " + Hz(filter.frequency) + " is beyond the bands' 20 Hz .. 20000 Hz; set to " +
         Hz(band.frequency));
  }
  // Gain steps count 0.1 dB up from BandGainDb(0); with the -30 dB floor, -6 dB gives (-6 + 30) *
  // 10 = 240. The note tests the unclamped step count.
  const double steps = std::round((filter.gain - BandGainDb(0)) * 10.0);
  band.gainIndex = std::clamp(TruncToInt(steps), 0, kBandGainIndexMax);
  if (steps < 0 || steps > kBandGainIndexMax) {
    note("Gain " + Db(filter.gain) + " is beyond the bands' -30.0 .. +15.0 dB; set to " +
         Db(BandGainDb(band.gainIndex)));
  }
  if (filter.kind == EqTextKind::kPeaking) {
    const double octaves = PeakingOctaves(filter);
    band.bandwidthIndex = StepOfOctaves(octaves);
    // A bandwidth is noted as out of range only beyond half a step past either end, as anything
    // nearer would round to the end step anyway; the note gives the chosen step's Q as QOfOctaves
    // computes it.
    const double halfStep = (OctavesOfStep(1) - OctavesOfStep(0)) / 2.0;
    if (octaves < OctavesOfStep(0) - halfStep || octaves > OctavesOfStep(LastStep()) + halfStep) {
      const double q = QOfOctaves(OctavesOfStep(*band.bandwidthIndex));
      note(FormatText("the bandwidth (Q %.3f) is beyond the bands' range; set to ", QOf(octaves)) +
           FormatText("Q %.3f", q));
    }
  } else {
    band.slope = ShelfSlope(filter, band);
    // Slopes other than exactly 6 or 12 are noted; ShelfSlope splits them at 9 dB, so 8 becomes 6
    // dB and 9 becomes 12 dB.
    if (filter.slopeDb && *filter.slopeDb != kFirstOrderSlopeDb &&
        *filter.slopeDb != kSecondOrderSlopeDb) {
      note(FormatText("the shelf slope %g dB per octave is set to ", *filter.slopeDb) +
           (band.slope == kShelf6 ? "6 dB" : "12 dB"));
    }
  }
  return band;
}

// The band is taken by value, so the two trial slopes leave the caller's setting alone; on a tie
// the 12 dB slope is chosen.
int EqBandMapper::ShelfSlope(const EqTextFilter& filter, EqBandSetting band) const {
  if (filter.slopeDb) {
    return *filter.slopeDb < (kFirstOrderSlopeDb + kSecondOrderSlopeDb) / 2 ? kShelf6 : kShelf12;
  }
  // A shelf given by its Q (or by nothing) takes the slope whose curve comes nearer.
  const GridArray ideal = IdealResponse(filter);
  band.slope = kShelf6;
  const double gentle = LargestDifference(ideal, BandResponse(band));
  band.slope = kShelf12;
  const double steep = LargestDifference(ideal, BandResponse(band));
  return steep <= gentle ? kShelf12 : kShelf6;
}

// params.flat is set only for the 0 dB gain index; a shelf has no bandwidthIndex, so value_or
// gives it step 0's bandwidth.
GridArray EqBandMapper::BandResponse(const EqBandSetting& band) const {
  FilterParams params;
  params.type = band.type;
  params.frequency = band.frequency;
  params.gain = BandGainDb(band.gainIndex);
  params.flat = band.gainIndex == kFlatGainIndex ? 1 : 0;
  params.bandwidth = OctavesOfStep(band.bandwidthIndex.value_or(0));
  params.slope = band.slope;
  GridArray response{};
  (void)ComputeResponse(params, response);
  return response;
}

// a = 10^(gain/40) is the square root of the linear gain, the A of the shelf formulas, and a
// first-order shelf takes the linear gain a * a. A shelf counts as first order only with a slope
// of 6 dB or less and no Q. x is each grid frequency over the filter's, so x = 1 at the filter's
// own frequency.
GridArray EqBandMapper::IdealResponse(const EqTextFilter& filter) {
  const GridArray& grid = FrequencyGrid();
  const double a = std::pow(10.0, filter.gain / 40.0);
  const bool low = filter.kind == EqTextKind::kLowShelf;
  const bool firstOrder = filter.kind != EqTextKind::kPeaking && !filter.q && filter.slopeDb &&
                          *filter.slopeDb <= kFirstOrderSlopeDb;
  GridArray response{};
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const double x = grid[i] / filter.frequency;
    if (filter.kind == EqTextKind::kPeaking) {
      const double q = QOf(PeakingOctaves(filter));
      response[i] = ToDb(Peaking(x, a, q));
    } else if (firstOrder) {
      response[i] = ToDb(Shelf1(low, x, a * a));
    } else {
      response[i] = ToDb(Shelf2(low, x, a, ShelfQ(filter, a)));
    }
  }
  return response;
}

// Points outside 20 Hz .. 20 kHz are ignored; equal curves, or a grid with no point in range, give
// 0.
double EqBandMapper::LargestDifference(const GridArray& a, const GridArray& b) {
  const GridArray& grid = FrequencyGrid();
  double largest = 0.0;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (grid[i] >= kMinFrequency && grid[i] <= kMaxFrequency) {
      largest = std::max(largest, std::abs(a[i] - b[i]));
    }
  }
  return largest;
}

void AddResponse(GridArray& sum, const GridArray& response) {
  for (std::size_t i = 0; i < sum.size(); ++i) {
    sum[i] += response[i];
  }
}

}  // namespace korvex
