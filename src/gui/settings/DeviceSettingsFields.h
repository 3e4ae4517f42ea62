// What the device dialog and the system dialog share: the two backlight entries (one wording for
// both dialogs; the stored values are 0 and 1) and the four interface text fields.
#pragma once

#include <QStringList>
#include <array>

class QComboBox;
class QLineEdit;

namespace korvex {

class CAudio_Data;

using InterfaceFields = std::array<QLineEdit*, 4>;

// "Keep On" (0) and "25s" (1).
[[nodiscard]] QStringList BacklightEntries();
// Fills the combo with the backlight entries and selects the data set's backlight.
void FillBacklightChooser(QComboBox& chooser, const CAudio_Data& data);

void ShowInterfaceTexts(const InterfaceFields& fields, const CAudio_Data& data);
void TakeInterfaceTexts(const InterfaceFields& fields, CAudio_Data& data);

}  // namespace korvex
