// The main window: one model screen at a time, the menus that go with it, the title and the
// About box.
#pragma once

#include <QMainWindow>
#include <QString>

namespace korvex {

class CVQ4_8View;
class RecentFileList;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1027;
  static constexpr int kHeight = 680;
  static constexpr const char* kTitle = "  Sonvale Tonarix";

  // Which menu a screen brings: the start-up screen brings a menu holding only a separator,
  // screens opened from the model menu bring the file menu.
  enum class ScreenMenu { StartUp, File };

  explicit CMainFrame(RecentFileList& recentFiles, QWidget* parent = nullptr);

  // Opens the 4-input/8-output screen as the start-up screen.
  void OpenStartScreen();
  // The "Tallis48" command: closes the open screen, then opens a new 4-input/8-output screen.
  void OnTallis48();
  // The close command: closes the open screen, if any.
  void CloseScreen();
  void OnAbout();

  // Sets the caption and the name used as caption of the program's message boxes.
  void SetAppTitle(const QString& text);
  [[nodiscard]] QString AppTitle() const { return appTitle_; }

  [[nodiscard]] CVQ4_8View* Screen() const { return screen_; }

 signals:
  // A new screen exists and waits for its session; emitted before it is shown.
  void screenOpened(korvex::CVQ4_8View* screen);
  // The screen is about to go.
  void screenClosing(korvex::CVQ4_8View* screen);

 private:
  void OpenScreen(ScreenMenu menu);
  void ShowNoDocumentMenu();
  void ShowStartUpMenu();
  void ShowFileMenu();
  void UpdateTitle();

  RecentFileList& recentFiles_;
  CVQ4_8View* screen_ = nullptr;
  QString appTitle_;
};

}  // namespace korvex
