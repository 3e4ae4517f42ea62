// Checks on a window watched through a QPointer: it still exists and is shown, or still exists
// and is hidden. The pointer is read once (a null check followed by a second read through `->`
// is what GCC 12 reports as a possible null dereference).
#pragma once

#include <QPointer>

namespace korvex::testing {

template <typename Window>
bool ExistsAndShown(const QPointer<Window>& watched) {
  const Window* window = watched.data();
  return window != nullptr && window->isVisible();
}

template <typename Window>
bool ExistsAndHidden(const QPointer<Window>& watched) {
  const Window* window = watched.data();
  return window != nullptr && !window->isVisible();
}

}  // namespace korvex::testing
