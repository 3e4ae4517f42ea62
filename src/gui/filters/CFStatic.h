// The response graph of a model screen: axis frame, plot area with its logarithmic grid and the
// channel curves (overview mode). Everything is drawn into a cached pixmap that is rebuilt only
// when the curves or the size change; painting only copies it.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <array>
#include <vector>

namespace korvex {

class CAudio_Data;

// One channel's curve: 241 points in graph coordinates (plot offsets already added).
struct GraphCurve {
  QColor color;
  std::vector<QPointF> points;
};

class CFStatic : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGridLines = 27;
  static constexpr int kPlotRight = 10;
  static constexpr int kPlotBottom = 20;
  static constexpr QColor kAxisColor{100, 100, 100};
  static constexpr QColor kGridColor{149, 149, 149};

  explicit CFStatic(QWidget* parent = nullptr);

  // The data set whose channel curves are drawn; it must outlive the graph or be detached
  // (nullptr) first.
  void Attach(CAudio_Data* data);
  // Hands the plot rectangle to the data set so every channel computes its points for this
  // size, then redraws. Called once the graph has its size, and again on every resize.
  void Setup();
  // Re-reads the curves of the shown channels from the data set and redraws the cache.
  void Redraw();

  // The curves to draw, in drawing order (the last one ends up on top).
  void SetCurves(std::vector<GraphCurve> curves);
  [[nodiscard]] const std::vector<GraphCurve>& Curves() const { return curves_; }

  [[nodiscard]] QRect PlotRect() const;
  [[nodiscard]] std::array<int, kGridLines> GridLines() const;
  // y of horizontal grid line i (1..12).
  [[nodiscard]] int GridRow(int i) const;
  [[nodiscard]] int CacheBuilds() const { return cacheBuilds_; }
  [[nodiscard]] const QPixmap& Cache() const { return cache_; }

  // The path a curve is drawn along: its first point, then its points taken three at a time
  // as the control points and end point of cubic Bézier segments; a remainder of fewer than
  // three points is joined by straight lines.
  [[nodiscard]] static QPainterPath CurvePath(const std::vector<QPointF>& points);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Rebuild();
  void DrawAxisFrame(QPainter& painter) const;
  void DrawPlot(QPainter& painter) const;
  void DrawCurves(QPainter& painter) const;

  CAudio_Data* data_ = nullptr;
  std::vector<GraphCurve> curves_;
  // Axis frame, plot and grid: redrawn only when the size changes.
  QPixmap background_;
  // The background with the curves on top: what painting copies.
  QPixmap cache_;
  int cacheBuilds_ = 0;
};

}  // namespace korvex
