/*
 * Places a filter's marker, bandwidth handles and parameter label on the response plot. It maps
 * frequency and gain to pixels through XOf and YOf, then clamps the marker so that at most half of
 * it leaves the plot. The label and handles are placed relative to the marker before every
 * rectangle is shifted by the plot offset.
 */
#include "filters/MarkerGeometry.h"

#include <algorithm>
#include <cmath>

#include "base/DataDefine.h"
#include "filters/FilterResponse.h"
#include "filters/PlotMap.h"

namespace korvex {
namespace {

PlotRect Square(int x, int y, int size) {
  return {x, y, x + size, y + size};
}

// The x centre already includes kPlotLeft, while centreY is taken from an already shifted marker,
// so the result needs no further shift.
PlotRect Handle(double hz, int centreY, int width) {
  const int x = XOf(hz, width) + kPlotLeft;
  constexpr int kHalf = kHandleSize / 2;
  return {x - kHalf, centreY - kHalf, x + kHalf, centreY + kHalf};
}

// The label spans the marker and `reach` pixels to its right, or the `span` pixels at the
// plot's right edge when it would pass that edge.
PlotRect LabelBeside(const PlotRect& marker, int reach, int span, int width) {
  // The label sits 25 pixels below the marker.
  PlotRect label{marker.left, marker.top + 25, marker.right + reach, marker.bottom + 25};
  if (marker.right + reach > width) {
    label.left = width - span;
    label.right = width;
  }
  return label;
}

}  // namespace

MarkerGeometry EqMarkerGeometry(int type, int frequency, double gain, bool flat, double bandwidth,
                                int width, int height) {
  constexpr int kHalf = kMarkerSize / 2;
  // With kMarkerSize 16 the marker may stick out up to 8 pixels on the left; any top edge below 1
  // then snaps to 0.
  int x = std::max(XOf(frequency, width) - kHalf, -kHalf);
  int y = YOf(flat ? 0.0 : gain, height) - kHalf;
  y = std::max(y, -kHalf);
  if (y < 1) {
    y = 0;
  }
  // Example for width 600: x 595 gives 603 > 608? No; x 601 gives 617 > 608, so x becomes 592.
  if (x + kMarkerSize > width + kHalf) {
    x = width - kHalf;
  }
  if (y + kMarkerSize > height + kHalf) {
    y = height - kHalf;
  }
  const PlotRect marker = Square(x, y, kMarkerSize);
  const bool parametric = type == filter_type::kParametric;
  PlotRect label = LabelBeside(marker, parametric ? 150 : 90, parametric ? 170 : 116, width);
  // Near the bottom, only the top moves up, to 15 pixels below the marker's top.
  if (label.bottom > height + 10) {
    label.top = marker.top + 15;
  }

  MarkerGeometry g;
  g.marker = marker.Shifted(kPlotLeft, kPlotTop);
  g.label = label.Shifted(kPlotLeft, kPlotTop);
  // Screen y grows downward, so handles sit below the centre for a boost or for zero gain, and
  // above it for a cut.
  const int handleY = g.marker.Centre().y + (gain >= 0 ? 10 : -10);
  // Example: 1000 Hz with bandwidth 1 puts the handles at 2000 and 500 Hz.
  const double ratio = std::pow(2.0, bandwidth);
  g.bwRight = Handle(frequency * ratio, handleY, width);
  g.bwLeft = Handle(frequency / ratio, handleY, width);
  return g;
}

MarkerGeometry CrossoverMarkerGeometry(bool highPass, int frequency, int width, int height) {
  constexpr int kHalf = kMarkerSize / 2;
  int x = std::max(XOf(std::min(frequency, kMaxFrequency), width) - kHalf, -kHalf);
  if (x + kMarkerSize > width) {
    x = width - kHalf;
  }
  // The marker's top edge, not its centre, is placed at +5 dB for a high-pass and at -1 dB for a
  // low-pass.
  const PlotRect marker = Square(x, YOf(highPass ? 5.0 : -1.0, height), kMarkerSize);
  MarkerGeometry g;
  g.marker = marker.Shifted(kPlotLeft, kPlotTop);
  g.label = LabelBeside(marker, 50, 66, width).Shifted(kPlotLeft, kPlotTop);
  return g;
}

}  // namespace korvex
