#include "controls/SLamp.h"

#include <QPainter>
#include <algorithm>

namespace korvex {

namespace {

constexpr int kGreenSegments = 7;
constexpr int kYellow = 7;
constexpr int kRed = 8;

struct LevelLook {
  int green;
  bool yellow;
};

// Meter codes: 0..7 light that many green segments, 8 all seven, 9 adds the yellow one;
// 16..22 light (code - 16) green segments with the yellow one, everything else shows all eight.
LevelLook LookOf(int code) {
  if (code >= 0 && code <= 7) {
    return {code, false};
  }
  if (code == 8) {
    return {kGreenSegments, false};
  }
  if (code >= 16 && code <= 22) {
    return {code - 16, true};
  }
  return {kGreenSegments, true};
}

}  // namespace

SLamp::SLamp(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SLamp::SetLevel(int code) {
  const LevelLook look = LookOf(code);
  std::array<bool, kSegments> lit = lit_;
  for (int i = 0; i < kGreenSegments; ++i) {
    lit[static_cast<size_t>(i)] = i < look.green;
  }
  lit[kYellow] = look.yellow;
  if (lit != lit_) {
    lit_ = lit;
    update();
  }
}

void SLamp::SetOverload(bool on) {
  if (lit_[kRed] != on) {
    lit_[kRed] = on;
    update();
  }
}

void SLamp::ClearLevel() {
  std::fill(lit_.begin(), lit_.begin() + kRed, false);
  update();
}

bool SLamp::Segment(int index) const {
  return index >= 0 && index < kSegments && lit_[static_cast<size_t>(index)];
}

int SLamp::LitCount() const {
  return static_cast<int>(std::count(lit_.begin(), lit_.end(), true));
}

QRect SLamp::SegmentRect(int index) const {
  const int segmentWidth = width() / 10;
  // One pixel stays dark at the left, top and right of each segment.
  return {index * segmentWidth + 1, 1, std::max(0, segmentWidth - 2), std::max(0, height() - 1)};
}

QColor SLamp::SegmentColor(int index) {
  if (index == kRed) {
    return {255, 0, 0};
  }
  return index == kYellow ? QColor(255, 255, 0) : QColor(0, 255, 0);
}

void SLamp::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  for (int i = 0; i < kSegments; ++i) {
    if (lit_[static_cast<size_t>(i)]) {
      painter.fillRect(SegmentRect(i), SegmentColor(i));
    }
  }
}

}  // namespace korvex
