/*
 * Runs the main window's single screen slot and its menu bars. OpenScreen puts a family screen
 * from MakeScreen inside a filled holder widget, picks the start-up or file menu bar and announces
 * the screen with screenOpened. CloseScreen asks the close question, announces screenClosing, then
 * deletes the holder and falls back to the no-document menu. Every menu bar is built anew and
 * replaces the previous one through setMenuBar, so the bar is rebuilt whenever the edit actions,
 * the recent files or the screen change.
 */
#include "app/MainFrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <memory>

#include "app/AboutDlg.h"
#include "app/RecentFileList.h"
#include "screens/VQ2_4View.h"
#include "screens/VQ2_6View.h"
#include "screens/VQ3_6View.h"
#include "screens/VQ4_8View.h"

namespace korvex {

namespace {

// The model commands of the "&Device" menu, in menu order.
struct ModelCommand {
  const char* text;
  ScreenModel model;
};
// AddModelMenu adds one action per row in this order, and each action opens its row's family.
constexpr std::array<ModelCommand, 4> kModelCommands{{{"Morrow24", ScreenModel::k2x4},
                                                      {"Morrow26", ScreenModel::k2x6},
                                                      {"Morrow36", ScreenModel::k3x6},
                                                      {"Tallis48", ScreenModel::k4x8}}};

// Any value not listed, k4x8 included, falls through to the 4x8 screen, so this never returns
// null.
ModelScreen* MakeScreen(ScreenModel model, QWidget* parent) {
  switch (model) {
    case ScreenModel::k2x4:
      return new CVQ2_4View(parent);
    case ScreenModel::k2x6:
      return new CVQ2_6View(parent);
    case ScreenModel::k3x6:
      return new CVQ3_6View(parent);
    case ScreenModel::k4x8:
      break;
  }
  return new CVQ4_8View(parent);
}

}  // namespace

// The window has no maximize button and a fixed size, and starts with the no-document menu because
// no screen exists yet.
CMainFrame::CMainFrame(RecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      recentFiles_(recentFiles),
      appTitle_(QString::fromLatin1(kTitle)) {
  setFixedSize(kWidth, kHeight);
  setWindowTitle(QStringLiteral("Sonvale Tonarix"));
  ShowNoDocumentMenu();
}

void CMainFrame::OpenStartScreen(ScreenModel model) {
  // Only the 4x8 family starts with the start-up menu (Edit and Device, no File); any other family
  // named at start gets the file menu, as if it were chosen from Device.
  OpenScreen(model, model == ScreenModel::k4x8 ? ScreenMenu::StartUp : ScreenMenu::File);
}

bool CMainFrame::OpenModel(ScreenModel model) {
  // A refused close leaves the old screen and its menus in place and opens nothing.
  if (!CloseScreen()) {
    return false;
  }
  OpenScreen(model, ScreenMenu::File);
  return true;
}

void CMainFrame::OpenScreen(ScreenModel model, ScreenMenu menu) {
  // The holder becomes the central widget and paints the screen background around the screen,
  // which is created as its child; CloseScreen deletes the holder to remove the screen.
  auto* holder = new QWidget(this);
  holder->setAutoFillBackground(true);
  QPalette look = holder->palette();
  look.setColor(QPalette::Window, ModelScreen::kBackground);
  holder->setPalette(look);
  screen_ = MakeScreen(model, holder);
  screen_->move(0, 0);
  setCentralWidget(holder);
  // Recorded so that RefreshFileMenu and SetEditActions later rebuild the same kind of bar.
  menu_ = menu;
  if (menu == ScreenMenu::StartUp) {
    ShowStartUpMenu();
  } else {
    ShowFileMenu();
  }
  UpdateTitle();
  // Emitted last, after the menus and title are set, so receivers find the new screen fully in
  // place.
  emit screenOpened(screen_);
}

bool CMainFrame::CloseScreen() {
  if (screen_ == nullptr) {
    return true;
  }
  // Without a close question set, the screen closes unasked.
  if (closeQuestion_ && !closeQuestion_()) {
    return false;
  }
  // Emitted while screen_ still points to a live widget and before the holder is destroyed, so
  // receivers can detach from it.
  emit screenClosing(screen_);
  screen_ = nullptr;
  // The edit actions belong to the closing screen's controller, so they go with it; the
  // no-document bar has no Edit menu anyway.
  editActions_.clear();
  documentName_.clear();
  setWindowModified(false);
  // takeCentralWidget releases the holder from the window; the unique_ptr deletes it, and the
  // screen inside it, when this function returns, after the menus and title were reset.
  const std::unique_ptr<QWidget> holder(takeCentralWidget());
  ShowNoDocumentMenu();
  UpdateTitle();
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // With no screen open the window closes without asking; a refused question keeps the window
  // open.
  if (screen_ != nullptr && closeQuestion_ && !closeQuestion_()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void CMainFrame::ShowDocument(const QString& name, bool modified) {
  documentName_ = name;
  setWindowTitle(TitleWith(appTitle_));
  setWindowModified(modified);
}

// Example: name "A.prg" and base "  Title" give "A.prg[*] - Title"; the base's leading spaces are
// trimmed only when a name is shown.
QString CMainFrame::TitleWith(const QString& base) const {
  // "[*]" is where Qt puts the modified mark.
  return documentName_.isEmpty() ? base
                                 : QStringLiteral("%1[*] - %2").arg(documentName_, base.trimmed());
}

void CMainFrame::RefreshFileMenu() {
  // Only the file menu lists recent files, so the start-up and no-document bars are left as they
  // are.
  if (screen_ != nullptr && menu_ == ScreenMenu::File) {
    ShowFileMenu();
  }
}

void CMainFrame::SetEditActions(const QList<QAction*>& actions) {
  // Stored as QPointer entries, so an action deleted by its owner turns null instead of dangling;
  // AddEditMenu skips null entries.
  editActions_.clear();
  for (QAction* action : actions) {
    editActions_.append(action);
  }
  // Without a screen the actions are only kept; they appear in the bar that OpenScreen builds
  // next.
  if (screen_ == nullptr) {
    return;
  }
  // The current bar is rebuilt so the Edit menu appears, changes, or disappears for an empty list.
  if (menu_ == ScreenMenu::File) {
    ShowFileMenu();
  } else {
    ShowStartUpMenu();
  }
}

void CMainFrame::AddEditMenu(QMenuBar& bar) {
  if (editActions_.isEmpty()) {
    return;
  }
  QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
  // With three actions (undo, redo, history) the separator goes before the third; a single action
  // gets none because of i > 0.
  for (qsizetype i = 0; i < editActions_.size(); ++i) {
    if (i > 0 && i + 1 == editActions_.size()) {
      edit->addSeparator();  // the history window's entry stands apart
    }
    if (editActions_[i] != nullptr) {
      edit->addAction(editActions_[i]);
    }
  }
}

void CMainFrame::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CMainFrame::SetAppTitle(const QString& text) {
  appTitle_ = text;
  setWindowTitle(TitleWith(text));
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(TitleWith(QString::fromLatin1(kTitle)));
}

void CMainFrame::ShowNoDocumentMenu() {
  // The bar is a child of the window; setMenuBar deletes the previous bar together with its menus
  // and connections.
  auto* bar = new QMenuBar(this);
  AddModelMenu(*bar);
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("&About Tonarix...")), &QAction::triggered, this,
          &CMainFrame::OnAbout);
  setMenuBar(bar);
}

// The start-up screen has no file menu, but the family can be changed from it.
void CMainFrame::ShowStartUpMenu() {
  auto* bar = new QMenuBar(this);
  AddEditMenu(*bar);
  AddModelMenu(*bar);
  setMenuBar(bar);
}

void CMainFrame::AddModelMenu(QMenuBar& bar) {
  QMenu* device = bar.addMenu(QStringLiteral("&Device"));
  for (const ModelCommand& command : kModelCommands) {
    // Each action captures its family by value; the result of OpenModel is dropped, so a refused
    // close simply leaves everything as it was.
    connect(device->addAction(QString::fromLatin1(command.text)), &QAction::triggered, this,
            [this, model = command.model] { OpenModel(model); });
  }
}

void CMainFrame::ShowFileMenu() {
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setToolTipsVisible(true);
  QAction* open = file->addAction(QStringLiteral("&Open..."));
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  connect(open, &QAction::triggered, this, &CMainFrame::openRequested);
  connect(file->addAction(QStringLiteral("&Close")), &QAction::triggered, this,
          &CMainFrame::CloseScreen);
  QAction* save = file->addAction(QStringLiteral("&Save"));
  save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  connect(save, &QAction::triggered, this, &CMainFrame::saveRequested);
  file->addSeparator();
  // An empty list shows one disabled placeholder entry rather than nothing.
  if (recentFiles_.Files().isEmpty()) {
    file->addAction(QStringLiteral("Recent File"))->setEnabled(false);
  } else {
    int number = 1;
    // Entries are numbered from 1 with a mnemonic, e.g. "&1 /data/a.prg"; each action captures its
    // own copy of the path and emits recentFileRequested with it.
    for (const QString& path : recentFiles_.Files()) {
      connect(file->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path)),
              &QAction::triggered, this, [this, path] { emit recentFileRequested(path); });
    }
  }
  file->addSeparator();
  // Exit goes through close(), so closeEvent asks the close question before quitting.
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
  // The bar's menus end up in this order: File, Edit (only when actions exist), Device, Help.
  AddEditMenu(*bar);
  AddModelMenu(*bar);
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("&About Quenby48W...")), &QAction::triggered, this,
          &CMainFrame::OnAbout);
  setMenuBar(bar);
}

}  // namespace korvex
