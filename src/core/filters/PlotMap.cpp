/*
 * Inverts the plot mapping from pixels to whole Hz and to dB; a plot too small to map returns 20
 * Hz or 0 dB.
 */
#include "filters/PlotMap.h"

#include <algorithm>
#include <cmath>

#include "base/DataDefine.h"

namespace korvex {

int FreqOfX(int x, int width) {
  const int decade = width / 3;
  if (decade <= 0) {
    return kMinFrequency;
  }
  // Example: width 600, x 200 gives 200 Hz.
  const double hz = 20.0 * std::pow(10.0, static_cast<double>(x) / decade);
  return TruncToInt(std::clamp(hz, double{kMinFrequency}, double{kMaxFrequency}));
}

double DbOfY(int y, int height) {
  if (height <= 0) {
    return 0.0;
  }
  return 20.0 - 60.0 * y / height;
}

}  // namespace korvex
