#include "app/MainFrm.h"

#include <QMenuBar>
#include <memory>

#include "app/AboutDlg.h"
#include "app/RecentFileList.h"
#include "screens/VQ4_8View.h"

namespace korvex {

namespace {

constexpr const char* kNotAvailable = "Not available yet";

QAction* NotAvailable(QAction* action) {
  action->setEnabled(false);
  action->setToolTip(QString::fromLatin1(kNotAvailable));
  return action;
}

}  // namespace

CMainFrame::CMainFrame(RecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      recentFiles_(recentFiles),
      appTitle_(QString::fromLatin1(kTitle)) {
  setFixedSize(kWidth, kHeight);
  setWindowTitle(QStringLiteral("Sonvale Tonarix"));
  ShowNoDocumentMenu();
}

void CMainFrame::OpenStartScreen() {
  OpenScreen(ScreenMenu::StartUp);
}

void CMainFrame::OnTallis48() {
  CloseScreen();
  OpenScreen(ScreenMenu::File);
}

void CMainFrame::OpenScreen(ScreenMenu menu) {
  auto* holder = new QWidget(this);
  holder->setAutoFillBackground(true);
  QPalette look = holder->palette();
  look.setColor(QPalette::Window, CVQ4_8View::kBackground);
  holder->setPalette(look);
  screen_ = new CVQ4_8View(holder);
  screen_->move(0, 0);
  setCentralWidget(holder);
  if (menu == ScreenMenu::StartUp) {
    ShowStartUpMenu();
  } else {
    ShowFileMenu();
  }
  UpdateTitle();
  emit screenOpened(screen_);
}

void CMainFrame::CloseScreen() {
  if (screen_ == nullptr) {
    return;
  }
  emit screenClosing(screen_);
  screen_ = nullptr;
  const std::unique_ptr<QWidget> holder(takeCentralWidget());
  ShowNoDocumentMenu();
  UpdateTitle();
}

void CMainFrame::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CMainFrame::SetAppTitle(const QString& text) {
  appTitle_ = text;
  setWindowTitle(text);
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(QString::fromLatin1(kTitle));
}

void CMainFrame::ShowNoDocumentMenu() {
  auto* bar = new QMenuBar(this);
  QMenu* device = bar->addMenu(QStringLiteral("&Device"));
  // "Morrow24" and "Morrow36" join this menu once their screens exist.
  connect(device->addAction(QStringLiteral("Tallis48")), &QAction::triggered, this,
          &CMainFrame::OnTallis48);
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("&About Tonarix...")), &QAction::triggered, this,
          &CMainFrame::OnAbout);
  setMenuBar(bar);
}

void CMainFrame::ShowStartUpMenu() {
  auto* bar = new QMenuBar(this);
  bar->addSeparator();
  setMenuBar(bar);
}

void CMainFrame::ShowFileMenu() {
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setToolTipsVisible(true);
  QAction* open = NotAvailable(file->addAction(QStringLiteral("&Open...")));
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  connect(file->addAction(QStringLiteral("&Close")), &QAction::triggered, this,
          &CMainFrame::CloseScreen);
  QAction* save = NotAvailable(file->addAction(QStringLiteral("&Save")));
  save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  file->addSeparator();
  if (recentFiles_.Files().isEmpty()) {
    file->addAction(QStringLiteral("Recent File"))->setEnabled(false);
  } else {
    int number = 1;
    for (const QString& path : recentFiles_.Files()) {
      NotAvailable(file->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path)));
    }
  }
  file->addSeparator();
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("&About Quenby48W...")), &QAction::triggered, this,
          &CMainFrame::OnAbout);
  setMenuBar(bar);
}

}  // namespace korvex
