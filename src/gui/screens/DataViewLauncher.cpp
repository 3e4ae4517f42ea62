/*
 * Enables the screen's data-view intent and answers its dialog requests by opening a fresh
 * window-modal data view on the session's table. Any previous one is closed first, and the guarded
 * pointer clears itself once the dialog deletes on close.
 */
#include "screens/DataViewLauncher.h"

#include "dataview/ProgramPdfExport.h"
#include "screens/ModelScreen.h"

namespace korvex {

DataViewLauncher::DataViewLauncher(ModelScreen& view, const DeviceSession& session, QObject* parent)
    : QObject(parent), view_(view), session_(session) {
  view_.SetAvailable(ScreenIntent::DataView, true);
  connect(&view_, &ModelScreen::dialogRequested, this, [this](ScreenIntent dialog) {
    if (dialog == ScreenIntent::DataView) {
      Open();
    }
  });
}

DataViewDlg* DataViewLauncher::Open() {
  if (dialog_) {
    dialog_->close();
  }
  dialog_ = new DataViewDlg(DataViewTableFor(session_), &view_);
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->show();
  return dialog_;
}

}  // namespace korvex
