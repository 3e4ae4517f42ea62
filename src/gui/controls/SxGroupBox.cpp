/*
 * Draws a frame widget with a caption set into its top line. The constructor takes the palette's
 * dark and light colours as the plain frame colours, each setter stores a value and repaints, and
 * paintEvent draws an etched frame through the caption's vertical centre. The caption rectangle is
 * clipped out before the frame is drawn, so the line breaks around the text. A disabled widget
 * paints with the plain colours, whatever SetFrameColor chose.
 */
#include "controls/SxGroupBox.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/WinFont.h"

namespace korvex {

SxGroupBox::SxGroupBox(const QString& text, QWidget* parent)
    : QWidget(parent),
      plainFrame_(palette().color(QPalette::Dark)),
      plainHighlight_(palette().color(QPalette::Light)),
      frameColor_(plainFrame_),
      highlightColor_(plainHighlight_),
      text_(text) {
  captionFont_ = QFont(FreeFaceFor(QStringLiteral("Arial")));
  captionFont_.setPixelSize(13);  // 10 points on a 96 dpi desktop
  captionFont_.setWeight(QFont::Bold);
}

void SxGroupBox::SetFrameColor(const QColor& color, bool redraw) {
  // Only the RGB bits are tested, so black with any alpha, such as QColor(0, 0, 0, 128), also
  // restores the plain colours.
  const bool restore = !color.isValid() || (color.rgb() & 0xFFFFFFu) == 0;
  frameColor_ = restore ? plainFrame_ : color;
  highlightColor_ = restore ? plainHighlight_ : color;
  if (redraw) {
    update();
  }
}

void SxGroupBox::SetText(const QString& text, bool redraw) {
  text_ = text;
  if (redraw) {
    update();
  }
}

void SxGroupBox::SetTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void SxGroupBox::SetFont(const QFont& font) {
  captionFont_ = font;
  update();
}

void SxGroupBox::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void SxGroupBox::SetMargins(int horizontal, int vertical) {
  marginX_ = horizontal;
  marginY_ = vertical;
  update();
}

QRect SxGroupBox::CaptionRect() const {
  const QFontMetrics metrics(captionFont_);
  // One space on each side keeps a gap between the text and the frame line, and paintEvent draws
  // the same padded string so the widths match. Empty text gives width 0, so the frame line runs
  // unbroken.
  const QString caption = QLatin1Char(' ') + text_ + QLatin1Char(' ');
  const int width = text_.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
  int x = marginX_;
  // AlignRight is tested before AlignHCenter; with neither flag, x stays at marginX_. Example:
  // width 200, margin 8, caption 60 gives x 132 for right and x 70 for centred.
  if (alignment_ & Qt::AlignRight) {
    x = rect().width() - marginX_ - width;
  } else if (alignment_ & Qt::AlignHCenter) {
    x = (rect().width() - width) / 2;
  }
  return {x, marginY_, width, metrics.height()};
}

void SxGroupBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect caption = CaptionRect();
  const int top = caption.center().y();
  // A stroked rectangle covers its size plus the pen width, so shrinking by 2 leaves room for the
  // highlight copy shifted one pixel right and down.
  const QRect frame(0, top, width() - 2, height() - top - 2);
  const QColor dark = isEnabled() ? frameColor_ : plainFrame_;
  const QColor light = isEnabled() ? highlightColor_ : plainHighlight_;

  // Etched look: the highlight frame one pixel below and right of the frame line.
  painter.save();
  painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
  painter.setPen(light);
  painter.drawRect(frame.translated(1, 1));
  painter.setPen(dark);
  painter.drawRect(frame);
  painter.restore();

  if (!text_.isEmpty()) {
    painter.setFont(captionFont_);
    painter.setPen(textColor_);
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine,
                     QLatin1Char(' ') + text_ + QLatin1Char(' '));
  }
}

}  // namespace korvex
