/*
 * Paints a push button by hand: each paint draws an antialiased rounded black outline, then the
 * face inset by kEdgeSize, then centred text. In flat mode the face is one fill in the on colour
 * or kOffFace. In gradient mode it is filled row by row from GradientColor, gets coloured edge
 * strips while hovered or focused, and gets a style focus rectangle when focused but not hovered.
 * Setters repaint only when their value changes, except SetFaceMode, which always repaints.
 */
#include "controls/XPStyleButton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <array>

#include "controls/WinFont.h"

namespace korvex {

namespace {

constexpr int kEdgeSize = 2;
constexpr int kGradientSteps = 64;
constexpr QColor kGreyedText{160, 160, 160};

struct EdgeSet {
  std::array<QColor, 4> colors;  // left, right, top, bottom
};
// Strip thickness in pixels, in EdgeSet order: left and right 3, top and bottom 2.
constexpr std::array<int, 4> kEdgeWidths{3, 3, 2, 2};
const EdgeSet kHoverEdges{
    {QColor(250, 196, 88), QColor(251, 202, 106), QColor(252, 210, 121), QColor(229, 151, 0)}};
const EdgeSet kFocusEdges{
    {QColor(153, 198, 252), QColor(162, 189, 252), QColor(162, 201, 255), QColor(162, 201, 255)}};

}  // namespace

XPStyleButton::XPStyleButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFont(WinFont(QStringLiteral("Microsoft Verdana"), 14, 900));
  setAttribute(Qt::WA_Hover);
}

void XPStyleButton::SetOnOff(bool on) {
  if (on_ != on) {
    on_ = on;
    update();
  }
}

void XPStyleButton::SetTextColor(const QColor& color) {
  if (textColor_ != color) {
    textColor_ = color;
    update();
  }
}

void XPStyleButton::SetOnColor(const QColor& color) {
  if (onColor_ != color) {
    onColor_ = color;
    update();
  }
}

void XPStyleButton::SetFaceMode(FaceMode mode) {
  mode_ = mode;
  textColor_ = Qt::white;
  update();
}

void XPStyleButton::SetPressed(bool pressed) {
  if (pressed_ != pressed) {
    pressed_ = pressed;
    update();
  }
}

QColor XPStyleButton::GradientColor(int y, int height, bool hovered, bool pressedLook) {
  // Row y is scaled onto 0..63, and the channels drop by a quarter, a third or a fifth of that
  // value. Example: height 20, y 19 gives i = 59, so p = 241, q = 236 and r = 244, and a plain row
  // is (236, 236, 244). Height 0 gives white.
  const int i = height > 0 ? y * (kGradientSteps - 1) / height : 0;
  const int p = 255 - i / 4;
  const int q = 255 - i / 3;
  const int r = 255 - i / 5;
  if (hovered) {
    return pressedLook ? QColor(p, p, q) : QColor(p, p, r);
  }
  return pressedLook ? QColor(q, q, p) : QColor(q, q, r);
}

bool XPStyleButton::Selected() const {
  return isDown() || pressed_;
}

bool XPStyleButton::PressedLook() const {
  // Focus, or being the default button, also gives the pressed gradient.
  return Selected() || hasFocus() || isDefault();
}

void XPStyleButton::PaintGradient(QPainter& painter, const QRect& face) const {
  const bool pressedLook = PressedLook();
  for (int y = 0; y < face.height(); ++y) {
    painter.fillRect(face.left(), face.top() + y, face.width(), 1,
                     GradientColor(y, face.height(), hovered_, pressedLook));
  }
}

void XPStyleButton::PaintEdges(QPainter& painter, const QRect& face) const {
  // When the button is both focused and hovered, the hover edges are used.
  const EdgeSet& set = (hasFocus() && !hovered_) ? kFocusEdges : kHoverEdges;
  const int w = face.width();
  const int h = face.height();
  // The top and bottom strips are drawn after the sides and span the full width, so they cover the
  // corners.
  painter.fillRect(face.left(), face.top(), kEdgeWidths[0], h, set.colors[0]);
  // right() is the last pixel column, so a face from x 2 to 81 puts the 3-pixel strip at 79..81.
  painter.fillRect(face.right() - kEdgeWidths[1] + 1, face.top(), kEdgeWidths[1], h, set.colors[1]);
  painter.fillRect(face.left(), face.top(), w, kEdgeWidths[2], set.colors[2]);
  painter.fillRect(face.left(), face.bottom() - kEdgeWidths[3] + 1, w, kEdgeWidths[3],
                   set.colors[3]);
}

void XPStyleButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset puts the one-pixel line on pixel centres inside the widget; antialiasing
  // is then turned off so the fills stay crisp.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
  painter.setRenderHint(QPainter::Antialiasing, false);

  const QRect face = rect().adjusted(kEdgeSize, kEdgeSize, -kEdgeSize, -kEdgeSize);
  if (mode_ == FaceMode::Flat) {
    painter.fillRect(face, on_ ? onColor_ : kOffFace);
  } else {
    PaintGradient(painter, face);
    if (hovered_ || hasFocus()) {
      PaintEdges(painter, face);
    }
    if (hasFocus() && !hovered_) {
      QStyleOptionFocusRect option;
      option.initFrom(this);
      option.rect = face.adjusted(3, 2, -3, -2);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
  }

  // While Selected, the text shifts one pixel right and down.
  const QRect textRect = Selected() ? face.translated(1, 1) : face;
  painter.setFont(font());
  painter.setPen(isEnabled() ? textColor_ : kGreyedText);
  painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void XPStyleButton::enterEvent(QEnterEvent* event) {
  // hovered_ drives both the gradient colours and the choice of edges, so each change repaints.
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void XPStyleButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

}  // namespace korvex
