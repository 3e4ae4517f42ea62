#include "controls/CharEdit.h"

#include <QValidator>

namespace korvex {

namespace {

// Accepts text only while every character fits one byte; typed and pasted text alike.
class SingleByteValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    for (QChar c : input) {
      if (c.unicode() > 0xFF) {
        return Invalid;
      }
    }
    return Acceptable;
  }
};

}  // namespace

CharEdit::CharEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new SingleByteValidator(this));
}

}  // namespace korvex
