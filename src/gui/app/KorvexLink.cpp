/*
 * Wires the application object. The constructor builds the settings, the recent-file list and the
 * main frame, and keeps one ScreenController per opened screen. The File menu's open, save and
 * recent-file requests go to that controller's programs and do nothing while no screen is open.
 * Start opens the first screen, then links and opens a file.
 */
#include "app/KorvexLink.h"

#include <QStandardPaths>
#include <filesystem>

#include "app/MainFrm.h"
#include "app/RecentFileList.h"
#include "programs/FileProfile.h"
#include "programs/PasswordFile.h"
#include "programs/ScreenPrograms.h"
#include "screens/DocumentHistory.h"
#include "screens/ModelScreen.h"
#include "screens/ScreenController.h"
#include "screens/SettingsDialogs.h"

namespace korvex {

// Converts the folder to a path through its absolute path before the path-based check.
bool EnsureMusicFolder(const QDir& userFolder) {
  return EnsureMusicFolder(std::filesystem::path(userFolder.absolutePath().toStdString()));
}

// Neither folder is created here. The documents folder is a KorvexLink folder inside the
// platform's documents location.
UserFolders UserFolders::Standard() {
  UserFolders folders;
  folders.documents =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/KorvexLink");
  folders.appData = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  return folders;
}

QString UserFolders::ProgramFolder() const {
  return QString::fromStdString(
      DialogFolder(FileProfileFor(ScreenModel::k4x8), documents.absolutePath().toStdString())
          .string());
}

// Creates the app data folder, with any missing parents, before giving a path inside it; mkpath's
// result is not checked.
QString UserFolders::PasswordFilePath() const {
  appData.mkpath(QStringLiteral("."));
  return QString::fromStdString(
      PasswordFile::PathIn(appData.absolutePath().toStdString()).string());
}

// recentFiles_ holds settings_ and mainFrame_ holds the list, so these members must stay declared
// in this order.
CKorvexLinkApp::CKorvexLinkApp()
    : settings_(QString::fromLatin1(kSettingsKey), QStringLiteral("KorvexLink")),
      recentFiles_(std::make_unique<RecentFileList>(settings_)),
      mainFrame_(std::make_unique<CMainFrame>(*recentFiles_)) {
  // Every screen gets its device session; the controller goes before its screen.
  QObject::connect(
      mainFrame_.get(), &CMainFrame::screenOpened, mainFrame_.get(), [this](ModelScreen* screen) {
        // Opening a screen replaces any earlier controller, which is destroyed.
        controller_ = std::make_unique<ScreenController>(*screen);
        controller_->Settings().SetPasswordFile(folders_.PasswordFilePath().toStdString(),
                                                SettingsDialogs::PasswordSettingsFrom(settings_));
        QObject::connect(controller_.get(), &ScreenController::appTitleRequested, mainFrame_.get(),
                         &CMainFrame::SetAppTitle);
        ConnectPrograms(controller_->Programs());
        DocumentHistory& history = controller_->History();
        mainFrame_->SetEditActions(
            {history.UndoAction(), history.RedoAction(), history.HistoryAction()});
      });
  QObject::connect(mainFrame_.get(), &CMainFrame::openRequested, mainFrame_.get(), [this] {
    if (controller_) {
      controller_->Programs().OpenFile();
    }
  });
  QObject::connect(mainFrame_.get(), &CMainFrame::saveRequested, mainFrame_.get(), [this] {
    if (controller_) {
      controller_->Programs().Save();
    }
  });
  QObject::connect(mainFrame_.get(), &CMainFrame::recentFileRequested, mainFrame_.get(),
                   [this](const QString& path) {
                     if (controller_) {
                       controller_->Programs().OpenPath(path);
                     }
                   });
  // Dropping the controller here makes later file requests do nothing and lets the close question
  // pass.
  QObject::connect(mainFrame_.get(), &CMainFrame::screenClosing, mainFrame_.get(),
                   [this](ModelScreen* /*screen*/) { controller_.reset(); });
  // Closing is always allowed with no screen; otherwise the controller decides.
  mainFrame_->SetCloseQuestion(
      [this] { return controller_ == nullptr || controller_->MayClose(); });
}

CKorvexLinkApp::~CKorvexLinkApp() = default;

void CKorvexLinkApp::ConnectPrograms(ScreenPrograms& programs) {
  programs.FileDialogs().SetSettings(&settings_);
  programs.FileDialogs().SetUserFolder(folders_.documents.absolutePath());
  QObject::connect(&programs, &ScreenPrograms::fileUsed, mainFrame_.get(),
                   [this](const QString& path) {
                     recentFiles_->Add(path);
                     mainFrame_->RefreshFileMenu();
                   });
  QObject::connect(&programs, &ScreenPrograms::documentStateChanged, mainFrame_.get(),
                   &CMainFrame::ShowDocument);
  // Sends the current document state once, so the frame shows it before the first change arrives.
  programs.AnnounceDocumentState();
}

void CKorvexLinkApp::Start(const UserFolders& folders, const StartOptions& options) {
  // folders_ is assigned before the start screen opens, because the screenOpened handler reads it
  // for the password file path.
  folders_ = folders;
  mainFrame_->OpenStartScreen(options.model);
  mainFrame_->show();
  EnsureMusicFolder(folders_.documents);
  // controller_ is still null when no screen was opened, and then nothing is linked or loaded.
  if (controller_) {
    controller_->ConnectAndOpen(options.link, options.programFile);
  }
}

}  // namespace korvex
