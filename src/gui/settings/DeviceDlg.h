// The "Device" dialog of the 2x4, 2x6 and 3x6 screens: the display backlight ("LED") and the four
// interface texts. A backlight choice is written at once (system item 20); "OK" writes the texts
// (item 16, each cut to 20 characters) and leaves the dialog open. Unlinked, the changes stay in
// the data set. Enter and Escape do not close the dialog.
#pragma once

#include <QDialog>

#include "settings/DeviceSettingsFields.h"

class QComboBox;
class QPushButton;

namespace korvex {

class DeviceSession;

class DeviceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit DeviceDlg(DeviceSession& session, QWidget* parent = nullptr);

  [[nodiscard]] QComboBox* BacklightChooser() const { return led_; }
  [[nodiscard]] QLineEdit* InterfaceField(int i) const {
    return fields_.at(static_cast<std::size_t>(i));
  }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnBacklight(int index);
  void OnOk();

  DeviceSession& session_;
  QComboBox* led_ = nullptr;
  InterfaceFields fields_{};
  QPushButton* ok_ = nullptr;
};

}  // namespace korvex
