// Waits for the first paint event of a widget: what a user sees as "the window is there".
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace korvex::bench {

// Notes the first paint event a widget receives.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      painted = true;
    }
    return QObject::eventFilter(watched, event);
  }
  bool painted = false;
};

// Runs the event loop until `widget` has been painted or `limitMs` have passed on `clock`
// (started by the caller where the timed action began). True when it was painted.
inline bool WaitForFirstPaint(QWidget& widget, const QElapsedTimer& clock, qint64 limitMs) {
  FirstPaint watcher;
  widget.installEventFilter(&watcher);
  while (!watcher.painted && clock.elapsed() < limitMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  widget.removeEventFilter(&watcher);
  return watcher.painted;
}

}  // namespace korvex::bench
