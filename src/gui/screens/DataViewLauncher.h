// Opens the data view for a screen's "Data View" ("Data Display") button: the dialog intent becomes
// a "DataView" window over the session's current program.
#pragma once

#include <QObject>
#include <QPointer>

#include "dataview/DataViewDlg.h"

namespace korvex {

class ModelScreen;
class DeviceSession;

class DataViewLauncher : public QObject {
  Q_OBJECT

 public:
  DataViewLauncher(ModelScreen& view, const DeviceSession& session, QObject* parent = nullptr);

  // The open data view; null when none is open.
  [[nodiscard]] DataViewDlg* Dialog() const { return dialog_; }

  // Opens the data view window-modal over the screen and returns it.
  DataViewDlg* Open();

 private:
  ModelScreen& view_;
  const DeviceSession& session_;
  QPointer<DataViewDlg> dialog_;
};

}  // namespace korvex
