// Where the response graph draws a filter's marker, bandwidth handles and parameter text.
// Pure functions of the filter's parameters and the plot size (W x H); the rectangles are in
// graph coordinates, i.e. already shifted by the plot offset (kPlotLeft, kPlotTop).
#pragma once

#include "filters/PlotTypes.h"

namespace korvex {

inline constexpr int kMarkerSize = 16;
inline constexpr int kHandleSize = 8;

struct MarkerGeometry {
  PlotRect marker;
  PlotRect bwLeft;  // parametric bandwidth handles (computed for every EQ band type)
  PlotRect bwRight;
  PlotRect label;
};

// EQ band: the marker moves in frequency and gain.
[[nodiscard]] MarkerGeometry EqMarkerGeometry(int type, int frequency, double gain, bool flat,
                                              double bandwidth, int width, int height);
// High-pass or low-pass: the marker moves in frequency only; no handles.
[[nodiscard]] MarkerGeometry CrossoverMarkerGeometry(bool highPass, int frequency, int width,
                                                     int height);

}  // namespace korvex
