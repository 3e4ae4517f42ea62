// The "Linkage" dialog of the 2x4, 2x6 and 3x6 screens: a check box per channel of the screen's
// configuration ("InPut": "CHA".."CHD", "OutPut": "CH1".."CH8"). Ticking or clearing a box
// links or unlinks the channel in the document's link lists at once; there is no OK step.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;

namespace korvex {

class DeviceSession;

class LinkageDlg : public QDialog {
  Q_OBJECT

 public:
  explicit LinkageDlg(DeviceSession& session, QWidget* parent = nullptr);

  [[nodiscard]] QCheckBox* InputBox(int input) const {
    return inputs_.at(static_cast<std::size_t>(input));
  }
  [[nodiscard]] QCheckBox* OutputBox(int output) const {
    return outputs_.at(static_cast<std::size_t>(output));
  }

 private:
  QCheckBox* AddBox(QWidget* group, const QString& caption, bool isOutput, int channel, int count);

  DeviceSession& session_;
  std::array<QCheckBox*, 4> inputs_{};
  std::array<QCheckBox*, 8> outputs_{};
};

}  // namespace korvex
