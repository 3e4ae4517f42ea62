// How the settings dialogs talk to the user beyond their own fields: a message with an OK
// button, and an OK/Cancel question. Message boxes unless replaced (tests replace them).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace korvex {

struct DialogPrompts {
  std::function<void(QWidget* parent, const QString& text)> inform;
  // True for OK, false for Cancel.
  std::function<bool(QWidget* parent, const QString& text)> confirm;

  [[nodiscard]] static DialogPrompts MessageBoxes();
};

}  // namespace korvex
