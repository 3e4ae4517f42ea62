/*
 * Keeps an integer code in value_ and shows it as text through NumEditScale. Typing only sets
 * pending_. The text becomes a code again in GetValue, which does so silently, or in Commit, which
 * also redisplays and emits valueChanged; focus-out and Enter call Commit. SetValue and the wheel
 * go the other way, from code to text through Redisplay.
 */
#include "controls/NumEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QWheelEvent>
#include <algorithm>

namespace korvex {

NumEdit::NumEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaxLength);
  // Digits, "-" and "." only; the validator also refuses pasted text with anything else.
  setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), this));
  // textEdited fires only for user edits, not for setText, so Redisplay never marks the field
  // pending.
  connect(this, &QLineEdit::textEdited, this, [this] { pending_ = true; });
}

void NumEdit::SetRange(int minimum, int maximum) {
  scale_.minimum = minimum;
  scale_.maximum = maximum;
  value_ = minimum;
}

void NumEdit::SetStep(double step) {
  scale_.step = step;
}

void NumEdit::SetOffset(double offset) {
  scale_.offset = offset;
}

void NumEdit::SetMode(int mode) {
  scale_.mode = mode;
  // Temperature mode is set read-only, so it cannot be typed into.
  setReadOnly(mode == num_mode::kTemperature);
  Redisplay();
}

void NumEdit::SetValue(int code) {
  if (code < scale_.minimum || code > scale_.maximum) {
    return;
  }
  value_ = code;
  Redisplay();
}

int NumEdit::GetValue() {
  if (pending_) {
    value_ = scale_.Read(text().toStdString(), value_);
    pending_ = false;
  }
  return value_;
}

void NumEdit::SetTemperature(int celsius) {
  scale_.temperature = celsius;
  Redisplay();
}

void NumEdit::Commit() {
  // When the scale does not commit, pending_ stays set and the typed text remains.
  if (!pending_ || !scale_.Commits()) {
    return;
  }
  value_ = scale_.Commit(text().toStdString(), value_);
  pending_ = false;
  Redisplay();
  emit valueChanged(value_);
}

void NumEdit::Redisplay() {
  // When the scale yields no text, the text already shown is left as it is.
  if (const auto shown = scale_.Text(value_)) {
    setText(QString::fromStdString(*shown));
  }
  update();
}

void NumEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Commit runs after the base handler, so losing the focus converts typed text just as Enter
  // does.
  Commit();
}

bool NumEdit::event(QEvent* event) {
  // With nothing typed the field has no edit of its own to take back: undo and redo keys are
  // left to the document's history.
  if (event->type() == QEvent::ShortcutOverride && !pending_) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      event->ignore();
      return false;
    }
  }
  return QLineEdit::event(event);
}

void NumEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Commit();
    // The cursor is moved back to the start of the text after Enter.
    setCursorPosition(0);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumEdit::wheelEvent(QWheelEvent* event) {
  // Deltas accumulate up to one notch: two deltas of 60 step once. The opposite direction pulls
  // the sum back toward zero.
  wheel_ = std::clamp(wheel_ + event->angleDelta().y(), -kWheelNotch, kWheelNotch);
  if (wheel_ == kWheelNotch) {
    wheel_ = 0;
    SetValue(value_ + 1);
  } else if (wheel_ == -kWheelNotch) {
    wheel_ = 0;
    SetValue(value_ - 1);
  }
  event->accept();
  // This emits even when SetValue ignored a step beyond an end of the range.
  emit valueChanged(value_);
}

}  // namespace korvex
