// A plain text field for names (channel names, program names, interface texts) that refuses
// characters outside Latin-1, the single-byte character set of the processor's name fields.
// Hand the text to the records with QString::toLatin1().
#pragma once

#include <QLineEdit>

namespace korvex {

class CharEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CharEdit(QWidget* parent = nullptr);
};

}  // namespace korvex
