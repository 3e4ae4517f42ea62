// Driving dialog fields the way a user does: replacing a field's text by typing, and choosing
// a radio button by clicking its indicator.
#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace korvex::testing {

// A radio button takes clicks on its indicator and caption, at its left end.
inline void Choose(QRadioButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  QVERIFY(button->isChecked());
}

inline void TypeInto(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

}  // namespace korvex::testing
