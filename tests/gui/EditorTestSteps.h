// Mouse and key steps shared by the graph and editor tests.
#pragma once

#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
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

// The centre of a vertical fader's handle (its maximum at the top).
inline QPoint FaderHandle(QSlider* fader) {
  QStyleOptionSlider option;
  option.initFrom(fader);
  option.orientation = Qt::Vertical;
  option.minimum = fader->minimum();
  option.maximum = fader->maximum();
  option.sliderPosition = fader->value();
  option.sliderValue = fader->value();
  option.upsideDown = true;  // a vertical slider's maximum is at the top
  return fader->style()
      ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, fader)
      .center();
}

// Clicks into a field, replaces its text by typing and presses Enter.
inline void Type(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace korvex::test
