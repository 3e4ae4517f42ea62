/*
 * Checks the frequency grid the responses are computed on, its precomputed cosine and sine tables,
 * and the conversions between frequency and pixel column and between level and pixel row.
 */
#include "filters/PlotMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/FrequencyGrid.h"

namespace korvex {
namespace {

TEST(Grid, HoldsTheDevicesTable) {
  const GridArray& grid = FrequencyGrid();
  // 241 strictly rising points from 19.7 Hz to 20 kHz. The anchors pin indices that other tests
  // rely on, such as 136 for 1000 Hz.
  ASSERT_EQ(grid.size(), 241u);
  const std::vector<std::pair<int, double>> anchors = {
      {0, 19.7}, {11, 27.0},  {57, 102},   {75, 172},    {76, 179},    {77, 182},
      {88, 250}, {136, 1000}, {184, 4000}, {216, 10079}, {239, 19585}, {240, 20000}};
  for (const auto& [index, hz] : anchors) {
    EXPECT_EQ(grid[static_cast<std::size_t>(index)], hz) << index;
  }
  for (std::size_t i = 1; i < grid.size(); ++i) {
    EXPECT_GT(grid[i], grid[i - 1]) << i;
  }
}

TEST(Grid, PrecomputedAnglesAtFullAndHalfScale) {
  EXPECT_DOUBLE_EQ(FullScaleTrig().cos[136], std::cos(1000 * 6.2831852 / 96000));
  EXPECT_DOUBLE_EQ(FullScaleTrig().sin[240], std::sin(20000 * 6.2831852 / 96000));
  // The half-scale table holds the same angles halved; the parametric response is checked at this
  // scale.
  EXPECT_DOUBLE_EQ(HalfScaleTrig().sin[136], std::sin(1000 * 6.2831852 / 96000 * 0.5));
}

TEST(PlotMap, FrequencyToColumnAndBack) {
  struct Case {
    double hz;
    int width;
    int x;
  };
  // W / 3 is whole pixels: 601 maps like 600.
  const std::vector<Case> cases = {{20, 600, 0},      {200, 600, 200},   {2000, 600, 400},
                                   {20000, 600, 600}, {20000, 601, 600}, {100, 600, 139},
                                   {19.7, 600, -1},   {1000, 900, 509}};
  // Columns are W / 3 pixels per decade above 20 Hz, cut toward zero. For example, 100 Hz gives
  // 139.794, returned as 139, and 19.7 Hz gives -1.
  for (const auto& c : cases) {
    EXPECT_EQ(XOf(c.hz, c.width), c.x) << c.hz;
  }
  EXPECT_NEAR(XOfF(100, 600), 139.794, 1e-3);
  const std::vector<std::pair<int, int>> columns = {{0, 20},      {200, 200}, {-5, 20},
                                                    {700, 20000}, {216, 240}, {339, 990}};
  for (const auto& [x, hz] : columns) {
    // Columns are clamped to 0..W before conversion, so -5 reads as 20 Hz and 700 as 20 kHz.
    // Column 216 gives 240.4 Hz, returned as 240.
    EXPECT_EQ(FreqOfX(x, 600), hz) << x;
  }
  EXPECT_EQ(FreqOfX(100, 2), 20) << "a plot narrower than three pixels has no scale";
}

TEST(PlotMap, LevelToRowAndBack) {
  struct Case {
    double db;
    int height;
    int y;
  };
  const std::vector<Case> cases = {{20, 300, 0},   {0, 300, 100},  {-40, 300, 300}, {15, 300, 25},
                                   {-1, 300, 105}, {25, 300, -24}, {0, 290, 97}};
  for (const auto& c : cases) {
    // Rows fall H / 60 pixels per dB from +20 dB, so 0 dB lands at H / 3.
    EXPECT_EQ(YOf(c.db, c.height), c.y) << c.db;
  }
  EXPECT_NEAR(YOfF(0, 290), 96.667, 1e-3);
  EXPECT_DOUBLE_EQ(DbOfY(100, 300), 0.0);
  EXPECT_DOUBLE_EQ(DbOfY(0, 300), 20.0);
  EXPECT_DOUBLE_EQ(DbOfY(250, 300), -30.0);
  // A zero height returns 0 dB instead of dividing by zero.
  EXPECT_EQ(DbOfY(10, 0), 0.0);
}

}  // namespace
}  // namespace korvex
