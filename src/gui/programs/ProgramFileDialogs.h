// The file dialogs of a model screen: which files each one offers and where it opens. The folder
// is the screen's program folder until the user has chosen a file; after that the last folder
// used is remembered in the application's settings.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

#include "programs/FileProfile.h"

class QWidget;

namespace korvex {

enum class FileKind { OpenProgram, SaveProgram, OpenBank, SaveBank };

// What one file dialog shows.
struct FileRequest {
  FileKind kind = FileKind::OpenProgram;
  QString caption;
  QString folder;
  QStringList filters;  // "Description (*.ext ...)", first one selected
  QString defaultSuffix;
  [[nodiscard]] bool Saving() const {
    return kind == FileKind::SaveProgram || kind == FileKind::SaveBank;
  }
};

class ProgramFileDialogs {
 public:
  static constexpr const char* kFolderKey = "Program Files/Last Folder";

  // Returns the chosen file, or an empty string when the user cancelled.
  using Chooser = std::function<QString(const FileRequest& request)>;

  ProgramFileDialogs(const FileProfile& files, QWidget* parent);

  // Replaces the native dialog (tests).
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Where the last folder is kept; none: it is not remembered.
  void SetSettings(QSettings* settings) { settings_ = settings; }
  // The user's folder the core's folder rule starts from (the current directory until set).
  void SetUserFolder(const QString& folder) { userFolder_ = folder; }

  [[nodiscard]] FileRequest Request(FileKind kind) const;
  // Asks for a file; a name chosen for saving gets the screen's extension unless it holds it.
  [[nodiscard]] std::optional<std::filesystem::path> Choose(FileKind kind);

 private:
  [[nodiscard]] QString Folder() const;
  QString RunNativeDialog(const FileRequest& request) const;

  const FileProfile& files_;
  QWidget* parent_;
  QSettings* settings_ = nullptr;
  QString userFolder_;
  Chooser chooser_;
};

}  // namespace korvex
