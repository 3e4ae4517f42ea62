// The "Signal Gen" dialog: the device's test signal generator, "Normal" (off), "Pink Noise" or a
// sine tone of the typed frequency (20..20000 Hz; the field is editable only for the tone).
// "Go" applies the choice and stays open, "OK" applies and closes, "Cancel" and the close box
// close without applying. A choice equal to what the data set holds is not sent again.
#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace korvex {

class DeviceSession;
class NumEdit;

class ModeDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kNormal = 0;
  static constexpr int kPinkNoise = 1;
  static constexpr int kTone = 2;
  static constexpr int kMinFrequency = 20;
  static constexpr int kMaxFrequency = 20000;

  explicit ModeDlg(DeviceSession& session, QWidget* parent = nullptr);

  [[nodiscard]] QRadioButton* ModeButton(int mode) const;
  [[nodiscard]] NumEdit* FrequencyField() const { return frequency_; }
  [[nodiscard]] QPushButton* GoButton() const { return go_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }
  [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

 private:
  void OnModeClicked(int mode);
  void Apply();
  [[nodiscard]] int ChosenMode() const;

  DeviceSession& session_;
  QButtonGroup* modes_ = nullptr;
  NumEdit* frequency_ = nullptr;
  QPushButton* go_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace korvex
