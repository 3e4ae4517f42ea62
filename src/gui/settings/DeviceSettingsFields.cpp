/*
 * Moves the backlight choice and interface texts between a CAudio_Data and the widgets, converting
 * text as Latin-1 in both directions.
 */
#include "settings/DeviceSettingsFields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "model/Audio_Data.h"

namespace korvex {

QStringList BacklightEntries() {
  return {QStringLiteral("Keep On"), QStringLiteral("25s")};
}

void FillBacklightChooser(QComboBox& chooser, const CAudio_Data& data) {
  // Blocked so that clearing and refilling the combo does not emit currentIndexChanged, first with
  // -1 and then with the stored index, to a handler that is already connected.
  const QSignalBlocker blocker(chooser);
  chooser.clear();
  chooser.addItems(BacklightEntries());
  chooser.setCurrentIndex(data.GetBacklight());
}

void ShowInterfaceTexts(const InterfaceFields& fields, const CAudio_Data& data) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& text = data.GetInterfaceText(static_cast<int>(i));
    // Texts are not cut here; any length limit comes from the field's own maximum length.
    fields[i]->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  }
}

void TakeInterfaceTexts(const InterfaceFields& fields, CAudio_Data& data) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    data.SetInterfaceText(static_cast<int>(i), fields[i]->text().toLatin1().toStdString());
  }
}

}  // namespace korvex
