/*
 * Paints a horizontal header by hand. paintSection fills each section with a vertical grey
 * gradient, draws a darker divider on its right edge, and draws the caption aligned by the
 * section's stored code; paintEvent fills the strip right of the last section the same way. Codes
 * are kept per section and clamped to 0..2, and any section never set reads as 0.
 */
#include "dataview/HeaderCtrlCl.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvex {

Qt::Alignment ColumnAlignment(int code) {
  switch (code) {
    case 1:
      return Qt::AlignHCenter;
    case 2:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(false);
  setHighlightSections(false);
}

void CHeaderCtrlCl::SetAlignmentCode(int section, int code) {
  // For example, 5 is stored as 2 and -1 as 0.
  alignmentCodes_[section] = std::clamp(code, 0, 2);
  viewport()->update();
}

int CHeaderCtrlCl::AlignmentCode(int section) const {
  const auto it = alignmentCodes_.find(section);
  return it == alignmentCodes_.end() ? 0 : it->second;
}

void CHeaderCtrlCl::SetTextColor(const QColor& color) {
  textColor_ = color;
  viewport()->update();
}

void CHeaderCtrlCl::SetHeightFactor(double factor) {
  // A factor of zero or below falls back to 1.0; updateGeometry makes layouts ask for the new
  // sizeHint.
  heightFactor_ = factor > 0.0 ? factor : 1.0;
  updateGeometry();
}

QColor CHeaderCtrlCl::GradientColor(int y) {
  // Each channel rises by kGradientStep per row, capped at 255: row 10 gives (200, 199, 199), and
  // from row 38 every channel is 255. Negative rows count as 0.
  const int step = kGradientStep * std::max(0, y);
  return {std::min(255, kGradientTop.red() + step), std::min(255, kGradientTop.green() + step),
          std::min(255, kGradientTop.blue() + step)};
}

QSize CHeaderCtrlCl::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  // The result is rounded: a standard height of 24 with factor 1.25 gives 30.
  size.setHeight(static_cast<int>(std::lround(size.height() * heightFactor_)));
  return size;
}

void CHeaderCtrlCl::FillGradient(QPainter& painter, const QRect& rect) {
  // One colour per pixel row, counted from the top of the header.
  QLinearGradient gradient(0, 0, 0, rect.bottom() + 1);
  gradient.setColorAt(0.0, GradientColor(0));
  gradient.setColorAt(1.0, GradientColor(rect.bottom() + 1));
  painter.fillRect(rect, gradient);
}

void CHeaderCtrlCl::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  // end is where the last section stops after horizontal scrolling; the viewport past that point
  // gets the gradient too.
  const int end = length() - offset();
  if (end < viewport()->width()) {
    QPainter painter(viewport());
    FillGradient(painter, QRect(end, 0, viewport()->width() - end, viewport()->height()));
  }
}

void CHeaderCtrlCl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) {
    return;
  }
  painter->save();
  FillGradient(*painter, rect);
  // darker(130) divides the brightness by 1.3.
  painter->setPen(GradientColor(0).darker(130));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->setPen(textColor_);
  const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
  const QString caption =
      model() != nullptr ? model()->headerData(logicalIndex, orientation()).toString() : QString();
  painter->drawText(textRect,
                    static_cast<int>(ColumnAlignment(AlignmentCode(logicalIndex)) |
                                     Qt::AlignVCenter | Qt::TextSingleLine),
                    caption);
  painter->restore();
}

}  // namespace korvex
