/*
 * Steps a code held in value_ and mirrors it into an optional NumEdit buddy. A press picks an
 * arrow by half, steps once and starts two timers. repeatTimer_ fires first after kRepeatDelayMs
 * and then every kRepeatMs, stepping each time. notifyTimer_ emits valueChanged every kNotifyMs
 * only if a step changed the value. Release, on mouse-up or hide, stops both timers and emits any
 * notice still pending.
 */
#include "controls/NumSpin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <array>

#include "controls/NumEdit.h"

namespace korvex {

NumSpin::NumSpin(QWidget* parent) : QWidget(parent) {
  notifyTimer_.setInterval(kNotifyMs);
  connect(&notifyTimer_, &QTimer::timeout, this, &NumSpin::NotifyPending);
  connect(&repeatTimer_, &QTimer::timeout, this, [this] {
    // The first timeout comes after 500 ms; from then on the interval is 100 ms.
    repeatTimer_.setInterval(kRepeatMs);
    Step(heldDelta_);
  });
}

void NumSpin::SetBuddy(NumEdit* buddy) {
  if (buddy_ == nullptr) {
    // Later calls are ignored while a buddy is already set.
    buddy_ = buddy;
  }
}

void NumSpin::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  if (buddy_ != nullptr) {
    buddy_->SetRange(minimum, maximum);
  }
}

int NumSpin::GetValue() {
  if (buddy_ != nullptr) {
    value_ = buddy_->GetValue();
  }
  return value_;
}

void NumSpin::SetValue(int code) {
  if (code < minimum_ || code > maximum_) {
    return;
  }
  value_ = code;
  if (buddy_ != nullptr) {
    buddy_->SetValue(code);
  }
}

void NumSpin::Step(int delta) {
  // Pending typing is converted first, so the step starts from the typed code: typed 250 with
  // value_ 200 steps to 251.
  const int base = buddy_ != nullptr && buddy_->IsPending() ? buddy_->GetValue() : value_;
  const int next = std::clamp(base + delta, minimum_, maximum_);
  if (next != value_) {
    value_ = next;
    notifyPending_ = true;
  }
  if (buddy_ != nullptr) {
    // The buddy is set even when the value did not change, so typed text is replaced by the
    // clamped code.
    buddy_->SetValue(value_);
  }
  // With no arrow held, as for a direct call, valueChanged is emitted at once, even when the value
  // did not change.
  if (heldDelta_ == 0) {
    notifyPending_ = false;
    emit valueChanged(value_);
  }
}

void NumSpin::NotifyPending() {
  if (notifyPending_) {
    notifyPending_ = false;
    emit valueChanged(value_);
  }
}

void NumSpin::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  // The upper half steps up and the lower half steps down.
  heldDelta_ = event->position().y() < height() / 2.0 ? 1 : -1;
  notifyTimer_.start();
  Step(heldDelta_);
  repeatTimer_.start(kRepeatDelayMs);
  update();
}

void NumSpin::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Release();
  }
}

void NumSpin::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Without this, hiding the widget while an arrow is held would leave both timers running.
  Release();
}

void NumSpin::Release() {
  if (heldDelta_ == 0) {
    return;
  }
  heldDelta_ = 0;
  notifyTimer_.stop();
  repeatTimer_.stop();
  NotifyPending();
  update();
}

void NumSpin::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int half = height() / 2;
  const std::array<QRect, 2> halves{QRect(0, 0, width(), half),
                                    QRect(0, half, width(), height() - half)};
  for (int i = 0; i < 2; ++i) {
    QStyleOption option;
    option.initFrom(this);
    option.rect = halves[static_cast<std::size_t>(i)];
    // The half whose arrow is held is drawn sunken, and the other half is drawn raised.
    const bool pressed = heldDelta_ == (i == 0 ? 1 : -1);
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &option, &painter, this);
  }
}

}  // namespace korvex
