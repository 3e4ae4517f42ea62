/*
 * Draws a progress bar as a row or column of solid colour bands stepping from start_ to end_.
 * BandCount gives one band per unit of the largest colour-component difference. FilledLength
 * scales the position to pixels, and PaintedLength rounds that down to a whole band boundary.
 * paintEvent therefore fills only complete bands and then draws the percentage text over them when
 * it is enabled.
 */
#include "controls/GradientProgressCtrl.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace korvex {

GradientProgressCtrl::GradientProgressCtrl(QWidget* parent) : QWidget(parent) {
  // paintEvent covers the whole rectangle with the background before drawing bands, so Qt need not
  // erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientProgressCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  position_ = lower;
  update();
}

void GradientProgressCtrl::SetPos(int position) {
  // Setting the same position again causes no repaint.
  if (position_ != position) {
    position_ = position;
    update();
  }
}

void GradientProgressCtrl::SetStep(int step) {
  step_ = step;
}

void GradientProgressCtrl::StepIt() {
  SetPos(position_ + step_);
}

void GradientProgressCtrl::SetStartColor(const QColor& color) {
  start_ = color;
  update();
}

void GradientProgressCtrl::SetEndColor(const QColor& color) {
  end_ = color;
  update();
}

void GradientProgressCtrl::SetTextColor(const QColor& color) {
  text_ = color;
  update();
}

void GradientProgressCtrl::SetShowPercent(bool show) {
  showPercent_ = show;
  update();
}

void GradientProgressCtrl::SetVertical(bool vertical) {
  vertical_ = vertical;
  update();
}

QColor GradientProgressCtrl::BackgroundColor() const {
  return palette().color(QPalette::Button);
}

int GradientProgressCtrl::BandCount() const {
  const int n =
      std::max({std::abs(end_.red() - start_.red()), std::abs(end_.green() - start_.green()),
                std::abs(end_.blue() - start_.blue())});
  // Equal start and end colours give 0, raised to 1, so the divisions in BandColor and the band
  // loops never divide by zero.
  return std::max(1, n);
}

QColor GradientProgressCtrl::BandColor(int band) const {
  const int n = BandCount();
  // Start (255,0,0) and end (0,0,255) give n = 255, so band 51 is (255-51, 0, 51) = (204, 0, 51).
  return {start_.red() + band * (end_.red() - start_.red()) / n,
          start_.green() + band * (end_.green() - start_.green()) / n,
          start_.blue() + band * (end_.blue() - start_.blue()) / n};
}

bool GradientProgressCtrl::ShowsNothing() const {
  // A position at the lower bound, or above the upper bound, draws background only.
  return position_ <= lower_ || position_ > upper_;
}

int GradientProgressCtrl::FilledLength(int length) const {
  // The bar is scaled to the upper bound; a range ending at or below zero would divide by zero
  // or invert, so it is scaled to the span of the range instead.
  if (upper_ <= 0) {
    // Lower -100, upper 0, position -50, length 200: 50 * 200 / 100 = 100 pixels. The product is
    // taken in long long so a large position times a long bar cannot overflow int.
    return static_cast<int>(static_cast<long long>(position_ - lower_) * length /
                            (upper_ - lower_));
  }
  // Lower 50, upper 100, position 75, length 200: 75 * 200 / 100 = 150, since the scale runs from
  // zero rather than from the lower bound.
  return static_cast<int>(static_cast<long long>(position_) * length / upper_);
}

int GradientProgressCtrl::PaintedLength(int length) const {
  if (ShowsNothing()) {
    return 0;
  }
  const int n = BandCount();
  const int filled = FilledLength(length);
  int painted = 0;
  for (int band = 0; band < n; ++band) {
    // Length 200 and 4 bands give band ends at 50, 100, 150 and 200. A filled length of 130 stops
    // at 150, so 100 pixels are painted.
    const int bandEnd = (band + 1) * length / n;
    if (bandEnd > filled) {
      break;
    }
    painted = bandEnd;
  }
  return painted;
}

QString GradientProgressCtrl::PercentText() const {
  if (upper_ == lower_) {
    return {};
  }
  const double percent = (position_ - lower_) * 100.0 / (upper_ - lower_);
  // The width 3 pads the number, so 50 becomes " 50 %".
  return QString::asprintf("%3.0f %%", percent);
}

void GradientProgressCtrl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor background = BackgroundColor();
  painter.fillRect(rect(), background);
  if (ShowsNothing()) {
    return;
  }
  const int length = vertical_ ? height() : width();
  const int n = BandCount();
  const int painted = PaintedLength(length);
  for (int band = 0; band < n; ++band) {
    // Band edges use the same formula as PaintedLength, so this loop stops at exactly the painted
    // boundary.
    const int from = band * length / n;
    const int to = (band + 1) * length / n;
    if (to > painted) {
      break;
    }
    const QRect area =
        vertical_ ? QRect(0, from, width(), to - from) : QRect(from, 0, to - from, height());
    painter.fillRect(area, BandColor(band));
  }
  if (showPercent_) {
    painter.setPen(text_);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, PercentText());
  }
}

}  // namespace korvex
