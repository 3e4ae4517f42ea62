#include "controls/PWEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QValidator>

namespace korvex {

namespace {

// Removes what the field does not take from any change (typed, pasted, dropped), so the rest of
// the change still applies.
class PasswordCharacters : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    const QString kept = PWEdit::Filtered(input);
    if (kept.size() != input.size()) {
      position = static_cast<int>(PWEdit::Filtered(input.left(position)).size());
      input = kept;
    }
    return Acceptable;
  }
};

}  // namespace

PWEdit::PWEdit(QWidget* parent) : QLineEdit(parent) {
  setEchoMode(QLineEdit::Password);
  setValidator(new PasswordCharacters(this));
}

bool PWEdit::Allowed(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QString PWEdit::Filtered(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    if (Allowed(c)) {
      kept.append(c);
    }
  }
  return kept;
}

void PWEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    // Filter before inserting, so that the length limit counts only what is kept.
    if (!isReadOnly()) {
      insert(Filtered(QGuiApplication::clipboard()->text()));
    }
    event->accept();
    return;
  }
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).isPrint() && !Allowed(text.at(0))) {
    event->accept();  // discarded
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace korvex
