// Start-up of the desktop application: settings, the per-user folders, the main window and the
// first screen.
#pragma once

#include <QDir>
#include <QSettings>
#include <memory>

#include "app/StartOptions.h"

namespace korvex {

class CMainFrame;
class ModelScreen;
class ScreenController;
class ScreenPrograms;
class RecentFileList;

// Creates the folder "MusicFile" in `userFolder` unless something of that name exists there.
// Returns whether a folder of that name exists afterwards.
bool EnsureMusicFolder(const QDir& userFolder);

// The folders the application keeps its files in, the same whatever folder it was started
// from: program and bank files below `documents` (in "MusicFile"), the lock's password file in
// `appData`. Both are created on first use.
struct UserFolders {
  QDir documents;
  QDir appData;

  // The user's documents folder + "KorvexLink", and the application-data folder
  // (QStandardPaths).
  [[nodiscard]] static UserFolders Standard();
  // The 4x8 screen's program folder and the password file within these folders.
  [[nodiscard]] QString ProgramFolder() const;
  [[nodiscard]] QString PasswordFilePath() const;
};

class CKorvexLinkApp {
 public:
  static constexpr const char* kSettingsKey = "Local AppWizard-Generated Applications";
  static constexpr const char* kMusicFolder = "MusicFile";

  CKorvexLinkApp();
  ~CKorvexLinkApp();
  CKorvexLinkApp(const CKorvexLinkApp&) = delete;
  CKorvexLinkApp& operator=(const CKorvexLinkApp&) = delete;

  // Builds the main window with the screen of the family that `options` name (the 4x8 screen
  // unless told otherwise) and shows it; creates the program folder in `folders`; then makes the
  // link and opens the program file that `options` name.
  void Start(const UserFolders& folders, const StartOptions& options = {});
  [[nodiscard]] const UserFolders& Folders() const { return folders_; }
  [[nodiscard]] CMainFrame& MainFrame() const { return *mainFrame_; }
  // The open screen's controller; null while no screen is open.
  [[nodiscard]] ScreenController* Controller() const { return controller_.get(); }

 private:
  // The screen's file commands feed the recent-file list and the title.
  void ConnectPrograms(ScreenPrograms& programs);

  QSettings settings_;
  UserFolders folders_;
  std::unique_ptr<RecentFileList> recentFiles_;
  std::unique_ptr<CMainFrame> mainFrame_;
  // The open screen's link to its processor; goes before the screen does (declared after the
  // main frame, so it is also destroyed first at exit).
  std::unique_ptr<ScreenController> controller_;
};

}  // namespace korvex
