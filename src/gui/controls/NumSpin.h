// The up-down arrows beside a NumEdit. A click on an arrow steps the partner's code by one; held
// down, the arrow repeats, and the owner hears about the changes at most every 400 ms and once
// more on release.
//
// Use in a page:
//   auto* spin = new NumSpin(this);
//   spin->SetBuddy(field);           // the NumEdit it steps
//   spin->SetRange(20, 20000);       // also the field's range
//   spin->SetValue(filter.GetFrequency());
//   connect(spin, &NumSpin::valueChanged, this, ...);   // and the field's own valueChanged
#pragma once

#include <QTimer>
#include <QWidget>

namespace korvex {

class NumEdit;

class NumSpin : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNotifyMs = 400;
  static constexpr int kRepeatDelayMs = 500;
  static constexpr int kRepeatMs = 100;

  explicit NumSpin(QWidget* parent = nullptr);

  // Sets the partner only when none is set yet.
  void SetBuddy(NumEdit* buddy);
  [[nodiscard]] NumEdit* Buddy() const { return buddy_; }
  // Also the partner's range.
  void SetRange(int minimum, int maximum);
  // The partner's value (converting pending typing), stored and returned.
  int GetValue();
  // Ignored outside the range; stores and sets the partner.
  void SetValue(int code);
  [[nodiscard]] int Minimum() const { return minimum_; }
  [[nodiscard]] int Maximum() const { return maximum_; }

  // One arrow step (+1 up, -1 down), as a click on an arrow does.
  void Step(int delta);

  [[nodiscard]] QSize sizeHint() const override { return {16, 22}; }

 signals:
  void valueChanged(int code);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Release();
  void NotifyPending();

  NumEdit* buddy_ = nullptr;
  int minimum_ = 0;
  int maximum_ = 0;
  int value_ = 0;
  int heldDelta_ = 0;  // the arrow held down: +1, -1, or 0
  bool notifyPending_ = false;
  QTimer notifyTimer_;
  QTimer repeatTimer_;
};

}  // namespace korvex
