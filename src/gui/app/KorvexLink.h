// Start-up of the desktop application: settings, the program folder, the main window and the
// first screen.
#pragma once

#include <QDir>
#include <QSettings>
#include <memory>

namespace korvex {

class CMainFrame;
class ModelScreen;
class ScreenController;
class RecentFileList;

// Creates the folder "MusicFile" in `workingDir` unless something of that name exists there.
// Returns whether a folder of that name exists afterwards.
bool EnsureMusicFolder(const QDir& workingDir);

class CKorvexLinkApp {
 public:
  static constexpr const char* kSettingsKey = "Local AppWizard-Generated Applications";
  static constexpr const char* kMusicFolder = "MusicFile";

  CKorvexLinkApp();
  ~CKorvexLinkApp();
  CKorvexLinkApp(const CKorvexLinkApp&) = delete;
  CKorvexLinkApp& operator=(const CKorvexLinkApp&) = delete;

  // Builds the main window with the 4-input/8-output screen and shows it.
  void Start(const QDir& workingDir);
  [[nodiscard]] CMainFrame& MainFrame() const { return *mainFrame_; }
  // The open screen's controller; null while no screen is open.
  [[nodiscard]] ScreenController* Controller() const { return controller_.get(); }

 private:
  QSettings settings_;
  std::unique_ptr<RecentFileList> recentFiles_;
  std::unique_ptr<CMainFrame> mainFrame_;
  // The open screen's link to its processor; goes before the screen does (declared after the
  // main frame, so it is also destroyed first at exit).
  std::unique_ptr<ScreenController> controller_;
};

}  // namespace korvex
