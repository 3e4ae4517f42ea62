/*
 * Supplies the default prompts as modal message boxes that share one caption.
 */
#include "settings/DialogPrompts.h"

#include <QMessageBox>

namespace korvex {

namespace {
constexpr const char* kCaption = "KorvexLink";
}

DialogPrompts DialogPrompts::MessageBoxes() {
  DialogPrompts prompts;
  prompts.inform = [](QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString::fromLatin1(kCaption), text);
  };
  prompts.confirm = [](QWidget* parent, const QString& text) {
    // Ok is the default, so Enter answers true. Escape or the close box gives Cancel, which
    // answers false.
    return QMessageBox::question(parent, QString::fromLatin1(kCaption), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
  return prompts;
}

}  // namespace korvex
