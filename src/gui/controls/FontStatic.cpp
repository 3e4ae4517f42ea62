/*
 * Paints a label from stored text, face, height, colours and style flags. Every setter stores its
 * part and calls update(), and paintEvent rebuilds the font through LabelFont on each paint. A
 * left-button release inside the widget emits clicked().
 */
#include "controls/FontStatic.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/WinFont.h"

namespace korvex {

FontStatic::FontStatic(QWidget* parent) : QWidget(parent) {}

void FontStatic::SetFontStatic(const QString& text, int height, const QColor& color,
                               unsigned flags) {
  text_ = text;
  height_ = height;
  textColor_ = color;
  bold_ = (flags & kBold) != 0;
  italic_ = (flags & kItalic) != 0;
  underline_ = (flags & kUnderline) != 0;
  strikeOut_ = (flags & kStrikeOut) != 0;
  smooth_ = (flags & kSmooth) != 0;
  // Flags with none of kCenter, kRight or kLeft leave the previous alignment unchanged.
  if (flags & kCenter) {
    alignment_ = Qt::AlignHCenter;
  } else if (flags & kRight) {
    alignment_ = Qt::AlignRight;
  } else if (flags & kLeft) {
    alignment_ = Qt::AlignLeft;
  }
  update();
}

void FontStatic::SetTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void FontStatic::SetText(const QString& text) {
  text_ = text;
  update();
}

void FontStatic::SetBackground(const QColor& color) {
  background_ = color;
  fillBackground_ = true;
  update();
}

void FontStatic::SetFaceName(const QString& face) {
  face_ = face;
  update();
}

QFont FontStatic::LabelFont() const {
  // Weight 900 for bold and 400 otherwise is handed to WinFont with the face and height.
  QFont font = WinFont(face_, height_, bold_ ? 900 : 400);
  font.setItalic(italic_);
  font.setUnderline(underline_);
  font.setStrikeOut(strikeOut_);
  font.setStyleStrategy(smooth_ ? QFont::PreferAntialias : QFont::PreferDefault);
  return font;
}

void FontStatic::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The background is filled only after SetBackground has been called once.
  if (fillBackground_) {
    painter.fillRect(rect(), background_);
  }
  painter.setFont(LabelFont());
  painter.setPen(textColor_);
  // AlignTop with word wrap starts the text at the top and breaks long text onto further lines
  // below.
  painter.drawText(rect(), static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextWordWrap, text_);
}

void FontStatic::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the label and released outside it does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace korvex
