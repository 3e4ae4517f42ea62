// Where an editor popup opens: at its offset from the main window's top-left corner, moved as
// little as needed to lie wholly on the screen that shows the main window.
#pragma once

#include <QPoint>

class QWidget;

namespace korvex {

void PlacePopup(QWidget& popup, const QWidget& mainWindow, QPoint offset);

}  // namespace korvex
