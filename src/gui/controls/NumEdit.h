// A one-line field that holds an integer code and shows it as text in one of the display modes
// of NumEditScale (decibels, milliseconds, metres, Q...). Typing accepts only digits, "-" and
// "." (also when pasting); the typed text is converted to the nearest code, clamped into the
// range, when the field loses the focus or Enter is pressed. The mouse wheel steps the code by
// one per notch.
//
// Use in a page:
//   auto* gain = new NumEdit(this);
//   gain->SetMode(num_mode::kOffset); gain->SetStep(0.1); gain->SetOffset(40);
//   gain->SetRange(0, 550); gain->SetValue(record.GetGain());
//   connect(gain, &NumEdit::valueChanged, this, [&](int code) { record.SetGain(code); });
// `valueChanged` follows every commit and every wheel notch (also one that changed nothing at an
// end of the range), never SetValue; compare with the stored value to skip a repeat.
#pragma once

#include <QLineEdit>

#include "base/NumEditScale.h"

namespace korvex {

class NumEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 9;
  static constexpr int kWheelNotch = 120;

  explicit NumEdit(QWidget* parent = nullptr);

  // Stores the range and sets the value to the minimum without redisplaying.
  void SetRange(int minimum, int maximum);
  void SetStep(double step);
  void SetOffset(double offset);
  // Stores the mode and redisplays; mode 50 (temperature) is read-only.
  void SetMode(int mode);
  // Ignored outside the range; otherwise stores and redisplays.
  void SetValue(int code);
  // With typing pending: the typed value when it lies within the limits (else the old code),
  // pending cleared, nothing redisplayed or notified.
  int GetValue();
  void SetTemperature(int celsius);
  [[nodiscard]] bool IsPending() const { return pending_; }
  [[nodiscard]] int Minimum() const { return scale_.minimum; }
  [[nodiscard]] int Maximum() const { return scale_.maximum; }
  [[nodiscard]] const NumEditScale& Scale() const { return scale_; }

  // Converts pending typing (clamped), redisplays and notifies; nothing without pending typing.
  void Commit();

 signals:
  void valueChanged(int code);

 protected:
  bool event(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Redisplay();

  NumEditScale scale_;
  int value_ = 0;
  bool pending_ = false;
  int wheel_ = 0;
};

}  // namespace korvex
