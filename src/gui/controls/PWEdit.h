// A password field that takes only the digits 0-9 and the letters A-Z and a-z. Every other
// character is discarded, whether typed, pasted or dropped; editing keys work as usual. The
// text is masked.
#pragma once

#include <QLineEdit>

namespace korvex {

class PWEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit PWEdit(QWidget* parent = nullptr);

  [[nodiscard]] static bool Allowed(QChar c);
  // `text` without the characters the field does not take.
  [[nodiscard]] static QString Filtered(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace korvex
