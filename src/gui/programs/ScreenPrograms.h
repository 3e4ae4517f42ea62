// The program side of a model screen: its program, all-programs and copy dialogs, the File menu
// commands (open, save, recent files) and the question that protects unsaved changes. Created by
// the screen's controller; it works on the controller's session and is configured by the
// session's model profile.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "programs/ProgramActions.h"
#include "programs/ProgramFileDialogs.h"

namespace korvex {

class DeviceSession;

class ScreenPrograms : public QObject, public ProgramActions {
  Q_OBJECT

 public:
  static constexpr int kCopyWatchMs = 30;

  using MessageFunction = std::function<void(const QString& text)>;
  // Asks `text` with `buttons`; returns the button chosen.
  using QuestionFunction = std::function<QMessageBox::StandardButton(
      const QString& text, QMessageBox::StandardButtons buttons)>;

  ScreenPrograms(DeviceSession& session, QWidget& view, MessageFunction showMessage,
                 QObject* parent = nullptr);

  [[nodiscard]] ProgramFileDialogs& FileDialogs() { return fileDialogs_; }
  void SetQuestionFunction(QuestionFunction ask) { ask_ = std::move(ask); }

  // The screen's buttons.
  void ShowProgramDialog();
  void ShowAllProgramDialog();
  void ShowCopyDialog();

  // The File menu. A program file always loads into this screen's document.
  void OpenFile();
  bool OpenPath(const QString& path);
  bool Save();
  bool SaveAs();

  // "Save changes to <name>?" when the program changed since it was loaded, saved or read back:
  // Save saves (false if that fails or is cancelled), Discard goes on, Cancel stops. True when
  // the caller may replace or drop the document.
  bool MaySaveChanges();
  // Emits documentStateChanged when the name or the modified state changed.
  void UpdateDocumentState();
  // Emits documentStateChanged in any case (for a new observer).
  void AnnounceDocumentState();

  // Where "Verify after writing" is remembered between runs.
  static constexpr const char* kVerifyKey = "Programs/VerifyAfterWriting";

  // A verified write has been read back: shows what the check found.
  void ShowVerification();

  // The copy dialog's OK: copies and tells what the copy reached.
  void CopyChannel(int source, int destination, bool isOutput);

  // ProgramActions
  bool RecallProgram(int slot) override;
  bool StoreProgram(int slot, const QString& name) override;
  bool DeleteProgram(int slot) override;
  bool RunFileAction(PcAction action) override;
  bool DownloadAllPrograms() override;
  bool UploadAllPrograms() override;
  [[nodiscard]] bool TransferBusy() const override;
  [[nodiscard]] bool VerifyAfterWriting() const override;
  void SetVerifyAfterWriting(bool verify) override;

 signals:
  // A program file was opened or saved (for the recent-file list).
  void fileUsed(const QString& path);
  // A program file was loaded into the document, or the document was saved to one.
  void programOpened(const QString& path);
  void programSaved(const QString& path);
  void documentStateChanged(const QString& name, bool modified);

 private:
  bool LoadProgram(const std::filesystem::path& path);
  bool SaveProgram(const std::filesystem::path& path);
  [[nodiscard]] bool CheckLink();
  void WatchCopy();

  DeviceSession& session_;
  QWidget& view_;
  MessageFunction showMessage_;
  QuestionFunction ask_;
  ProgramFileDialogs fileDialogs_;
  QTimer copyWatch_;
  QString shownName_;
  bool shownModified_ = false;
  bool stateShown_ = false;
};

}  // namespace korvex
