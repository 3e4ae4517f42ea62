// Integer and float points and rectangles of the response plot, in pixels.
#pragma once

namespace korvex {

struct PlotPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

struct PlotPointF {
  float x = 0.0F;
  float y = 0.0F;
};

// Edges as on screen: left/top inside, right/bottom just outside.
struct PlotRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  [[nodiscard]] int Width() const { return right - left; }
  [[nodiscard]] int Height() const { return bottom - top; }
  [[nodiscard]] PlotPoint Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  [[nodiscard]] bool Contains(PlotPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  [[nodiscard]] PlotRect Shifted(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

}  // namespace korvex
