// The "AllProgram" dialog: all thirty programs from a bank file to the processor, or from the
// processor to a bank file. Its buttons rest while a transfer is being sent and are usable
// again as soon as its last request has gone.
#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QPushButton;

namespace korvex {

class ProgramActions;

class CAllProgramDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kBusyCheckMs = 100;

  explicit CAllProgramDlg(ProgramActions& actions, QWidget* parent = nullptr);

  [[nodiscard]] QPushButton* DownloadButton() const { return download_; }
  [[nodiscard]] QPushButton* UploadButton() const { return upload_; }
  [[nodiscard]] QCheckBox* VerifyBox() const { return verify_; }

 private:
  void Run(bool download);
  void Stabilize();

  ProgramActions& actions_;
  QPushButton* download_ = nullptr;
  QPushButton* upload_ = nullptr;
  QCheckBox* verify_ = nullptr;
  QTimer busyCheck_;
};

}  // namespace korvex
