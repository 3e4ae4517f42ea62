#include "filters/PopupPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korvex {

void PlacePopup(QWidget& popup, const QWidget& mainWindow, QPoint offset) {
  QPoint at = mainWindow.frameGeometry().topLeft() + offset;
  if (const QScreen* screen = mainWindow.screen()) {
    const QRect visible = screen->availableGeometry();
    const QSize size = popup.frameGeometry().size();
    at.setX(std::clamp(at.x(), visible.left(),
                       std::max(visible.left(), visible.right() - size.width())));
    at.setY(std::clamp(at.y(), visible.top(),
                       std::max(visible.top(), visible.bottom() - size.height())));
  }
  popup.move(at);
}

}  // namespace korvex
