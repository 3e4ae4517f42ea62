// The "System" dialog of the 4x8 screen: backlight, temperature (0..50 C, used for delay
// distances) and the four interface texts. A backlight or temperature choice is written at once
// (system items 20 and 22). "Update" writes the texts (item 16) and, once the processor has
// acknowledged them, says "   Update Success!    " and closes; unlinked it says
// "       Please Link!       " and stays.
#pragma once

#include <QDialog>

#include "settings/DeviceSettingsFields.h"
#include "settings/DialogPrompts.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace korvex {

class DeviceSession;

class InterfaceDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTextLength = 20;
  static constexpr int kMaxTemperature = 50;
  static constexpr QColor kBackground{48, 54, 68};
  static constexpr const char* kUpdateSuccess = "   Update Success!    ";
  static constexpr const char* kNotAnswered =
      "The interface texts were not confirmed: the link ended before the processor answered.";

  explicit InterfaceDlg(DeviceSession& session, QWidget* parent = nullptr);

  void SetPrompts(DialogPrompts prompts) { prompts_ = std::move(prompts); }

  [[nodiscard]] QComboBox* BacklightChooser() const { return backlight_; }
  [[nodiscard]] QComboBox* TemperatureChooser() const { return temperature_; }
  [[nodiscard]] QLineEdit* InterfaceField(int i) const {
    return fields_.at(static_cast<std::size_t>(i));
  }
  [[nodiscard]] QPushButton* UpdateButton() const { return update_; }

 private:
  void BuildChoosers();
  void BuildTexts();
  void OnBacklight(int index);
  void OnTemperature(int celsius);
  void OnUpdate();
  void OnUpdateAnswered(bool answered);

  DeviceSession& session_;
  DialogPrompts prompts_;
  QComboBox* backlight_ = nullptr;
  QComboBox* temperature_ = nullptr;
  InterfaceFields fields_{};
  QPushButton* update_ = nullptr;
};

}  // namespace korvex
