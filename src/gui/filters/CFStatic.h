// The response graph of a model screen: axis frame, plot area with its logarithmic grid and the
// channel curves, and the markers an open editor lets the user drag.
//
// Modes (SetMode): 0 overview of every shown channel (no editing); 1 input EQ and 2 output EQ of
// the current channel (band markers and bandwidth handles); 3 crossover of the current output
// ("H" and "L" markers); 4 crossover overview of all outputs (crossover and band markers of the
// current output); 5 and 6 the current input or output with the channels its display flags
// select (no editing).
//
// An editor that opens makes itself the owner (SetOwner), sets a mode and the current channel,
// and listens to `filterDragged`: while a drag changes a filter, the graph tells its owner at
// most every 100 ms which element of the current chain moved. The curve follows every mouse
// move. A drag lasts only while the left button is held: losing the mouse (another window taking
// the focus, the graph hidden) or a change of mode or channel ends it.
//
// Drawing: the overview is a cached picture rebuilt only when the curves or the size change. In
// the editing modes the frame and the curves of the channels not being edited are cached
// pictures, so a drag step recomputes one filter and its channel's sum and repaints only the
// edited curve and the markers over them.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "filters/PlotTypes.h"

namespace korvex {

class CAudio_Data;
class CEQ;
class CFilter;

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
  static constexpr int kNotifyMs = 100;
  static constexpr QColor kAxisColor{100, 100, 100};
  static constexpr QColor kGridColor{149, 149, 149};
  static constexpr QColor kFillColor{68, 86, 98};

  enum Mode {
    kOverview = 0,
    kInputEq = 1,
    kOutputEq = 2,
    kCrossover = 3,
    kCrossoverOverview = 4,
    kInputLinks = 5,
    kOutputLinks = 6,
  };
  // What of the selected filter the pointer is over or drags.
  enum class Part { kNone, kMarker, kLeft, kRight };

  explicit CFStatic(QWidget* parent = nullptr);

  // The data set whose channel curves are drawn; it must outlive the graph or be detached
  // (nullptr) first.
  void Attach(CAudio_Data* dataSet);
  // Hands the plot rectangle to the data set so every channel computes its points for this
  // size, then redraws. Called once the graph has its size, and again on every resize.
  void Setup();
  // Re-reads the curves of the shown channels from the data set and redraws.
  void Redraw();
  // The same, filling and labelling element `highlight` of the current chain (-1: the selected
  // filter).
  void Redraw(int highlight);

  // The editor told about drags; null: nobody (drags still change the filters).
  void SetOwner(QObject* owner);
  [[nodiscard]] QObject* Owner() const;
  void SetMode(int mode);
  [[nodiscard]] int GetMode() const { return mode_; }
  void SetCurrentInput(int input);
  void SetCurrentOutput(int output);
  [[nodiscard]] int CurrentInput() const { return curInput_; }
  [[nodiscard]] int CurrentOutput() const { return curOutput_; }

  // Hover and drag state, for the editors and tests.
  [[nodiscard]] CFilter* Selected() const { return selected_; }
  [[nodiscard]] int SelectedIndex() const { return selectedIndex_; }
  [[nodiscard]] bool Hot() const { return hot_; }
  [[nodiscard]] Part Hover() const { return hover_; }
  [[nodiscard]] Part Dragging() const { return drag_; }
  // The filter whose area is filled and whose parameters are written beside its marker.
  [[nodiscard]] CFilter* Highlighted() const;

  // The curves of the overview, in drawing order (the last one ends up on top).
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

 signals:
  // A drag changed element `element` of the current chain (at most every 100 ms, owner set).
  void filterDragged(int element);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Overview.
  void Rebuild();
  void DrawAxisFrame(QPainter& painter) const;
  void DrawPlot(QPainter& painter, bool withPicture) const;
  void DrawGrid(QPainter& painter) const;
  void DrawCurves(QPainter& painter) const;

  // Editing modes.
  [[nodiscard]] bool Editing() const;
  [[nodiscard]] bool InputSide() const;
  [[nodiscard]] CEQ* Chain() const;
  [[nodiscard]] QColor CurrentColour() const;
  void RebuildEditLayers();
  void RebuildOtherCurves();
  void RebuildCurrentCurve();
  void PaintEditing(QPainter& painter);
  void DrawFill(QPainter& painter) const;
  void DrawBandNumbers(QPainter& painter, bool overview) const;
  void DrawCrossoverLetters(QPainter& painter, bool overview) const;
  void DrawHandles(QPainter& painter) const;
  void DrawLabel(QPainter& painter) const;

  // Pointer handling.
  void MoveOverBands(PlotPoint p, bool everyElement);
  void MoveOverCrossover(PlotPoint p);
  bool Track(PlotPoint p, Part part);
  void DragStep(PlotPoint p, Part part);
  bool SearchMarker(PlotPoint p, int first, int last);
  void Select(int element);
  void AfterChange();
  void EndDrag();
  void UpdateCursor();
  void Notify();

  CAudio_Data* data_ = nullptr;
  QPointer<QObject> owner_;
  int mode_ = kOverview;
  int curInput_ = 0;
  int curOutput_ = 0;
  int highlight_ = -1;

  CFilter* selected_ = nullptr;
  int selectedIndex_ = 0;
  bool hot_ = false;
  bool pending_ = false;
  Part hover_ = Part::kNone;
  Part drag_ = Part::kNone;
  PlotPoint dragOffset_;
  QTimer notifyTimer_;

  std::vector<GraphCurve> curves_;
  // Axis frame, plot and grid with the overview picture: redrawn only when the size changes.
  QPixmap background_;
  // The background with the curves on top: what painting copies in the overview.
  QPixmap cache_;
  int cacheBuilds_ = 0;
  // Editing modes: the frame and empty plot, the channels not being edited, the edited curve.
  QPixmap editFrame_;
  QPixmap otherCurves_;
  QPainterPath currentCurve_;
};

}  // namespace korvex
