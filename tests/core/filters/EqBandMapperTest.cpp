/*
 * Tests EqBandMapper, which turns a filter read from text into the nearest band setting the
 * processor can hold. Each setting has a type, a whole-Hz frequency, a gain index, a bandwidth
 * step on the model's fine or coarse scale, and a shelf slope. Nearest adds one note to its list
 * for each value it had to clamp into the band's range. IdealResponse gives the curve the text
 * describes and BandResponse the curve of a chosen setting. LargestDifference compares the two,
 * and a shelf with no slope takes whichever slope gives the smaller difference.
 */
#include "filters/EqBandMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/DataDefine.h"
#include "filters/FilterResponse.h"

namespace korvex {
namespace {

// The model type picks the bandwidth scale: the fine scale reaches step 295 and the coarse one
// step 59, as the clamped 4-octave cases show.
constexpr int kFine = model_type::k4x8;
constexpr int kCoarse = model_type::k2x4;
// Grid points: 500 Hz, 1000 Hz and 2000 Hz are exact grid frequencies.
constexpr std::size_t k500 = 112;
constexpr std::size_t k1000 = 136;
constexpr std::size_t k2000 = 160;

EqTextFilter Peaking(double hz, double gain, std::optional<double> q,
                     std::optional<double> octaves = {}) {
  EqTextFilter f;
  f.line = 1;
  f.kind = EqTextKind::kPeaking;
  f.frequency = hz;
  f.gain = gain;
  f.q = q;
  f.octaves = octaves;
  return f;
}

EqTextFilter Shelf(EqTextKind kind, double hz, double gain, std::optional<double> q,
                   std::optional<double> slopeDb) {
  EqTextFilter f = Peaking(hz, gain, q);
  f.kind = kind;
  f.slopeDb = slopeDb;
  return f;
}

TEST(EqBandMapper, GridPointsUsedBelowAreTheExactFrequencies) {
  EXPECT_EQ(FrequencyGrid()[k500], 500.0);
  EXPECT_EQ(FrequencyGrid()[k1000], 1000.0);
  EXPECT_EQ(FrequencyGrid()[k2000], 2000.0);
}

TEST(EqBandMapper, NearestBandOnEachScale) {
  struct Case {
    const char* name;
    EqTextFilter filter;
    int scale;
    EqBandSetting band;
    bool noted;  // a value had to be taken to the band's range
  };
  // Each expected band reads {type, whole Hz, gain index, bandwidth step, slope}. The gain index
  // is 300 plus 10 per dB, so -5 dB gives 250 and +3 dB gives 330, with 0 to 450 covering -30 to
  // +15 dB; +20 dB therefore clamps to 450. Shelves have no bandwidth step, and their slope is 0
  // for 6 dB or 1 for 12 dB.
  const auto pk = filter_type::kParametric;
  const auto ls = filter_type::kLowShelf;
  const auto hs = filter_type::kHighShelf;
  // Q 4 is 0.3597 octaves: fine step 31 (0.36), coarse step 6 (0.35). Q 1.41 is 1.0032
  // octaves: fine step 95, coarse step 19 (both 1.00 octave).
  const std::vector<Case> cases = {
      {"Q 4, fine", Peaking(63.0, -5.0, 4.0), kFine, {pk, 63, 250, 31, 0}, false},
      {"Q 4, coarse", Peaking(63.0, -5.0, 4.0), kCoarse, {pk, 63, 250, 6, 0}, false},
      {"Q 1.41, fine", Peaking(1000.0, 3.0, 1.41), kFine, {pk, 1000, 330, 95, 0}, false},
      {"Q 1.41, coarse", Peaking(1000.0, 3.0, 1.41), kCoarse, {pk, 1000, 330, 19, 0}, false},
      {"bandwidth form", Peaking(250.0, 2.0, {}, 0.5), kFine, {pk, 250, 320, 45, 0}, false},
      {"bandwidth form, coarse",
       Peaking(250.0, 2.0, {}, 0.5),
       kCoarse,
       {pk, 250, 320, 9, 0},
       false},
      {"rounding to whole Hz and 0.1 dB",
       Peaking(63.4, -5.04, 4.0),
       kFine,
       {pk, 63, 250, 31, 0},
       false},
      {"19.7 Hz rounds to the lowest band frequency",
       Peaking(19.7, 1.0, 4.0),
       kFine,
       {pk, 20, 310, 31, 0},
       false},
      {"gain above +15 dB", Peaking(100.0, 20.0, 4.0), kFine, {pk, 100, 450, 31, 0}, true},
      {"gain below -30 dB", Peaking(100.0, -35.0, 4.0), kFine, {pk, 100, 0, 31, 0}, true},
      {"Fc below 20 Hz", Peaking(10.0, 1.0, 4.0), kFine, {pk, 20, 310, 31, 0}, true},
      {"Fc above 20 kHz", Peaking(25000.0, 1.0, 4.0), kFine, {pk, 20000, 310, 31, 0}, true},
      {"Q 40, narrower than the fine scale",
       Peaking(100.0, 1.0, 40.0),
       kFine,
       {pk, 100, 310, 0, 0},
       true},
      // 0.036 octaves is within half a coarse step (0.025) of the first step: plain rounding.
      {"Q 40 on the coarse scale", Peaking(100.0, 1.0, 40.0), kCoarse, {pk, 100, 310, 0, 0}, false},
      {"4 octaves, wider than both scales",
       Peaking(100.0, 1.0, {}, 4.0),
       kFine,
       {pk, 100, 310, 295, 0},
       true},
      {"4 octaves, coarse", Peaking(100.0, 1.0, {}, 4.0), kCoarse, {pk, 100, 310, 59, 0}, true},
      {"shelf 6 dB",
       Shelf(EqTextKind::kLowShelf, 80.0, 3.0, {}, 6.0),
       kFine,
       {ls, 80, 330, std::nullopt, 0},
       false},
      {"shelf 12 dB",
       Shelf(EqTextKind::kHighShelf, 8000.0, -2.0, {}, 12.0),
       kFine,
       {hs, 8000, 280, std::nullopt, 1},
       false},
      {"shelf 9.5 dB is nearer 12",
       Shelf(EqTextKind::kLowShelf, 80.0, 3.0, {}, 9.5),
       kFine,
       {ls, 80, 330, std::nullopt, 1},
       true},
      {"shelf 8 dB is nearer 6",
       Shelf(EqTextKind::kHighShelf, 80.0, 3.0, {}, 8.0),
       kCoarse,
       {hs, 80, 330, std::nullopt, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EqTextNote> notes;
    // A new mapper is built for each case from its scale; Nearest only adds notes, so the list
    // starts empty.
    const EqBandSetting band = EqBandMapper(c.scale).Nearest(c.filter, notes);
    EXPECT_EQ(band, c.band);
    // The cases here need at most one clamped value each, so a case gives either no note or one
    // note.
    EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
    for (const EqTextNote& note : notes) {
      // A note carries the filter's text line and says the value was "set to" its new value.
      EXPECT_EQ(note.line, 1);
      EXPECT_NE(note.text.find("set to"), std::string::npos) << note.text;
    }
  }
}

// With no slope in the text, the chosen slope must give a largest difference from the ideal shelf
// no greater than the other slope's. This holds for each Q tried, and with no Q at all. A missing
// slope is not a clamp, so it adds no note.
TEST(EqBandMapper, AShelfWithoutSlopeTakesTheSlopeWhoseCurveComesNearer) {
  for (const EqTextKind kind : {EqTextKind::kLowShelf, EqTextKind::kHighShelf}) {
    for (const std::optional<double> q :
         {std::optional<double>(), std::optional(0.5), std::optional(0.71), std::optional(2.0)}) {
      const EqTextFilter filter = Shelf(kind, 300.0, 6.0, q, std::nullopt);
      const EqBandMapper mapper(kFine);
      std::vector<EqTextNote> notes;
      EqBandSetting band = mapper.Nearest(filter, notes);
      EXPECT_TRUE(notes.empty());
      const GridArray ideal = EqBandMapper::IdealResponse(filter);
      const double chosen = EqBandMapper::LargestDifference(ideal, mapper.BandResponse(band));
      // Shelves have only slopes 0 and 1, so 1 - slope gives the other one.
      band.slope = 1 - band.slope;
      const double other = EqBandMapper::LargestDifference(ideal, mapper.BandResponse(band));
      EXPECT_LE(chosen, other);
    }
  }
}

TEST(EqBandMapper, IdealFiltersHaveTheirGainAtTheCornerAndHalfwayPoints) {
  // A peaking filter of 2 octaves reaches half its dB gain one octave either side of Fc.
  const GridArray peak = EqBandMapper::IdealResponse(Peaking(1000.0, 6.0, {}, 2.0));
  EXPECT_NEAR(peak[k1000], 6.0, 1e-9);
  EXPECT_NEAR(peak[k500], 3.0, 1e-9);
  EXPECT_NEAR(peak[k2000], 3.0, 1e-9);
  // The ends of the grid are only close to 0 dB, so they get a 0.1 dB tolerance instead of 1e-9.
  EXPECT_NEAR(peak.front(), 0.0, 0.1);
  EXPECT_NEAR(peak.back(), 0.0, 0.1);

  // Shelves of either order reach half their gain at Fc and their full gain far from it.
  for (const std::optional<double> slope : {std::optional(6.0), std::optional(12.0)}) {
    const GridArray low =
        EqBandMapper::IdealResponse(Shelf(EqTextKind::kLowShelf, 1000.0, 6.0, {}, slope));
    const GridArray high =
        EqBandMapper::IdealResponse(Shelf(EqTextKind::kHighShelf, 1000.0, 6.0, {}, slope));
    // A shelf of 6 dB gain reads 3 dB at its 1 kHz corner for both slopes; the far ends of the
    // grid come within 0.1 dB of 0 or 6.
    EXPECT_NEAR(low[k1000], 3.0, 1e-9);
    EXPECT_NEAR(high[k1000], 3.0, 1e-9);
    EXPECT_NEAR(low.front(), 6.0, 0.1);
    EXPECT_NEAR(low.back(), 0.0, 0.1);
    EXPECT_NEAR(high.front(), 0.0, 0.1);
    EXPECT_NEAR(high.back(), 6.0, 0.1);
  }
}

TEST(EqBandMapper, QAndOctavesConvertBothWays) {
  // One octave converts to a Q of sqrt(2), about 1.414; going from octaves to Q and back must give
  // the same value to within 1e-12.
  EXPECT_NEAR(EqBandMapper::QOf(1.0), std::sqrt(2.0), 1e-12);
  for (const double octaves : {0.05, 0.36, 1.0, 3.0}) {
    EXPECT_NEAR(EqBandMapper::OctavesOf(EqBandMapper::QOf(octaves)), octaves, 1e-12);
    // The same rule as the editor's Q lists, before their rounding to three decimals.
    EXPECT_NEAR(EqBandMapper::QOf(octaves), QOfOctaves(octaves), 0.0005);
  }
}

TEST(EqBandMapper, LargestDifferenceLooksOnlyFrom20HzTo20kHz) {
  // LargestDifference takes the largest absolute gap over the grid points from 20 Hz to 20 kHz.
  // The 9 dB at the first point, 19.7 Hz, is ignored, so the result is the 2.5 at 1 kHz; the sign
  // of -2.5 does not count.
  GridArray a{};
  GridArray b{};
  b.front() = 9.0;  // 19.7 Hz, below the range
  b[k1000] = -2.5;
  EXPECT_DOUBLE_EQ(EqBandMapper::LargestDifference(a, b), 2.5);
  b[1] = 4.0;  // 20.3 Hz
  EXPECT_DOUBLE_EQ(EqBandMapper::LargestDifference(a, b), 4.0);
}

}  // namespace
}  // namespace korvex
