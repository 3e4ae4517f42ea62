/*
 * Draws the response graph and lets the user drag filter markers. Attach and Setup hand the plot
 * rectangle to the data set. Redraw then takes one of two paths. In the overview it collects the
 * curves of present channels into a cached picture. In the editing modes it rebuilds a frame
 * picture, a picture of the other channels and the path of the edited curve, and paintEvent stacks
 * them. Mouse moves go through MoveOverBands or MoveOverCrossover to Track, SearchMarker and
 * DragStep. Each change marks a pending notice that the timer turns into filterDragged. Any change
 * of data, mode or channel, and any loss of the pointer, ends the drag first.
 */
#include "filters/CFStatic.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "controls/WinFont.h"
#include "filters/EQ.h"
#include "filters/Filter.h"
#include "filters/PlotMap.h"
#include "model/Audio_Data.h"

namespace korvex {

namespace {

// The x positions of the 27 vertical grid lines: nine steps per decade from 20 Hz to 10 kHz.
// DrawGrid skips the first entry.
constexpr std::array<double, CFStatic::kGridLines> kGridFrequencies{
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

struct AxisLabel {
  const char* text;
  double frequency;
};
// The frequency labels under the plot, each centred on the x that XOf gives its frequency.
constexpr std::array<AxisLabel, 10> kFrequencyLabels{{{"20", 20},
                                                      {"50", 50},
                                                      {"100", 100},
                                                      {"200", 200},
                                                      {"500", 500},
                                                      {"1K", 1000},
                                                      {"2K", 2000},
                                                      {"5K", 5000},
                                                      {"10K", 10000},
                                                      {"20K", 20000}}};

}  // namespace

CFStatic::CFStatic(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(WinFont(QStringLiteral("Arial"), 14, 400));
  setMouseTracking(true);
  // Taking the focus on a press lets the graph notice when another window takes it mid-drag.
  setFocusPolicy(Qt::ClickFocus);
  notifyTimer_.setInterval(kNotifyMs);
  connect(&notifyTimer_, &QTimer::timeout, this, &CFStatic::Notify);
}

void CFStatic::Attach(CAudio_Data* dataSet) {
  // Ending the drag and dropping the selection must come before the data set changes, because
  // selected_ points at a filter inside the old data set's chain.
  EndDrag();
  selected_ = nullptr;
  data_ = dataSet;
  Setup();
}

void CFStatic::Setup() {
  if (data_ != nullptr) {
    const QRect plot = PlotRect();
    // QRect's width is turned into edges where right = left + width. For a plot at left 40 with
    // width 500, right is 540, where QRect::right() would give 539.
    data_->SetPlotRect(
        {plot.left(), plot.top(), plot.left() + plot.width(), plot.top() + plot.height()});
  }
  Redraw();
}

namespace {

template <typename Channel>
void AddCurve(const Channel& channel, std::vector<GraphCurve>& curves) {
  // Channels whose present flag is 0 get no curve, so the overview draws only present inputs and
  // outputs.
  if (channel.GetPresent() == 0) {
    return;
  }
  const Argb colour = channel.GetCurveColor();
  GraphCurve curve{QColor(colour.r, colour.g, colour.b, colour.a), {}};
  curve.points.reserve(channel.GetCurveF().size());
  for (const PlotPointF& point : channel.GetCurveF()) {
    curve.points.emplace_back(point.x, point.y);
  }
  curves.push_back(std::move(curve));
}

}  // namespace

void CFStatic::Redraw() {
  // In the editing modes nothing is collected; the edit layers are rebuilt instead. Without a data
  // set, the cache is rebuilt from whatever curves_ already holds, such as curves passed to
  // SetCurves.
  if (Editing()) {
    RebuildEditLayers();
    update();
    return;
  }
  if (data_ == nullptr) {
    Rebuild();
    update();
    return;
  }
  std::vector<GraphCurve> curves;
  // Inputs are collected first and outputs after, so output curves are painted over input curves.
  for (int i = 0; i < data_->GetInputCount(); ++i) {
    AddCurve(data_->GetInput(i), curves);
  }
  for (int o = 0; o < data_->GetOutputCount(); ++o) {
    AddCurve(data_->GetOutput(o), curves);
  }
  SetCurves(std::move(curves));
}

void CFStatic::SetCurves(std::vector<GraphCurve> curves) {
  curves_ = std::move(curves);
  Rebuild();
  update();
}

QRect CFStatic::PlotRect() const {
  return rect().adjusted(kPlotLeft, kPlotTop, -kPlotRight, -kPlotBottom);
}

std::array<int, CFStatic::kGridLines> CFStatic::GridLines() const {
  std::array<int, kGridLines> lines{};
  const int w = PlotRect().width();
  for (size_t i = 0; i < lines.size(); ++i) {
    // XOf gives an offset within the plot width, and kPlotLeft moves it into widget coordinates.
    lines[i] = XOf(kGridFrequencies[i], w) + kPlotLeft;
  }
  return lines;
}

int CFStatic::GridRow(int i) const {
  const QRect plot = PlotRect();
  // The division happens in floating point before truncating, so the rows stay spread evenly. For
  // a height of 250, row 5 lies at top + 104, whereas integer division (250 / 12 = 20) would put
  // it at top + 100.
  return plot.top() + static_cast<int>(plot.height() / 12.0 * i);
}

QPainterPath CFStatic::CurvePath(const std::vector<QPointF>& points) {
  QPainterPath path;
  if (points.empty()) {
    return path;
  }
  path.moveTo(points.front());
  size_t i = 1;
  // Each cubic segment takes three points: two control points and an end point. With 241 points, i
  // runs 1, 4, ..., 238, giving 80 segments and no remainder. With 6 points, one segment uses
  // points 1 to 3, and points 4 and 5 become straight lines.
  for (; i + 2 < points.size(); i += 3) {
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
  }
  for (; i < points.size(); ++i) {
    path.lineTo(points[i]);
  }
  return path;
}

void CFStatic::resizeEvent(QResizeEvent* /*event*/) {
  // The check is against the picture of the current path, not the old size. Setup, with its new
  // plot rectangle for the data set, runs only when that picture no longer fits.
  if (Editing() ? editFrame_.size() != size() : cache_.size() != size()) {
    Setup();
  }
}

void CFStatic::paintEvent(QPaintEvent* /*event*/) {
  // A widget resized while hidden gets its resize event only when shown.
  if (Editing() ? editFrame_.size() != size() : cache_.size() != size()) {
    Setup();
  }
  QPainter painter(this);
  if (Editing()) {
    PaintEditing(painter);
  } else {
    painter.drawPixmap(0, 0, cache_);
  }
}

void CFStatic::Rebuild() {
  // An empty widget gets a null cache, and paintEvent then draws nothing from it.
  if (size().isEmpty()) {
    cache_ = QPixmap();
    return;
  }
  // The frame, plot picture and grid are redrawn only on a size change. Every other rebuild reuses
  // them.
  if (background_.size() != size()) {
    background_ = QPixmap(size());
    QPainter painter(&background_);
    DrawAxisFrame(painter);
    DrawPlot(painter, true);
    DrawGrid(painter);
  }
  // The copy keeps background_ free of curves for the next rebuild. cacheBuilds_ counts rebuilds
  // so callers can tell when one happened.
  cache_ = background_.copy();
  ++cacheBuilds_;
  QPainter painter(&cache_);
  DrawCurves(painter);
}

void CFStatic::DrawAxisFrame(QPainter& painter) const {
  painter.fillRect(rect(), Qt::black);
  painter.setPen(kAxisColor);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setFont(font());
  const QRect plot = PlotRect();
  // Each label sits two twelfths (10 dB) below the previous one, from +20 near the top to -40 at
  // the bottom. With a plot height of 240, h12 is 20 and "0dB" has its top at 83.
  const int h12 = plot.height() / 12;
  const std::array<std::pair<const char*, int>, 7> levels{{{"+20", rect().top() + 5},
                                                           {"+10", h12 * 2 + 3},
                                                           {"0dB", h12 * 4 + 3},
                                                           {"-10", h12 * 6 + 5},
                                                           {"-20", h12 * 8 + 9},
                                                           {"-30", h12 * 10 + 9},
                                                           {"-40", plot.height()}}};
  const int ascent = painter.fontMetrics().ascent();
  for (const auto& [text, top] : levels) {
    // drawText takes a baseline, so the ascent is added to turn each top into a baseline.
    painter.drawText(6, top + ascent, QString::fromLatin1(text));
  }
  // Frequency labels are centred under their grid position and kept inside the frame.
  const int w = plot.width();
  for (const AxisLabel& label : kFrequencyLabels) {
    const QString text = QString::fromLatin1(label.text);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    int x = XOf(label.frequency, w) + kPlotLeft - textWidth / 2;
    // The label is kept 2 px inside the widget. With textWidth 30 and a width of 600, x is at most
    // 568, so "20K" cannot run off the right side.
    x = std::clamp(x, 2, width() - textWidth - 2);
    painter.drawText(x, plot.bottom() + 2 + ascent, text);
  }
}

void CFStatic::DrawPlot(QPainter& painter, bool withPicture) const {
  const QRect plot = PlotRect();
  painter.fillRect(plot, Qt::black);
  painter.setPen(Qt::white);
  painter.drawRect(plot);
  // Only the overview background carries the faint name picture. The editing frame is drawn with
  // withPicture false.
  if (!withPicture) {
    return;
  }
  // The overview picture: the product name, faint, behind the grid.
  QFont logo = WinFont(QStringLiteral("Arial"), 40, 700);
  painter.setFont(logo);
  painter.setPen(QColor(40, 48, 64));
  painter.drawText(QPoint(220, 60 + painter.fontMetrics().ascent()), QStringLiteral("KorvexLink"));
}

void CFStatic::DrawGrid(QPainter& painter) const {
  const QRect plot = PlotRect();
  painter.setPen(kGridColor);
  const std::array<int, kGridLines> lines = GridLines();
  // Index 0 is skipped, so the grid's lowest frequency gets no vertical line.
  for (size_t i = 1; i < lines.size(); ++i) {
    painter.drawLine(lines[i], plot.top(), lines[i], plot.bottom());
  }
  // Rows 1 to 12 are drawn; the plot's top edge comes from the plot rectangle instead.
  for (int i = 1; i <= 12; ++i) {
    const int y = GridRow(i);
    painter.drawLine(plot.left(), y, plot.right(), y);
  }
}

void CFStatic::DrawCurves(QPainter& painter) const {
  painter.save();
  // Curves are clipped to the plot so points outside it never touch the axis labels. They are
  // drawn in curves_ order.
  painter.setClipRect(PlotRect());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  for (const GraphCurve& curve : curves_) {
    painter.setPen(QPen(curve.color, 2));
    painter.drawPath(CurvePath(curve.points));
  }
  painter.restore();
}

// --- Editing modes: state ---------------------------------------------------------------------

void CFStatic::SetOwner(QObject* owner) {
  owner_ = owner;
}

// Out of line: inlined into a caller's comparison, GCC 12 reports QPointer's own null check as a
// possible null dereference.
QObject* CFStatic::Owner() const {
  return owner_;
}

void CFStatic::SetMode(int mode) {
  // The drag, the selection and the highlight all belong to the old mode's chain, so they are
  // cleared before switching.
  EndDrag();
  selected_ = nullptr;
  mode_ = mode;
  highlight_ = -1;
  Redraw();
}

void CFStatic::SetCurrentInput(int input) {
  EndDrag();
  // Out-of-range indexes are clamped: -1 becomes 0, and kInputs becomes kInputs - 1.
  curInput_ = std::clamp(input, 0, CAudio_Data::kInputs - 1);
  selected_ = nullptr;
  Redraw();
}

void CFStatic::SetCurrentOutput(int output) {
  EndDrag();
  curOutput_ = std::clamp(output, 0, CAudio_Data::kOutputs - 1);
  // Only the new current output is handed the plot rectangle, the same way Setup does it for the
  // whole data set.
  if (data_ != nullptr) {
    const QRect plot = PlotRect();
    data_->GetOutput(curOutput_)
        .SetPlotRect(
            {plot.left(), plot.top(), plot.left() + plot.width(), plot.top() + plot.height()});
  }
  selected_ = nullptr;
  Redraw();
}

void CFStatic::Redraw(int highlight) {
  // The highlight stays until Select, SetMode or AfterChange resets it to -1.
  highlight_ = highlight;
  Redraw();
}

bool CFStatic::Editing() const {
  // An editing mode without a data set still paints the overview path, so editing code can rely on
  // data_ being set.
  return mode_ != kOverview && data_ != nullptr;
}

bool CFStatic::InputSide() const {
  // Modes 1 and 5 work on curInput_; every other mode works on curOutput_.
  return mode_ == kInputEq || mode_ == kInputLinks;
}

CEQ* CFStatic::Chain() const {
  if (data_ == nullptr) {
    return nullptr;
  }
  return InputSide() ? &data_->GetInput(curInput_).GetEQ() : &data_->GetOutput(curOutput_).GetEQ();
}

QColor CFStatic::CurrentColour() const {
  const Argb c = InputSide() ? data_->GetInput(curInput_).GetCurveColor()
                             : data_->GetOutput(curOutput_).GetCurveColor();
  return {c.r, c.g, c.b, c.a};
}

CFilter* CFStatic::Highlighted() const {
  CEQ* chain = Chain();
  // A valid highlight index wins over the selection. With highlight 2 in a chain of 10, element 2
  // is used. For -1 or an index past the end, selected_ is used, which may be null.
  if (chain != nullptr && highlight_ >= 0 && highlight_ < chain->GetSize()) {
    return &chain->GetAt(highlight_);
  }
  return selected_;
}

// --- Editing modes: drawing -------------------------------------------------------------------

namespace {

std::vector<QPointF> PointsOf(const std::array<PlotPointF, kGridPoints>& curve) {
  std::vector<QPointF> points;
  points.reserve(curve.size());
  for (const PlotPointF& p : curve) {
    points.emplace_back(p.x, p.y);
  }
  return points;
}

// Straight segments through every point, with no Bézier smoothing. RebuildOtherCurves and
// RebuildCurrentCurve use it in the link and crossover overview modes.
QPainterPath PolylinePath(const std::array<PlotPointF, kGridPoints>& curve) {
  QPainterPath path;
  path.moveTo(curve[0].x, curve[0].y);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    path.lineTo(curve[i].x, curve[i].y);
  }
  return path;
}

QColor ColourOf(Argb c) {
  return {c.r, c.g, c.b, c.a};
}

QRect ToQRect(const korvex::PlotRect& r) {
  // Converts edge form back to QRect's width and height.
  return {r.left, r.top, r.Width(), r.Height()};
}

}  // namespace

void CFStatic::RebuildEditLayers() {
  if (size().isEmpty()) {
    return;
  }
  // The frame is redrawn only on a size change. Both curve layers are rebuilt on every call.
  if (editFrame_.size() != size()) {
    editFrame_ = QPixmap(size());
    QPainter painter(&editFrame_);
    DrawAxisFrame(painter);
    DrawPlot(painter, false);
  }
  RebuildOtherCurves();
  RebuildCurrentCurve();
}

void CFStatic::RebuildOtherCurves() {
  otherCurves_ = QPixmap(size());
  otherCurves_.fill(Qt::transparent);
  QPainter painter(&otherCurves_);
  painter.setClipRect(PlotRect());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  const bool links = mode_ == kInputLinks || mode_ == kOutputLinks;
  const bool overview = mode_ == kCrossoverOverview;
  // A record's curve is recomputed when its side is edited in this mode. Recomputing happens
  // before the skip, so the current and hidden records are refreshed too. The current channel is
  // left out here because PaintEditing draws it from currentCurve_.
  auto draw = [&](auto& record, bool current, bool recompute, bool shown) {
    if (recompute) {
      record.RecomputeCurve();
    }
    if (current || !shown) {
      return;
    }
    painter.setPen(QPen(ColourOf(record.GetCurveColor()), overview ? 1 : 2));
    painter.drawPath(links || overview ? PolylinePath(record.GetCurveF())
                                       : CurvePath(PointsOf(record.GetCurveF())));
  };
  const CAudio_InData& linksOfInput = data_->GetInput(curInput_);
  const CAudio_OutData& linksOfOutput = data_->GetOutput(curOutput_);
  for (int i = 0; i < CAudio_Data::kInputs; ++i) {
    CAudio_InData& in = data_->GetInput(i);
    // In the crossover overview, inputs are never shown.
    bool shown = in.GetPresent() != 0 && !overview;
    // In the link modes, the current channel's show flags decide visibility instead of the present
    // flags.
    if (links) {
      shown = mode_ == kInputLinks ? linksOfInput.GetShowInput(i) != 0
                                   : linksOfOutput.GetShowInput(i) != 0;
    }
    draw(in, InputSide() && i == curInput_, mode_ == kInputEq, shown);
  }
  for (int o = 0; o < CAudio_Data::kOutputs; ++o) {
    CAudio_OutData& out = data_->GetOutput(o);
    bool shown = out.GetPresent() != 0;
    if (links) {
      shown = mode_ == kInputLinks ? linksOfInput.GetShowOutput(o) != 0
                                   : linksOfOutput.GetShowOutput(o) != 0;
    }
    // Output curves are recomputed in modes 2, 3 and 4.
    const bool outputsEdited = mode_ == kOutputEq || mode_ == kCrossover || overview;
    draw(out, !InputSide() && o == curOutput_, outputsEdited, shown);
  }
}

void CFStatic::RebuildCurrentCurve() {
  if (InputSide()) {
    CAudio_InData& in = data_->GetInput(curInput_);
    // The current channel is always recomputed. AfterChange calls this on every drag step, so it
    // is the only curve rebuilt per step.
    in.RecomputeCurve();
    currentCurve_ =
        mode_ == kInputEq ? CurvePath(PointsOf(in.GetCurveF())) : PolylinePath(in.GetCurveF());
  } else {
    CAudio_OutData& out = data_->GetOutput(curOutput_);
    out.RecomputeCurve();
    const bool bezier = mode_ == kOutputEq || mode_ == kCrossover;
    currentCurve_ = bezier ? CurvePath(PointsOf(out.GetCurveF())) : PolylinePath(out.GetCurveF());
  }
}

void CFStatic::PaintEditing(QPainter& painter) {
  painter.drawPixmap(0, 0, editFrame_);
  // The fill goes under the grid so grid lines stay visible across the filled area. Only the EQ
  // and crossover modes fill.
  if (mode_ == kInputEq || mode_ == kOutputEq || mode_ == kCrossover) {
    DrawFill(painter);
  }
  DrawGrid(painter);
  // Layer order: frame, fill, grid, cached other curves, then the edited curve and the mode's
  // texts and markers on top.
  painter.drawPixmap(0, 0, otherCurves_);
  painter.save();
  painter.setClipRect(PlotRect());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  const bool links = mode_ == kInputLinks || mode_ == kOutputLinks;
  painter.setPen(QPen(CurrentColour(), links ? 1 : 2));
  painter.drawPath(currentCurve_);
  painter.restore();

  painter.setFont(font());
  painter.setPen(Qt::white);
  switch (mode_) {
    case kInputEq:
    case kOutputEq:
      DrawBandNumbers(painter, false);
      DrawHandles(painter);
      DrawLabel(painter);
      break;
    case kCrossover:
      DrawCrossoverLetters(painter, false);
      DrawLabel(painter);
      break;
    case kCrossoverOverview:
      DrawBandNumbers(painter, true);
      DrawCrossoverLetters(painter, true);
      DrawHandles(painter);
      break;
    default:
      break;
  }
}

void CFStatic::DrawFill(QPainter& painter) const {
  const CFilter* filter = Highlighted();
  if (filter == nullptr) {
    return;
  }
  QPolygon area;
  area.reserve(CFilter::kAreaPoints);
  for (const PlotPoint& p : filter->GetAreaPolygon()) {
    area << QPoint(p.x, p.y);
  }
  painter.save();
  painter.setClipRect(PlotRect());
  painter.setPen(kFillColor);
  painter.setBrush(kFillColor);
  painter.drawPolygon(area);
  painter.restore();
}

void CFStatic::DrawBandNumbers(QPainter& painter, bool overview) const {
  const CEQ* chain = Chain();
  const int rightEdge = overview ? rect().right() : PlotRect().left() + PlotRect().width();
  // Bands are labelled from last to first, so where markers overlap the lower number is drawn last
  // and ends up on top.
  for (int b = chain->BandCount() - 1; b >= 0; --b) {
    const CFilter& band = chain->GetAt(b);
    const korvex::PlotRect& marker = band.GetMarkerRect();
    Qt::Alignment align = Qt::AlignRight;
    // A marker reaching the right edge is labelled left-aligned; one above the minimum frequency
    // is centred; one at the minimum is right-aligned. In the overview, the right edge is the
    // widget's rather than the plot's.
    if (marker.right >= rightEdge) {
      align = Qt::AlignLeft;
    } else if (band.GetFrequency() > kMinFrequency) {
      align = Qt::AlignHCenter;
    }
    painter.drawText(ToQRect(marker), static_cast<int>(align | Qt::AlignVCenter),
                     QString::number(b + 1));
  }
}

void CFStatic::DrawCrossoverLetters(QPainter& painter, bool overview) const {
  const CEQ* chain = Chain();
  const CFilter& high = chain->GetHighPass();
  const CFilter& low = chain->GetLowPass();
  Qt::Alignment highAlign = Qt::AlignRight;
  Qt::Alignment lowAlign = Qt::AlignRight;
  // At the minimum frequency "H" is right-aligned. At 18000 Hz or above it is left-aligned, and
  // between those it is centred. In the overview it is left-aligned whenever it is above the
  // minimum.
  if (high.GetFrequency() > kMinFrequency) {
    highAlign = overview || high.GetFrequency() >= 18000 ? Qt::AlignLeft : Qt::AlignHCenter;
  }
  // "L" follows the same rule. In the overview it is also left-aligned when its marker reaches the
  // widget's right edge.
  if (low.GetFrequency() >= 18000 || (overview && low.GetMarkerRect().right >= rect().right())) {
    lowAlign = Qt::AlignLeft;
  } else if (low.GetFrequency() > kMinFrequency) {
    lowAlign = Qt::AlignHCenter;
  }
  const int flags = Qt::AlignVCenter;
  painter.drawText(ToQRect(high.GetMarkerRect()), static_cast<int>(highAlign) | flags,
                   QStringLiteral("H"));
  painter.drawText(ToQRect(low.GetMarkerRect()), static_cast<int>(lowAlign) | flags,
                   QStringLiteral("L"));
}

void CFStatic::DrawHandles(QPainter& painter) const {
  // Only a selected parametric filter with a gain marker gets its two bandwidth handles drawn.
  if (selected_ == nullptr || selected_->GetHasGainMarker() == 0 ||
      selected_->GetType() != filter_type::kParametric) {
    return;
  }
  painter.save();
  painter.setPen(CurrentColour());
  painter.setBrush(Qt::NoBrush);
  // The -1 keeps each outline inside its rectangle, since a 1 px pen draws one pixel past the
  // right and bottom edges.
  painter.drawRect(ToQRect(selected_->GetBwLeftRect()).adjusted(0, 0, -1, -1));
  painter.drawRect(ToQRect(selected_->GetBwRightRect()).adjusted(0, 0, -1, -1));
  painter.restore();
}

void CFStatic::DrawLabel(QPainter& painter) const {
  CFilter* filter = Highlighted();
  if (filter == nullptr) {
    return;
  }
  painter.drawText(ToQRect(filter->GetLabelRect()), Qt::AlignCenter,
                   QString::fromStdString(filter->BuildLabel()));
}

// --- Editing modes: pointer -------------------------------------------------------------------

void CFStatic::mouseMoveEvent(QMouseEvent* event) {
  // The overview and both link modes ignore the pointer.
  if (!Editing() || mode_ == kInputLinks || mode_ == kOutputLinks) {
    return;
  }
  // No button, no drag: a release this graph never saw ends the drag here.
  if (drag_ != Part::kNone && !(event->buttons() & Qt::LeftButton)) {
    EndDrag();
  }
  const QPoint at = event->position().toPoint();
  const PlotPoint p{at.x(), at.y()};
  // The crossover mode tracks only the crossover markers. The crossover overview keeps tracking a
  // selected filter without a gain marker, and falls back to the bands once that selection is
  // lost.
  if (mode_ == kCrossover) {
    MoveOverCrossover(p);
  } else if (mode_ == kCrossoverOverview && selected_ != nullptr &&
             selected_->GetHasGainMarker() == 0) {
    MoveOverCrossover(p);
    if (selected_ == nullptr) {
      MoveOverBands(p, true);
    }
  } else {
    MoveOverBands(p, mode_ == kCrossoverOverview);
  }
  UpdateCursor();
}

void CFStatic::MoveOverBands(PlotPoint p, bool everyElement) {
  // The selected band's marker, then its bandwidth handles, are checked before any search. That
  // way a held drag or hover is not taken over by an overlapping marker.
  if (selected_ != nullptr && selected_->GetHasGainMarker() != 0) {
    if (Track(p, Part::kMarker)) {
      return;
    }
    if (selected_->GetType() == filter_type::kParametric &&
        (Track(p, Part::kLeft) || Track(p, Part::kRight))) {
      return;
    }
  }
  const CEQ* chain = Chain();
  // With everyElement the whole chain is searched; otherwise only the bands 0 .. BandCount - 1
  // are.
  SearchMarker(p, 0, everyElement ? chain->GetSize() - 1 : chain->BandCount() - 1);
}

// The pointer over one part of the selected band: hover, and a drag step while dragging it.
bool CFStatic::Track(PlotPoint p, Part part) {
  // Picks the rectangle of the part being tracked: the marker, the left handle or the right
  // handle.
  const korvex::PlotRect& area = part == Part::kMarker ? selected_->GetMarkerRect()
                                 : part == Part::kLeft ? selected_->GetBwLeftRect()
                                                       : selected_->GetBwRightRect();
  const bool inside = area.Contains(p);
  // While this part is dragged, every move is a drag step even outside the part. hot_ only
  // reflects whether the pointer is still inside.
  if (drag_ == part) {
    DragStep(p, part);
    hot_ = inside;
    return true;
  }
  if (inside) {
    hover_ = part;
    hot_ = true;
    return true;
  }
  // Leaving the hovered part clears the hover, so a press elsewhere starts no drag.
  if (hover_ == part) {
    hover_ = Part::kNone;
  }
  return false;
}

void CFStatic::MoveOverCrossover(PlotPoint p) {
  CEQ* chain = Chain();
  // The crossover mode searches only the last two elements of the chain.
  const int high = chain->GetSize() - 2;
  if (selected_ == nullptr || selected_->GetHasGainMarker() != 0) {
    selected_ = nullptr;
    if (!SearchMarker(p, high, high + 1)) {
      // Select already repaints on a hit, so only a miss needs update to drop the old selection's
      // look.
      update();
    }
    return;
  }
  if (drag_ == Part::kMarker) {
    const bool isHigh = selected_ == &chain->GetHighPass();
    // Each crossover filter is dragged with the other one's frequency passed as the limit.
    const int limit =
        isHigh ? chain->GetLowPass().GetFrequency() : chain->GetHighPass().GetFrequency();
    if (selected_->CrossoverDragStep(p, dragOffset_, limit)) {
      AfterChange();
    }
    hot_ = true;
    return;
  }
  if (!selected_->GetMarkerRect().Contains(p)) {
    selected_ = nullptr;
    hover_ = Part::kNone;
    hot_ = false;
    update();
    return;
  }
  hot_ = true;
}

bool CFStatic::SearchMarker(PlotPoint p, int first, int last) {
  const CEQ* chain = Chain();
  // The first hit in index order wins, so the lower index wins where markers overlap. A miss
  // clears hot_ but keeps selected_.
  for (int i = first; i <= last; ++i) {
    if (chain->GetAt(i).GetMarkerRect().Contains(p)) {
      Select(i);
      return true;
    }
  }
  hot_ = false;
  return false;
}

void CFStatic::Select(int element) {
  selected_ = &Chain()->GetAt(element);
  selectedIndex_ = element;
  hover_ = Part::kMarker;
  hot_ = true;
  // Clearing the highlight makes the fill and label follow the newly selected filter.
  highlight_ = -1;
  update();
}

void CFStatic::DragStep(PlotPoint p, Part part) {
  // A marker drag uses the offset taken at the press. A handle drag passes which side of the
  // bandwidth moves.
  const bool changed =
      part == Part::kMarker
          ? selected_->BandDragStep(p, dragOffset_)
          : selected_->BandwidthDragStep(
                p, part == Part::kLeft ? CFilter::Handle::kLeft : CFilter::Handle::kRight);
  if (changed) {
    AfterChange();
  }
}

void CFStatic::AfterChange() {
  pending_ = true;
  highlight_ = -1;
  RebuildCurrentCurve();
  update();
  // Only the first change starts the timer. The owner then hears at most one notice per kNotifyMs,
  // however many moves occur.
  if (!notifyTimer_.isActive()) {
    notifyTimer_.start();
  }
}

void CFStatic::mousePressEvent(QMouseEvent* event) {
  // A drag starts only on a hot part of a selected filter, which a preceding mouse move has set
  // up.
  if (event->button() != Qt::LeftButton || !Editing() || !hot_ || selected_ == nullptr) {
    return;
  }
  const QPoint at = event->position().toPoint();
  if (hover_ == Part::kMarker) {
    drag_ = Part::kMarker;
    // The offset between pointer and marker is taken at the press, so the marker keeps its place
    // relative to the pointer.
    dragOffset_ = selected_->DragOffsetFor({at.x(), at.y()});
  } else if (selected_->GetType() == filter_type::kParametric &&
             (hover_ == Part::kLeft || hover_ == Part::kRight)) {
    drag_ = hover_;
  }
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Editing()) {
    return;
  }
  drag_ = Part::kNone;
  // The owner hears the drag's last value now, with the drag's end, not a timer period later:
  // the drag and what the owner does with it (linked channels) make one edit.
  Notify();
  // In the crossover mode the hover stays when the pointer is still on the marker, so a new press
  // needs no move first. In the crossover overview hot_ is kept as well.
  if (mode_ == kCrossover) {
    const QPoint at = event->position().toPoint();
    const bool onMarker =
        selected_ != nullptr && selected_->GetMarkerRect().Contains({at.x(), at.y()});
    hover_ = onMarker ? Part::kMarker : Part::kNone;
    hot_ = onMarker;
  } else {
    hover_ = Part::kNone;
    if (mode_ != kCrossoverOverview) {
      hot_ = false;
    }
  }
  UpdateCursor();
}

void CFStatic::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Losing the focus, being hidden or the window losing activation all end the drag, since the
  // release may never arrive here.
  EndDrag();
}

void CFStatic::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  EndDrag();
}

void CFStatic::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    EndDrag();
  }
}

// Neither selected_ nor pending_ is cleared, so a change not yet sent still goes out at the
// timer's next tick.
void CFStatic::EndDrag() {
  drag_ = Part::kNone;
  hover_ = Part::kNone;
  hot_ = false;
  UpdateCursor();
}

void CFStatic::UpdateCursor() {
  setCursor(hot_ ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void CFStatic::Notify() {
  // A pending change goes to the owner as the selected element's index. Without an owner it is
  // dropped.
  if (pending_ && owner_ != nullptr) {
    pending_ = false;
    emit filterDragged(selectedIndex_);
  } else if (owner_ == nullptr) {
    pending_ = false;
  }
  // The timer keeps ticking while a drag is held, even with nothing pending. For example, a 350 ms
  // drag with a move every 10 ms gives three notices plus the one sent on release.
  if (!pending_ && drag_ == Part::kNone) {
    notifyTimer_.stop();
  }
}

}  // namespace korvex
