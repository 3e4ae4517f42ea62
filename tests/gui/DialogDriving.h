// Driving dialog fields the way a user does: replacing a field's text by typing, choosing a
// radio button by clicking its indicator, and copying a channel with the Copy dialog.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "programs/CopyDlg.h"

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

// Clicks `opener`, which opens a modal dialog of type Dialog, runs `drive` on the dialog while
// it is open, and closes the dialog if `drive` left it open.
template <typename Dialog, typename Drive>
void WithModalDialog(QWidget* opener, const Drive& drive) {
  bool found = false;
  QTimer::singleShot(0, opener, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return;
    }
    found = true;
    drive(*dialog);
    if (dialog->isVisible()) {
      dialog->reject();
    }
  });
  QTest::mouseClick(opener, Qt::LeftButton);
  QVERIFY2(found, "the button opened no dialog of the expected kind");
}

// Opens the Copy dialog with the screen's `copyButton`, copies output `source` onto output
// `destination` (counted from 0) with the dialog's OK button, runs `whileOpen` for what must
// hold before the dialog goes, and closes the dialog.
inline void CopyOutputChannel(
    QWidget* copyButton, int source, int destination,
    const std::function<void()>& whileOpen = [] {}) {
  WithModalDialog<CCopyDlg>(copyButton, [&](CCopyDlg& dialog) {
    dialog.OutputSource()->setCurrentIndex(source);
    dialog.OutputDestination()->setCurrentIndex(destination);
    QTest::mouseClick(dialog.OutputOk(), Qt::LeftButton);
    whileOpen();
  });
}

}  // namespace korvex::testing
