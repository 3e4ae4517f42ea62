// Turns the filters of a measurement program's text into the nearest bands a processor channel
// can hold, and measures how far the bands' curve is from the filters the text asked for.
//
// The nearest band: the frequency as whole Hz within 20 Hz .. 20 kHz, the gain in 0.1 dB steps
// within -30 .. +15 dB, the bandwidth as the nearest step of the scale (coarse 0.05 octave steps
// on the 2x4 and 3x6 families, fine 0.01 octave steps on the 4x8 family), and for a shelf the
// slope 6 or 12 dB per octave. A value beyond a band's range is taken to the range's end and a
// note says so.
#pragma once

#include <optional>
#include <vector>

#include "filters/EqTextReader.h"
#include "filters/FrequencyGrid.h"

namespace korvex {

struct EqBandSetting {
  int type = 0;  // filter_type: parametric, low shelf or high shelf
  int frequency = 1000;
  int gainIndex = 300;                // 0 .. 450, 300 = 0 dB (a flat band)
  std::optional<int> bandwidthIndex;  // parametric bands only; a shelf has no bandwidth
  int slope = 0;                      // shelves: 0 "6dB", 1 "12dB"
  bool operator==(const EqBandSetting&) const = default;
};

class EqBandMapper {
 public:
  // `scaleMode` is the data set's model type (0 or 2 coarse, 3 fine).
  explicit EqBandMapper(int scaleMode) : scaleMode_(scaleMode) {}

  // The nearest band; what had to be changed beyond rounding is added to `notes`.
  [[nodiscard]] EqBandSetting Nearest(const EqTextFilter& filter,
                                      std::vector<EqTextNote>& notes) const;
  // The band's response as the editor's curves show it.
  [[nodiscard]] GridArray BandResponse(const EqBandSetting& band) const;
  // Nearest bandwidth step of the scale to `octaves`, within the scale's ends.
  [[nodiscard]] int StepOfOctaves(double octaves) const;
  [[nodiscard]] int LastStep() const;
  [[nodiscard]] double OctavesOfStep(int step) const;

  // The filter the text describes, as an ideal analogue filter: a peaking filter of the given
  // Q (or bandwidth, Q = 1 / (2 sinh(ln 2 / 2 x octaves))), a first-order shelf for a slope of
  // 6 dB per octave or less, otherwise a second-order shelf of the given Q, of the Q of the
  // slope (shelf slope = slope / 12), or Q 0.7071 when the text gives neither.
  [[nodiscard]] static GridArray IdealResponse(const EqTextFilter& filter);
  // Largest absolute difference of two curves over the grid points from 20 Hz to 20 kHz.
  [[nodiscard]] static double LargestDifference(const GridArray& a, const GridArray& b);
  // Q of a bandwidth in octaves and back, without the rounding of the editor's Q lists.
  [[nodiscard]] static double QOf(double octaves);
  [[nodiscard]] static double OctavesOf(double q);

 private:
  [[nodiscard]] int ShelfSlope(const EqTextFilter& filter, EqBandSetting band) const;

  int scaleMode_;
};

// Adds `response` to `sum` point by point.
void AddResponse(GridArray& sum, const GridArray& response);

}  // namespace korvex
