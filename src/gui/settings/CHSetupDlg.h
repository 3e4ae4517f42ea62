// The "Ch Setup" dialog: one name field per channel of the screen's configuration (inputs
// "CHA".."CHD", outputs "CH1".."CH8"), at most eight characters each. Leaving a field whose text
// was changed renames the channel through the session, which sends the name write and redraws
// the screen's name label; closing the dialog counts as leaving the field.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

namespace korvex {

class DeviceSession;

class CHSetupDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kNameLength = 8;

  explicit CHSetupDlg(DeviceSession& session, QWidget* parent = nullptr);
  ~CHSetupDlg() override;

  [[nodiscard]] QLineEdit* InputField(int input) const { return inputs_.at(Index(input)); }
  [[nodiscard]] QLineEdit* OutputField(int output) const { return outputs_.at(Index(output)); }

  void done(int result) override;

 private:
  static std::size_t Index(int channel) { return static_cast<std::size_t>(channel); }
  QLineEdit* AddField(int row, int column, const QString& caption, bool shown, bool isOutput,
                      int channel);
  void Commit(QLineEdit* field, bool isOutput, int channel);
  void CommitAll();

  DeviceSession& session_;
  std::array<QLineEdit*, 4> inputs_{};
  std::array<QLineEdit*, 8> outputs_{};
};

}  // namespace korvex
