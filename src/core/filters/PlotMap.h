// Mapping between frequency / level and pixels of the response plot. The plot spans three
// decades, 20 Hz at x = 0 to 20 kHz at x = 3 * (W / 3), and 60 dB, +20 dB at y = 0 to -40 dB at
// y = H. Curve points on the graph carry the plot-area offset (kPlotLeft, kPlotTop).
#pragma once

namespace korvex {

inline constexpr int kPlotLeft = 35;
inline constexpr int kPlotTop = 10;

// Integer part of log10(f / 20) * (W / 3), W / 3 in whole pixels.
[[nodiscard]] int XOf(double hz, int width);
[[nodiscard]] double XOfF(double hz, int width);
// Integer part of H / 60 * (20 - dB) + 0.5.
[[nodiscard]] int YOf(double db, int height);
[[nodiscard]] double YOfF(double db, int height);
// 20 * 10^(x / (W / 3)) limited to 20 .. 20000 Hz and truncated to whole Hz.
[[nodiscard]] int FreqOfX(int x, int width);
[[nodiscard]] double DbOfY(int y, int height);

}  // namespace korvex
