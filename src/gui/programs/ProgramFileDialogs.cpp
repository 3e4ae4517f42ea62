/*
 * Builds the caption, folder, filters and default suffix for each program or bank file dialog, and
 * turns the user's choice into a path. Choose gets a request from Request and hands it to
 * chooser_. It then records the chosen file's folder in the settings and, for save kinds, passes
 * the name through WithExtension. Folder prefers that recorded folder over the one from the file
 * profile.
 */
#include "programs/ProgramFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace korvex {

namespace {

// For an extension with its leading dot, Pattern prefixes "*" and Suffix drops the first
// character, so ".xyz" becomes "*.xyz" and "xyz".
QString Pattern(std::string_view extension) {
  return QStringLiteral("*") + QString::fromLatin1(extension.data(), extension.size());
}

QString Suffix(std::string_view extension) {
  return QString::fromLatin1(extension.data(), extension.size()).mid(1);
}

const QString kAllFiles = QStringLiteral("All files (*)");

}  // namespace

ProgramFileDialogs::ProgramFileDialogs(const FileProfile& files, QWidget* parent)
    : files_(files), parent_(parent) {
  // The default chooser captures this and runs the native dialog on parent_ until SetChooser
  // replaces it.
  chooser_ = [this](const FileRequest& request) { return RunNativeDialog(request); };
}

FileRequest ProgramFileDialogs::Request(FileKind kind) const {
  FileRequest request;
  request.kind = kind;
  request.folder = Folder();
  switch (kind) {
    // Opening a program offers every type in programLoadTypes within one filter, e.g. "Program
    // files (*.a *.b)". Saving offers only programExtension.
    case FileKind::OpenProgram: {
      QStringList patterns;
      for (std::string_view type : files_.programLoadTypes) {
        patterns << Pattern(type);
      }
      request.caption = QStringLiteral("Open program");
      request.filters = {QStringLiteral("Program files (%1)").arg(patterns.join(QLatin1Char(' '))),
                         kAllFiles};
      request.defaultSuffix = Suffix(files_.programExtension);
      break;
    }
    case FileKind::SaveProgram:
      request.caption = QStringLiteral("Save program");
      request.filters = {QStringLiteral("Program files (%1)").arg(Pattern(files_.programExtension)),
                         kAllFiles};
      request.defaultSuffix = Suffix(files_.programExtension);
      break;
    case FileKind::OpenBank:
    case FileKind::SaveBank:
      request.caption =
          kind == FileKind::OpenBank ? QStringLiteral("Open bank") : QStringLiteral("Save bank");
      request.filters = {QStringLiteral("Bank files (%1)").arg(Pattern(files_.bankExtension)),
                         kAllFiles};
      request.defaultSuffix = Suffix(files_.bankExtension);
      break;
  }
  return request;
}

std::optional<std::filesystem::path> ProgramFileDialogs::Choose(FileKind kind) {
  const FileRequest request = Request(kind);
  const QString chosen = chooser_(request);
  // An empty string means the user cancelled, so nothing is remembered and no path is returned.
  if (chosen.isEmpty()) {
    return std::nullopt;
  }
  if (settings_ != nullptr) {
    settings_->setValue(QString::fromLatin1(kFolderKey), QFileInfo(chosen).absolutePath());
  }
  std::string name = QDir::toNativeSeparators(chosen).toStdString();
  if (request.Saving()) {
    const std::string_view extension =
        kind == FileKind::SaveBank ? files_.bankExtension : files_.programExtension;
    name = WithExtension(std::move(name), extension);
  }
  return std::filesystem::path(name);
}

QString ProgramFileDialogs::Folder() const {
  if (settings_ != nullptr) {
    const QString last = settings_->value(QString::fromLatin1(kFolderKey)).toString();
    // A remembered folder is used only while it still exists as a directory. Otherwise
    // DialogFolder chooses the folder, starting from the user folder or the current directory.
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
      return last;
    }
  }
  const QString user = userFolder_.isEmpty() ? QDir::currentPath() : userFolder_;
  const std::filesystem::path folder = DialogFolder(files_, user.toStdString());
  return QString::fromStdString(folder.string());
}

QString ProgramFileDialogs::RunNativeDialog(const FileRequest& request) const {
  QFileDialog dialog(parent_, request.caption, request.folder);
  dialog.setNameFilters(request.filters);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // Saving allows a file name that does not exist yet, while opening requires an existing file.
  if (request.Saving()) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  // A rejected dialog and an empty selection both return an empty string, which Choose treats as a
  // cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().constFirst();
}

}  // namespace korvex
