// Drag arithmetic on a 600 x 300 plot: x = 35 + 200 px per decade from 20 Hz, y = 10 + 5 px
// per dB from +20 dB.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/EQ.h"
#include "filters/Filter.h"

namespace korvex {
namespace {

// Gives the plot, with its margins, the scale from the opening comment.
const PlotRect kPlot{0, 0, 600, 300};
constexpr PlotPoint kNoOffset{0, 0};

// Builds a bell at the given frequency and gain index, 1 octave wide (index 95), with its changed
// flag cleared so each case starts at 0.
CFilter Band(int hz, int gainIndex, int scaleMode = 3) {
  CFilter band;
  band.SetScaleMode(scaleMode);
  band.SetPlotRect(kPlot);
  band.SetFrequency(hz);
  band.SetGainIndex(gainIndex);
  band.SetBandwidthIndex(95);
  band.ClearChanged();
  return band;
}

// A crossover at its end frequency counts as off, and its response is 0 dB at every grid point.
bool AllZero(const GridArray& response) {
  return std::all_of(response.begin(), response.end(), [](double db) { return db == 0.0; });
}

TEST(BandDrag, PointerSetsFrequencyAndGainAwayFromZero) {
  struct Case {
    const char* name;
    PlotPoint pointer;
    int hz;
    double gain;
  };
  // x 335 is 1.5 decades above 20 Hz, about 632 Hz. y 62 is 20 - 52 / 5 = 9.6 dB, reported as
  // 10.1. Each gain moves 0.5 dB away from zero: zero itself goes to -0.5, and results are clamped
  // to +15 and -30.
  const std::vector<Case> cases = {
      {"on the zero line", {235, 110}, 200, -0.5},
      {"just above zero", {235, 109}, 200, 0.7},
      {"far above the top", {235, -500}, 200, 15.0},
      {"top of the range", {235, 10 + 300 / 11}, 200, 15.0},
      {"far below the bottom", {235, 900}, 200, -30.0},
      {"bottom of the range", {235, 10 + 250}, 200, -30.0},
      {"left of the plot", {-100, 60}, 20, 10.5},
      {"right of the plot", {900, 60}, 20000, 10.5},
      {"between steps", {335, 62}, 632, 10.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFilter band = Band(1000, 360);
    EXPECT_TRUE(band.BandDragStep(c.pointer, kNoOffset));
    EXPECT_EQ(band.GetFrequency(), c.hz);
    EXPECT_NEAR(band.GetGain(), c.gain, 1e-9);
    EXPECT_EQ(band.GetFlat(), 0);
    EXPECT_EQ(band.GetChanged(), 1);
    // The gain is quantised to its index.
    EXPECT_EQ(band.GetGain(), band.GetGainIndex() * 0.1 - 30.0);
    EXPECT_GE(std::abs(band.GetGain()), 0.5);
  }
}

TEST(BandDrag, OffsetIsKeptAndAStillPointerChangesNothing) {
  CFilter band = Band(200, 300);
  const PlotPoint grab{band.GetMarkerRect().left + 3, band.GetMarkerRect().top + 5};
  const PlotPoint offset = band.DragOffsetFor(grab);
  EXPECT_EQ(offset, (PlotPoint{-5, -3}));
  // 200 px right is one decade (200 to 2000 Hz). 25 px up is +5 dB, which the 0.5 dB shift reports
  // as 5.5.
  EXPECT_TRUE(band.BandDragStep({grab.x + 200, grab.y - 25}, offset));
  EXPECT_EQ(band.GetFrequency(), 2000);
  EXPECT_NEAR(band.GetGain(), 5.5, 1e-9);
  band.ClearChanged();
  const GridArray before = band.GetResponse();
  // The same pointer again returns false and leaves the flag and response untouched.
  EXPECT_FALSE(band.BandDragStep({grab.x + 200, grab.y - 25}, offset));
  EXPECT_EQ(band.GetChanged(), 0);
  EXPECT_EQ(band.GetResponse(), before);
  // The centre is x = 35 + 400 for 2000 Hz and y = 10 + 5 * 14.5 = 82.5, rounded to 83.
  EXPECT_EQ(band.GetMarkerRect().Centre(), (PlotPoint{435, 83}));
}

TEST(BandwidthDrag, HandlesSetOctavesWithinLimitsAndSnapToScale) {
  struct Case {
    const char* name;
    int scaleMode;
    CFilter::Handle handle;
    int pointerX;
    double octaves;
  };
  // The centre is 1000 Hz. A pointer at 35 + 375 is about 1500 Hz, log2(1.5) ≈ 0.585 octave, which
  // snaps to 0.58 in fine steps and 0.6 in coarse steps. Results are clamped to 0.05 to 3.0
  // octaves, and the pointer's y is ignored.
  const std::vector<Case> cases = {
      {"right one octave", 3, CFilter::Handle::kRight, 35 + 400, 1.0},
      {"left about one octave", 3, CFilter::Handle::kLeft, 35 + 280, 0.99},
      {"right beyond three octaves", 3, CFilter::Handle::kRight, 35 + 600, 3.0},
      {"left beyond three octaves", 3, CFilter::Handle::kLeft, 35, 3.0},
      {"right onto the centre", 3, CFilter::Handle::kRight, 35 + 339, 0.05},
      {"left past the centre", 3, CFilter::Handle::kLeft, 35 + 500, 0.05},
      {"fine step", 3, CFilter::Handle::kRight, 35 + 375, 0.58},
      {"coarse step", 0, CFilter::Handle::kRight, 35 + 375, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFilter band = Band(1000, 360, c.scaleMode);
    EXPECT_TRUE(band.BandwidthDragStep({c.pointerX, 500}, c.handle));
    EXPECT_NEAR(band.GetBandwidth(), c.octaves, 1e-9);
    EXPECT_EQ(band.GetChanged(), 1);
    // Scale mode 0 uses 0.05 octave steps and mode 3 uses 0.01.
    const double steps = c.scaleMode == 0 ? band.GetBandwidth() * 20 : band.GetBandwidth() * 100;
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
  }
}

struct Crossovers {
  CEQ eq;
  CFilter& hp() { return eq.GetHighPass(); }
  CFilter& lp() { return eq.GetLowPass(); }
};

Crossovers MakeCrossovers(int hp, int lp) {
  Crossovers x;
  x.eq.Create(false, CEQ::kOutputCount);
  x.eq.SetPlotRect(kPlot);
  x.hp().SetFrequency(hp);
  x.lp().SetFrequency(lp);
  x.hp().ClearChanged();
  x.lp().ClearChanged();
  return x;
}

TEST(CrossoverDrag, StepsLimitsAndOffRules) {
  struct Case {
    const char* name;
    bool dragHighPass;
    int hp;
    int lp;
    int pointerX;
    int expected;
    bool changed;
    bool off;
  };
  // A high-pass dragged to 20 Hz or a low-pass dragged to 20000 Hz turns off. Each filter stops at
  // the other's frequency, and a drag that leaves the frequency unchanged returns false. 35 + 216
  // is about 240 Hz.
  const std::vector<Case> cases = {
      {"high-pass to far left", true, 200, 5000, -40, 20, true, true},
      {"high-pass already off", true, 20, 5000, -40, 20, false, true},
      {"high-pass follows pointer", true, 200, 5000, 35 + 400, 2000, true, false},
      {"high-pass stops at low-pass", true, 200, 1000, 35 + 600, 1000, true, false},
      {"high-pass pressed at low-pass", true, 1000, 1000, 35 + 500, 1000, false, false},
      {"low-pass to far right", false, 200, 5000, 900, 20000, true, true},
      {"low-pass stops at high-pass", false, 200, 5000, 35 + 50, 200, true, false},
      {"low-pass to 240 Hz is drawn", false, 100, 5000, 35 + 216, 240, true, false},
      {"low-pass limited to 240 Hz is drawn", false, 240, 5000, 35 + 10, 240, true, false},
      {"low-pass same frequency", false, 20, 2000, 35 + 400, 2000, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Crossovers x = MakeCrossovers(c.hp, c.lp);
    CFilter& dragged = c.dragHighPass ? x.hp() : x.lp();
    // A dragged filter is bounded by the frequency of its partner.
    const int limit = c.dragHighPass ? x.lp().GetFrequency() : x.hp().GetFrequency();
    EXPECT_EQ(dragged.CrossoverDragStep({c.pointerX, 95}, kNoOffset, limit), c.changed);
    EXPECT_EQ(dragged.GetFrequency(), c.expected);
    EXPECT_EQ(dragged.GetChanged(), c.changed ? 1 : 0);
    EXPECT_EQ(AllZero(dragged.GetResponse()), c.off);
  }
}

TEST(CrossoverDrag, MarkerFollowsFrequency) {
  // At 20 Hz the high-pass marker is centred on x 35 with no offset, so a 200 px move lands on 200
  // Hz.
  Crossovers x = MakeCrossovers(20, 20000);
  const PlotPoint grab = x.hp().GetMarkerRect().Centre();
  const PlotPoint offset = x.hp().DragOffsetFor(grab);
  EXPECT_EQ(offset, kNoOffset);
  EXPECT_TRUE(x.hp().CrossoverDragStep({grab.x + 200, 0}, offset, 20000));
  EXPECT_EQ(x.hp().GetFrequency(), 200);
  EXPECT_EQ(x.hp().GetMarkerRect().Centre().x, grab.x + 200);
}

}  // namespace
}  // namespace korvex
