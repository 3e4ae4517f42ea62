// Mouse and key steps shared by the graph and editor tests.
#pragma once

#include <QLineEdit>
#include <QtTest>

#include "filters/PlotTypes.h"

namespace korvex::test {

// The centre of a marker or handle rectangle of the graph.
inline QPoint Centre(const PlotRect& r) {
  const PlotPoint c = r.Centre();
  return {c.x, c.y};
}

// Moves the pointer to `at` over `widget`. Coming from another point first, so that the move is
// delivered even when the pointer already stood there (a move to the same place is dropped).
inline void MoveTo(QWidget* widget, QPoint at) {
  QTest::mouseMove(widget, at == QPoint(0, 0) ? QPoint(1, 1) : QPoint(0, 0));
  QTest::mouseMove(widget, at);
}

// Clicks into a field, replaces its text by typing and presses Enter.
inline void Type(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace korvex::test
