// Marker, handle, label and area geometry on a 600 x 300 plot (W / 3 = 200 px per decade,
// 5 px per dB, 0 dB at y = 100), in graph coordinates (+35, +10).
#include <gtest/gtest.h>

#include <vector>

#include "filters/Filter.h"
#include "filters/PlotMap.h"

namespace korvex {
namespace {

const PlotRect kPlot{0, 0, 600, 300};

// Sets the flat flag exactly when the gain is 0.0, so a zero-gain band takes the flat path and any
// other gain is drawn at its own level.
CFilter EqBand(int type, int hz, double gain, double bandwidth) {
  CFilter filter;
  filter.SetPlotRect(kPlot);
  filter.SetType(type);
  filter.SetFrequency(hz);
  filter.SetGain(gain);
  filter.SetFlat(gain == 0.0 ? 1 : 0);
  filter.SetBandwidth(bandwidth);
  return filter;
}

// Markers are 16 x 16 squares centred on the band's point. For example, 200 Hz at 0 dB gives
// column 200 + 35 = 235 and row 100 + 10 = 110, so the marker is {227, 102, 243, 118}. Points past
// the top or the left edge are held at that edge, and labels near the right side are moved left so
// they end at 635.
TEST(EqMarker, SquareLabelAndHandles) {
  struct Case {
    const char* name;
    int type;
    int hz;
    double gain;
    PlotRect marker;
    PlotRect label;
    int handleY;
  };
  const std::vector<Case> cases = {
      {"flat band", 0, 200, 0.0, {227, 102, 243, 118}, {227, 127, 393, 143}, 120},
      {"boost", 0, 200, 15.0, {227, 27, 243, 43}, {227, 52, 393, 68}, 45},
      {"cut", 0, 200, -12.0, {227, 162, 243, 178}, {227, 187, 393, 203}, 160},
      {"above top", 0, 200, 20.0, {227, 10, 243, 26}, {227, 35, 393, 51}, 28},
      {"at bottom", 0, 200, -40.0, {227, 302, 243, 318}, {227, 317, 393, 343}, 300},
      {"left edge", 0, 19, 0.0, {27, 102, 43, 118}, {27, 127, 193, 143}, 120},
      {"near right edge", 0, 10000, 3.0, {566, 87, 582, 103}, {465, 112, 635, 128}, 105},
      {"at 20 kHz", 0, 20000, 0.0, {627, 102, 643, 118}, {465, 127, 635, 143}, 120},
      {"beyond 20 kHz", 0, 30000, 0.0, {627, 102, 643, 118}, {465, 127, 635, 143}, 120},
      {"shelf", 1, 200, 0.0, {227, 102, 243, 118}, {227, 127, 333, 143}, 120},
      {"shelf near edge", 2, 7000, 0.0, {535, 102, 551, 118}, {519, 127, 635, 143}, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CFilter band = EqBand(c.type, c.hz, c.gain, 1.0);
    EXPECT_EQ(band.GetMarkerRect(), c.marker);
    EXPECT_EQ(band.GetLabelRect(), c.label);
    // Handles: 8 x 8 squares one octave either side of the centre frequency.
    const int right = XOf(c.hz * 2.0, 600) + 35;
    const int left = XOf(c.hz / 2.0, 600) + 35;
    // The handle row is 10 px below the marker centre for flat and boosted bands and 10 px above
    // it for cuts. A 15 dB boost centres at 25 + 10 = 35, so its handles sit at 45.
    EXPECT_EQ(band.GetBwRightRect(),
              (PlotRect{right - 4, c.handleY - 4, right + 4, c.handleY + 4}));
    EXPECT_EQ(band.GetBwLeftRect(), (PlotRect{left - 4, c.handleY - 4, left + 4, c.handleY + 4}));
  }
}

// The flat flag wins over the stored 9 dB gain and puts the marker on the 0 dB row, as in the flat
// case above.
TEST(EqMarker, FlatBandSitsOnZeroWhateverItsGain) {
  CFilter band = EqBand(0, 200, 9.0, 1.0);
  band.SetFlat(1);
  EXPECT_EQ(band.GetMarkerRect(), (PlotRect{227, 102, 243, 118}));
}

TEST(CrossoverMarker, BarPositionsAndLabels) {
  struct Case {
    const char* name;
    int type;
    int hz;
    PlotRect marker;
    PlotRect label;
  };
  const std::vector<Case> cases = {
      {"high-pass off", 3, 20, {27, 85, 43, 101}, {27, 110, 93, 126}},
      {"high-pass 200", 3, 200, {227, 85, 243, 101}, {227, 110, 293, 126}},
      {"low-pass 19 kHz", 4, 19000, {627, 115, 643, 131}, {569, 140, 635, 156}},
      {"low-pass off", 4, 20000, {627, 115, 643, 131}, {569, 140, 635, 156}},
      {"low-pass beyond", 4, 40000, {627, 115, 643, 131}, {569, 140, 635, 156}},
      {"low-pass 2 kHz", 4, 2000, {427, 115, 443, 131}, {427, 140, 493, 156}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFilter filter;
    // Cleared before layout. Crossover markers then keep fixed rows, centred at 93 for high-pass
    // and 123 for low-pass, whatever their frequency.
    filter.SetHasGainMarker(0);
    filter.SetPlotRect(kPlot);
    filter.SetType(c.type);
    filter.SetFrequency(c.hz);
    EXPECT_EQ(filter.GetMarkerRect(), c.marker);
    EXPECT_EQ(filter.GetLabelRect(), c.label);
    // Crossovers have no bandwidth handles, so the handle rectangle stays empty.
    EXPECT_EQ(filter.GetBwLeftRect(), PlotRect{});
  }
}

TEST(AreaPolygon, ClosedOutlineOfTheCurve) {
  const CFilter band = EqBand(0, 1000, 12.0, 1.0);
  const auto& area = band.GetAreaPolygon();
  // 243 points: one for each grid frequency, plus a closing point at each end on the 0 dB row,
  // which is 110 in graph coordinates.
  ASSERT_EQ(area.size(), 243u);
  EXPECT_EQ(area.front(), (PlotPoint{35, 110}));
  EXPECT_EQ(area.back(), (PlotPoint{635, 110}));
  const GridArray& grid = FrequencyGrid();
  for (std::size_t i = 0; i < grid.size(); ++i) {
    ASSERT_EQ(area[i + 1],
              (PlotPoint{XOf(grid[i], 600) + 35, YOf(band.GetResponse()[i], 300) + 10}));
  }
  // Polygon index 137 is grid index 136, which is 1000 Hz, where the 12 dB peak lies.
  EXPECT_EQ(area[137].y, YOf(12.0, 300) + 10);
}

}  // namespace
}  // namespace korvex
