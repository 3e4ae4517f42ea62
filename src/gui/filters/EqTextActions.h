// "Import EQ..." and "Export EQ..." of an EQ panel: the file dialogs, reading and checking a
// measurement program's filter text, the "Import EQ" dialog that shows the result before
// anything changes, and writing a channel's bands as such a text.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "filters/EqImportDlg.h"

class QBoxLayout;
class QPushButton;
class QWidget;

namespace korvex {

class CAudio_Data;
class EQDlg;

class EqTextActions : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kRewFilter = "Room EQ Wizard filter settings (*.txt)";
  static constexpr const char* kApoFilter = "Equalizer APO configuration (*.txt *.cfg)";

  struct FileRequest {
    bool saving = false;
    QString caption;
    QString suggested;    // folder, or folder and name when saving
    QStringList filters;  // "Description (*.ext)"; the first is selected
  };
  struct ChosenFile {
    QString path;
    int filter = 0;  // index into the request's filters
  };
  // Returns nothing when the user cancelled.
  using Chooser = std::function<std::optional<ChosenFile>(const FileRequest& request)>;
  using MessageFunction = std::function<void(const QString& text, const QString& detail)>;

  // `dialogParent` owns the dialogs; `panel` names the channel and applies the import.
  EqTextActions(EQDlg& panel, CAudio_Data& data, QWidget& dialogParent);

  // Replace the file dialog and the message box (tests).
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  void SetMessageFunction(MessageFunction show) { message_ = std::move(show); }

  // Asks for a filter text and shows what importing it into the panel's channel does; the
  // import happens when the user presses "Import" there.
  void Import();
  // Asks for a file and a format and writes the panel's channel's bands there.
  void Export();

  // "Import EQ..." and "Export EQ..." added at the end of `row`, children of `owner`, each
  // running its action.
  struct Buttons {
    QPushButton* importEq = nullptr;
    QPushButton* exportEq = nullptr;
  };
  Buttons AddButtons(QBoxLayout& row, QWidget& owner);

  // The "Import EQ" dialog while it is open.
  [[nodiscard]] EqImportDlg* OpenImport() const { return open_; }

 private:
  [[nodiscard]] std::optional<ChosenFile> Choose(const FileRequest& request);
  [[nodiscard]] QString Folder() const;
  void Remember(const QString& path);

  EQDlg& panel_;
  CAudio_Data& data_;
  QWidget& dialogParent_;
  Chooser chooser_;
  MessageFunction message_;
  QString folder_;
  QPointer<EqImportDlg> open_;
};

}  // namespace korvex
