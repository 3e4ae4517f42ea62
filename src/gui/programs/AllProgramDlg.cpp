/*
 * The AllProgram dialog puts the Download and Upload buttons in their own groups, followed by the
 * verify box. Both buttons hand off to ProgramActions. While TransferBusy reports true, Stabilize
 * disables both buttons. A 100 ms timer re-runs Stabilize until the transfer is idle, then stops.
 */
#include "programs/AllProgramDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "programs/ProgramActions.h"
#include "programs/VerifyBox.h"

namespace korvex {

namespace {

QPushButton* GroupWithButton(const QString& title, const QString& text, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  auto* button = new QPushButton(text, group);
  layout->addWidget(button);
  // Needs a layout on `parent`; the constructor creates one first.
  parent->layout()->addWidget(group);
  return button;
}

}  // namespace

CAllProgramDlg::CAllProgramDlg(ProgramActions& actions, QWidget* parent)
    : QDialog(parent), actions_(actions) {
  setWindowTitle(QStringLiteral("AllProgram"));
  setModal(true);
  new QVBoxLayout(this);
  download_ = GroupWithButton(QStringLiteral("Down PC program files to Device "),
                              QStringLiteral("Download"), this);
  upload_ = GroupWithButton(QStringLiteral("Upload Device program to PC "),
                            QStringLiteral("Upload"), this);
  verify_ = MakeVerifyBox(actions_, *this);
  layout()->addWidget(verify_);
  connect(download_, &QPushButton::clicked, this, [this] { Run(true); });
  connect(upload_, &QPushButton::clicked, this, [this] { Run(false); });
  busyCheck_.setInterval(kBusyCheckMs);
  connect(&busyCheck_, &QTimer::timeout, this, &CAllProgramDlg::Stabilize);
  Stabilize();
}

void CAllProgramDlg::Run(bool download) {
  const bool started = download ? actions_.DownloadAllPrograms() : actions_.UploadAllPrograms();
  // The poll timer only runs when the action reports that a transfer started.
  if (started) {
    busyCheck_.start();
  }
  // Run at once so the buttons reflect the new state before the first timer tick.
  Stabilize();
}

void CAllProgramDlg::Stabilize() {
  const bool busy = actions_.TransferBusy();
  download_->setEnabled(!busy);
  upload_->setEnabled(!busy);
  // Once idle, the buttons are usable again and polling ends.
  if (!busy) {
    busyCheck_.stop();
  }
}

}  // namespace korvex
