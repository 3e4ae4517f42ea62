// Editors never close or move between controls on Enter or Esc: the key only takes the focus
// out of the control into the editor itself, which makes a numeric field commit what was typed.
#pragma once

#include <QKeyEvent>
#include <QWidget>

namespace korvex {

// Handles Enter and Esc for `editor` (focus to `editor`); false for every other key.
inline bool TakeFocusOnEnterOrEscape(QWidget& editor, QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
    return false;
  }
  editor.setFocus();
  event->accept();
  return true;
}

}  // namespace korvex
