/*
 * Computes window positions from an offset to the main window or to a screen, then clamps them
 * with KeepOnScreen into the screen's available area.
 */
#include "filters/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korvex {

QPoint KeepOnScreen(QPoint at, QSize size, const QRect& visible) {
  // QRect's right() and bottom() are the last pixels inside: a window of width w starting at
  // x ends on x + w - 1.
  const int lastX = std::max(visible.left(), visible.right() + 1 - size.width());
  // With visible x from 0 to 1919 and width 400, lastX is 1520, so x 1700 becomes 1520; a window
  // wider than the screen gets lastX 0, its left edge.
  const int lastY = std::max(visible.top(), visible.bottom() + 1 - size.height());
  return {std::clamp(at.x(), visible.left(), lastX), std::clamp(at.y(), visible.top(), lastY)};
}

void PlacePopup(QWidget& popup, const QWidget& mainWindow, QPoint offset) {
  QPoint at = mainWindow.frameGeometry().topLeft() + offset;
  // Without a screen the position is used unclamped.
  if (const QScreen* screen = mainWindow.screen()) {
    at = KeepOnScreen(at, popup.frameGeometry().size(), screen->availableGeometry());
  }
  popup.move(at);
}

void PlaceOnScreen(QWidget& window, const QWidget* reference, QPoint offset) {
  const QScreen* screen =
      reference != nullptr ? reference->window()->screen() : QGuiApplication::primaryScreen();
  // Without any screen the offset becomes the absolute position.
  if (screen == nullptr) {
    window.move(offset);
    return;
  }
  // The offset is taken from the full screen's corner, but the clamp uses the available area,
  // which leaves out task bars.
  window.move(KeepOnScreen(screen->geometry().topLeft() + offset, window.frameGeometry().size(),
                           screen->availableGeometry()));
}

}  // namespace korvex
