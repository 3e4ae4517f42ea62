#include "filters/CFStatic.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "controls/WinFont.h"
#include "filters/PlotMap.h"
#include "model/Audio_Data.h"

namespace korvex {

namespace {

constexpr std::array<double, CFStatic::kGridLines> kGridFrequencies{
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

struct AxisLabel {
  const char* text;
  double frequency;
};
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
}

void CFStatic::Attach(CAudio_Data* data) {
  data_ = data;
  Setup();
}

void CFStatic::Setup() {
  if (data_ != nullptr) {
    const QRect plot = PlotRect();
    data_->SetPlotRect(
        {plot.left(), plot.top(), plot.left() + plot.width(), plot.top() + plot.height()});
  }
  Redraw();
}

namespace {

template <typename Channel>
void AddCurve(const Channel& channel, std::vector<GraphCurve>& curves) {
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
  if (data_ == nullptr) {
    Rebuild();
    update();
    return;
  }
  std::vector<GraphCurve> curves;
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
    lines[i] = XOf(kGridFrequencies[i], w) + kPlotLeft;
  }
  return lines;
}

int CFStatic::GridRow(int i) const {
  const QRect plot = PlotRect();
  return plot.top() + static_cast<int>(plot.height() / 12.0 * i);
}

QPainterPath CFStatic::CurvePath(const std::vector<QPointF>& points) {
  QPainterPath path;
  if (points.empty()) {
    return path;
  }
  path.moveTo(points.front());
  size_t i = 1;
  for (; i + 2 < points.size(); i += 3) {
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
  }
  for (; i < points.size(); ++i) {
    path.lineTo(points[i]);
  }
  return path;
}

void CFStatic::resizeEvent(QResizeEvent* /*event*/) {
  if (cache_.size() != size()) {
    Setup();
  }
}

void CFStatic::paintEvent(QPaintEvent* /*event*/) {
  // A widget resized while hidden gets its resize event only when shown.
  if (cache_.size() != size()) {
    Setup();
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, cache_);
}

void CFStatic::Rebuild() {
  if (size().isEmpty()) {
    cache_ = QPixmap();
    return;
  }
  if (background_.size() != size()) {
    background_ = QPixmap(size());
    QPainter painter(&background_);
    DrawAxisFrame(painter);
    DrawPlot(painter);
  }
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
    painter.drawText(6, top + ascent, QString::fromLatin1(text));
  }
  // Frequency labels are centred under their grid position and kept inside the frame.
  const int w = plot.width();
  for (const AxisLabel& label : kFrequencyLabels) {
    const QString text = QString::fromLatin1(label.text);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    int x = XOf(label.frequency, w) + kPlotLeft - textWidth / 2;
    x = std::clamp(x, 2, width() - textWidth - 2);
    painter.drawText(x, plot.bottom() + 2 + ascent, text);
  }
}

void CFStatic::DrawPlot(QPainter& painter) const {
  const QRect plot = PlotRect();
  painter.fillRect(plot, Qt::black);
  painter.setPen(Qt::white);
  painter.drawRect(plot);

  // The overview picture: the product name, faint, behind the grid.
  QFont logo = WinFont(QStringLiteral("Arial"), 40, 700);
  painter.setFont(logo);
  painter.setPen(QColor(40, 48, 64));
  painter.drawText(QPoint(220, 60 + painter.fontMetrics().ascent()), QStringLiteral("KorvexLink"));

  painter.setPen(kGridColor);
  const std::array<int, kGridLines> lines = GridLines();
  for (size_t i = 1; i < lines.size(); ++i) {
    painter.drawLine(lines[i], plot.top(), lines[i], plot.bottom());
  }
  for (int i = 1; i <= 12; ++i) {
    const int y = GridRow(i);
    painter.drawLine(plot.left(), y, plot.right(), y);
  }
}

void CFStatic::DrawCurves(QPainter& painter) const {
  painter.save();
  painter.setClipRect(PlotRect());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  for (const GraphCurve& curve : curves_) {
    painter.setPen(QPen(curve.color, 2));
    painter.drawPath(CurvePath(curve.points));
  }
  painter.restore();
}

}  // namespace korvex
