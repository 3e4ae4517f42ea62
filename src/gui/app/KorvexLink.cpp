#include "app/KorvexLink.h"

#include <QFileInfo>

#include "app/MainFrm.h"
#include "app/RecentFileList.h"

namespace korvex {

bool EnsureMusicFolder(const QDir& workingDir) {
  const QString name = QString::fromLatin1(CKorvexLinkApp::kMusicFolder);
  const QFileInfo existing(workingDir.filePath(name));
  if (!existing.exists()) {
    workingDir.mkdir(name);
  }
  return QFileInfo(workingDir.filePath(name)).isDir();
}

CKorvexLinkApp::CKorvexLinkApp()
    : settings_(QString::fromLatin1(kSettingsKey), QStringLiteral("KorvexLink")),
      recentFiles_(std::make_unique<RecentFileList>(settings_)),
      mainFrame_(std::make_unique<CMainFrame>(*recentFiles_)) {}

CKorvexLinkApp::~CKorvexLinkApp() = default;

void CKorvexLinkApp::Start(const QDir& workingDir) {
  mainFrame_->OpenStartScreen();
  mainFrame_->show();
  EnsureMusicFolder(workingDir);
}

}  // namespace korvex
