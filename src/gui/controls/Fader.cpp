/*
 * Wraps a vertical QSlider so that only moves the user makes reach the owner. SetCodeRange and
 * SetCode raise setting_ around their QSlider calls, and the valueChanged lambda forwards to
 * codeChanged only while it is clear. actionTriggered lets PaceArrowStep cancel an arrow step
 * before the slider applies it.
 */
#include "controls/Fader.h"

#include <algorithm>
#include <utility>

namespace korvex {

namespace {

constexpr int kPageFraction = 10;
constexpr int kWidth = 22;
constexpr int kHeight = 120;

}  // namespace

Fader::Fader(QWidget* parent) : QSlider(Qt::Vertical, parent) {
  setFocusPolicy(Qt::WheelFocus);
  connect(this, &QAbstractSlider::actionTriggered, this, &Fader::PaceArrowStep);
  connect(this, &QAbstractSlider::valueChanged, this, [this](int code) {
    if (!setting_) {
      emit codeChanged(code);
    }
  });
}

void Fader::SetCodeRange(int maximum) {
  // setRange can clamp the value and emit valueChanged, so the flag must be up here too.
  // std::exchange keeps the previous flag so a nested call restores it rather than clearing it.
  const bool was = std::exchange(setting_, true);
  setRange(0, maximum);
  // Maximum 127 gives a page step of 12; maximum 5 gives 0, raised to 1.
  setPageStep(std::max(1, maximum / kPageFraction));
  setting_ = was;
}

void Fader::SetCode(int code) {
  const bool was = std::exchange(setting_, true);
  setValue(code);
  setting_ = was;
}

QSize Fader::sizeHint() const {
  return {kWidth, kHeight};
}

void Fader::PaceArrowStep(int action) {
  if (action != SliderSingleStepAdd && action != SliderSingleStepSub) {
    return;
  }
  // The timer is invalid before the first arrow step, so that step is always taken.
  if (lastArrowStep_.isValid() && lastArrowStep_.elapsed() < kArrowPaceMs) {
    setSliderPosition(value());  // drop this step: the previous one was too recent
    return;
  }
  lastArrowStep_.start();
}

}  // namespace korvex
