// Where editor popups and dialogs open. Positions are kept on the screen that shows the main
// window: a window that would reach past an edge is moved back just enough to lie wholly on
// its screen (or to its top-left corner when it is larger than the screen).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace korvex {

// `at` moved as little as needed for a window of `size` to lie inside `visible`.
[[nodiscard]] QPoint KeepOnScreen(QPoint at, QSize size, const QRect& visible);

// At `offset` from the main window's top-left corner.
void PlacePopup(QWidget& popup, const QWidget& mainWindow, QPoint offset);

// At `offset` from the top-left corner of the screen that shows `reference` (the primary
// screen when `reference` is null).
void PlaceOnScreen(QWidget& window, const QWidget* reference, QPoint offset);

}  // namespace korvex
