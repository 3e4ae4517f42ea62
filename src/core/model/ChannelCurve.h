// The response curve a channel shows on the graph: its filter chain's summed curve moved up or
// down by the channel level, in graph coordinates (integer and float points), plus the y of
// the level line. Input and output channels keep one each.
#pragma once

#include <array>

#include "filters/EQ.h"
#include "filters/FrequencyGrid.h"
#include "filters/PlotTypes.h"

namespace korvex {

class ChannelCurve {
 public:
  // Stores the plot size and puts every point on the plot's middle line.
  void SetPlotRect(const PlotRect& plot);
  // Follows `chain`'s last sum, shifted by `levelDb`.
  void Update(const CEQ& chain, double levelDb);

  [[nodiscard]] const std::array<PlotPoint, kGridPoints>& Points() const { return points_; }
  [[nodiscard]] const std::array<PlotPointF, kGridPoints>& PointsF() const { return pointsF_; }
  [[nodiscard]] int LevelLineY() const { return levelLineY_; }
  [[nodiscard]] int PlotWidth() const { return plotWidth_; }
  [[nodiscard]] int PlotHeight() const { return plotHeight_; }

 private:
  std::array<PlotPoint, kGridPoints> points_{};
  std::array<PlotPointF, kGridPoints> pointsF_{};
  int levelLineY_ = 0;
  int plotHeight_ = 0;
  int plotWidth_ = 0;
};

}  // namespace korvex
