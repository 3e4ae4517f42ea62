// Mapping between frequency / level and pixels of the response plot. The plot spans three
// decades, 20 Hz at x = 0 to 20 kHz at x = 3 * (W / 3), and 60 dB, +20 dB at y = 0 to -40 dB at
// y = H. Curve points on the graph carry the plot-area offset (kPlotLeft, kPlotTop).
#pragma once

#include <cmath>

#include "base/DataDefine.h"

namespace korvex {

inline constexpr int kPlotLeft = 35;
inline constexpr int kPlotTop = 10;

// log10(f / 20) * (W / 3), W / 3 in whole pixels; XOf takes the integer part.
[[nodiscard]] inline double XOfF(double hz, int width) {
  return std::log10(hz / 20.0) * (width / 3);
}
[[nodiscard]] inline int XOf(double hz, int width) {
  return TruncToInt(XOfF(hz, width));
}
// H / 60 * (20 - dB); YOf takes the integer part of that + 0.5.
[[nodiscard]] inline double YOfF(double db, int height) {
  return height / 60.0 * (20.0 - db);
}
[[nodiscard]] inline int YOf(double db, int height) {
  return TruncToInt(YOfF(db, height) + 0.5);
}
// 20 * 10^(x / (W / 3)) limited to 20 .. 20000 Hz and truncated to whole Hz.
[[nodiscard]] int FreqOfX(int x, int width);
[[nodiscard]] double DbOfY(int y, int height);

}  // namespace korvex
