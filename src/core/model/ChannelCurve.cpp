/*
 * Lays a channel's response curve onto the plot. SetPlotRect stores the plot size and places each
 * point at its frequency-grid x on the middle line. Update keeps those x values and moves each y
 * to the chain's summed y, shifted by the level, so SetPlotRect must run first.
 */
#include "model/ChannelCurve.h"

#include "filters/PlotMap.h"

namespace korvex {

void ChannelCurve::SetPlotRect(const PlotRect& plot) {
  plotWidth_ = plot.Width();
  plotHeight_ = plot.Height();
  for (std::size_t i = 0; i < points_.size(); ++i) {
    points_[i] = {XOf(FrequencyGrid()[i], plotWidth_) + kPlotLeft, plotHeight_ / 2};
    pointsF_[i] = {static_cast<float>(XOfF(FrequencyGrid()[i], plotWidth_) + kPlotLeft),
                   static_cast<float>(plotHeight_ / 2)};
  }
}

void ChannelCurve::Update(const CEQ& chain, double levelDb) {
  const int zero = YOf(0.0, plotHeight_);
  levelLineY_ = YOf(levelDb, plotHeight_) + kPlotTop;
  const auto& sum = chain.GetCurve();
  const auto& sumF = chain.GetCurveF();
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // The sum is drawn about the 0 dB row. Subtracting that row and adding the level row shifts
    // every point by their difference. Example: if the 0 dB row is at 100 and the level row at
    // 130, each point moves down 30.
    points_[i].y = sum[i].y + levelLineY_ - zero - kPlotTop;
    pointsF_[i].y =
        static_cast<float>(levelLineY_) + sumF[i].y - static_cast<float>(zero + kPlotTop);
  }
}

}  // namespace korvex
