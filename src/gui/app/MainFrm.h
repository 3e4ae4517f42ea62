// The main window: one model screen at a time, the menus that go with it, the title and the
// About box. Choosing another processor family closes the open screen and opens the family's
// screen in its place.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

#include "programs/FileProfile.h"

namespace korvex {

class ModelScreen;
class RecentFileList;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1027;
  static constexpr int kHeight = 680;
  static constexpr const char* kTitle = "  Sonvale Tonarix";

  // Which menu a screen brings: the start-up screen brings the model menu alone, screens opened
  // from the model menu bring the file menu too.
  enum class ScreenMenu { StartUp, File };

  // Asked before the open screen closes (another family chosen, "Close"); false keeps the screen
  // and abandons what asked. Without one, screens close unasked.
  using CloseQuestion = std::function<bool()>;

  explicit CMainFrame(RecentFileList& recentFiles, QWidget* parent = nullptr);

  void SetCloseQuestion(CloseQuestion ask) { closeQuestion_ = std::move(ask); }

  // Opens the first screen: the 4-input/8-output screen with the start-up menu, or another
  // family's screen as its model command opens it.
  void OpenStartScreen(ScreenModel model = ScreenModel::k4x8);
  // A model command ("Morrow24", "Morrow26", "Morrow36", "Tallis48"): closes the open screen,
  // then opens a new screen of the family. False when the open screen refused to close.
  bool OpenModel(ScreenModel model);
  void OnTallis48() { OpenModel(ScreenModel::k4x8); }
  // The close command: closes the open screen, if any. False when it refused to close.
  bool CloseScreen();
  void OnAbout();

  // The open document's name and whether it has unsaved changes, shown in the title.
  void ShowDocument(const QString& name, bool modified);
  // Rebuilds the File menu after the recent-file list changed.
  void RefreshFileMenu();
  // The open screen's Edit menu: its undo, redo and history actions (owned by the screen's
  // controller). An empty list removes the menu.
  void SetEditActions(const QList<QAction*>& actions);

  // Sets the caption and the name used as caption of the program's message boxes.
  void SetAppTitle(const QString& text);
  [[nodiscard]] QString AppTitle() const { return appTitle_; }

  [[nodiscard]] ModelScreen* Screen() const { return screen_; }

 signals:
  // A new screen exists and waits for its session; emitted before it is shown.
  void screenOpened(korvex::ModelScreen* screen);
  // The screen is about to go.
  void screenClosing(korvex::ModelScreen* screen);
  // File menu commands for the open screen.
  void openRequested();
  void saveRequested();
  void recentFileRequested(const QString& path);

 protected:
  // Quitting asks the close question too.
  void closeEvent(QCloseEvent* event) override;

 private:
  void OpenScreen(ScreenModel model, ScreenMenu menu);
  void ShowNoDocumentMenu();
  void ShowStartUpMenu();
  void ShowFileMenu();
  void AddModelMenu(QMenuBar& bar);
  void AddEditMenu(QMenuBar& bar);
  void UpdateTitle();
  [[nodiscard]] QString TitleWith(const QString& base) const;

  RecentFileList& recentFiles_;
  ModelScreen* screen_ = nullptr;
  QString appTitle_;
  CloseQuestion closeQuestion_;
  QString documentName_;
  ScreenMenu menu_ = ScreenMenu::StartUp;
  QList<QPointer<QAction>> editActions_;
};

}  // namespace korvex
