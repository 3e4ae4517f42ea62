// The application shell: start-up screen and menus, model command, title, About box, recent
// files and the program folder.
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/AboutDlg.h"
#include "app/KorvexLink.h"
#include "app/MainFrm.h"
#include "app/RecentFileList.h"
#include "screens/ModelScreen.h"

using namespace korvex;

namespace {

// Returns menu texts in order with each separator as "-", so a menu can be compared with a single
// QStringList.
QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) {
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

// The device menu's commands in menu order. closingShowsTheModelMenu triggers index 3, the last
// one.
const QStringList kModelCommands{"Morrow24", "Morrow26", "Morrow36", "Tallis48"};

// Returns the first action whose text matches exactly, mnemonic ampersand included, or nullptr.
QAction* Find(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

// Each test builds its own frame over a RecentFileList that reads and writes the INI settings made
// in init.
class AppShellTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void startsWithTheFourByEightScreenAndModelMenu();
  void tallis48ReplacesTheScreen();
  void closingShowsTheModelMenu();
  void modelCommandsOpenTheirFamily_data();
  void modelCommandsOpenTheirFamily();
  void refusedCloseKeepsTheScreen();
  void recentFilesAppearInTheFileMenu();
  void appTitle();
  void aboutBox();
  void recentFileListKeepsFourNewestFirst();
  void musicFolderCreatedUnlessNameTaken();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QSettings> settings_;
};

// QtTest calls init before every test function, so each test gets a new temporary folder with an
// empty settings file. Replacing dir_ removes the previous folder.
void AppShellTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  settings_ = std::make_unique<QSettings>(dir_->filePath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat);
}

void AppShellTest::startsWithTheFourByEightScreenAndModelMenu() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  // Before any screen is open the title has no leading spaces. Opening the start screen gives it
  // two.
  QCOMPARE(frame.windowTitle(), QStringLiteral("Sonvale Tonarix"));
  std::vector<ModelScreen*> opened;
  connect(&frame, &CMainFrame::screenOpened, this,
          [&opened](ModelScreen* screen) { opened.push_back(screen); });
  frame.OpenStartScreen();
  QVERIFY(frame.Screen() != nullptr);
  // screenOpened fires exactly once, with the screen the frame then holds.
  QCOMPARE(opened, std::vector<ModelScreen*>{frame.Screen()});
  // The start-up screen has no file menu, only the model menu, so the family can be changed.
  const QList<QAction*> menus = frame.menuBar()->actions();
  QCOMPARE(Texts(menus), QStringList{QStringLiteral("&Device")});
  QCOMPARE(Texts(menus[0]->menu()->actions()), kModelCommands);
  QCOMPARE(frame.windowTitle(), QStringLiteral("  Sonvale Tonarix"));
  QCOMPARE(frame.size(), QSize(1027, 680));
  // Equal minimum and maximum sizes plus the missing maximize button keep the window at one size.
  QCOMPARE(frame.minimumSize(), frame.maximumSize());
  QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(frame.Screen()->State().configuration, 0x48);
}

void AppShellTest::tallis48ReplacesTheScreen() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  frame.OpenStartScreen();
  QPointer<ModelScreen> first = frame.Screen();
  std::vector<ModelScreen*> closing;
  connect(&frame, &CMainFrame::screenClosing, this,
          [&closing](ModelScreen* screen) { closing.push_back(screen); });
  // The QPointer turns null once the screen is deleted. The raw address is kept first so the
  // screenClosing argument can still be compared.
  ModelScreen* const firstAddress = first.data();
  // Replaces the start screen: screenClosing fires once with the old screen, which is then
  // deleted.
  frame.OnTallis48();
  QCOMPARE(closing, std::vector<ModelScreen*>{firstAddress});
  QVERIFY(first.isNull());
  QVERIFY(frame.Screen() != nullptr);
  const QList<QAction*> menus = frame.menuBar()->actions();
  QCOMPARE(Texts(menus), (QStringList{"&File", "&Device", "&Help"}));
  QCOMPARE(Texts(menus[1]->menu()->actions()), kModelCommands);
  const QList<QAction*> file = menus[0]->menu()->actions();
  // Index 4 is the recent-file entry, which stays disabled while the list is empty. Open and Save
  // carry Ctrl+O and Ctrl+S.
  QCOMPARE(Texts(file),
           (QStringList{"&Open...", "&Close", "&Save", "-", "Recent File", "-", "E&xit"}));
  QCOMPARE(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  QCOMPARE(file[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  QVERIFY(file[0]->isEnabled());
  QVERIFY(file[2]->isEnabled());
  QVERIFY(!file[4]->isEnabled());
  QVERIFY(file[1]->isEnabled());
  // This help entry differs from the one shown when no screen is open, which
  // closingShowsTheModelMenu checks.
  QCOMPARE(Texts(menus[2]->menu()->actions()), QStringList{"&About Quenby48W..."});
}

void AppShellTest::closingShowsTheModelMenu() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  frame.OnTallis48();
  QAction* close = Find(frame.menuBar()->actions()[0]->menu()->actions(), "&Close");
  QVERIFY(close != nullptr);
  // Closing leaves no screen. The File menu disappears and the help entry changes back, while the
  // device menu stays.
  close->trigger();
  QVERIFY(frame.Screen() == nullptr);
  const QList<QAction*> menus = frame.menuBar()->actions();
  QCOMPARE(Texts(menus), (QStringList{"&Device", "&Help"}));
  QCOMPARE(Texts(menus[0]->menu()->actions()), kModelCommands);
  QCOMPARE(Texts(menus[1]->menu()->actions()), QStringList{"&About Tonarix..."});
  menus[0]->menu()->actions()[3]->trigger();  // "Tallis48"
  QVERIFY(frame.Screen() != nullptr);
  QCOMPARE(frame.Screen()->Model(), ScreenModel::k4x8);
  QCOMPARE(frame.windowTitle(), QStringLiteral("  Sonvale Tonarix"));
}

void AppShellTest::modelCommandsOpenTheirFamily_data() {
  QTest::addColumn<QString>("command");
  // The model is stored as int and compared as int with the screen's model.
  QTest::addColumn<int>("model");
  QTest::addColumn<int>("inputs");
  QTest::addColumn<int>("outputs");
  QTest::newRow("Morrow24") << "Morrow24" << int(ScreenModel::k2x4) << 2 << 4;
  QTest::newRow("Morrow26") << "Morrow26" << int(ScreenModel::k2x6) << 2 << 6;
  QTest::newRow("Morrow36") << "Morrow36" << int(ScreenModel::k3x6) << 3 << 6;
  QTest::newRow("Tallis48") << "Tallis48" << int(ScreenModel::k4x8) << 4 << 8;
}

void AppShellTest::modelCommandsOpenTheirFamily() {
  QFETCH(QString, command);
  QFETCH(int, model);
  QFETCH(int, inputs);
  QFETCH(int, outputs);
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  frame.OpenStartScreen();
  // SetAppTitle drops the leading spaces, and opening a family's screen below puts them back.
  frame.SetAppTitle(QStringLiteral("Sonvale Tonarix"));  // as after a configuration report
  QPointer<ModelScreen> first = frame.Screen();
  QAction* action = Find(frame.menuBar()->actions()[0]->menu()->actions(), command);
  QVERIFY(action != nullptr);
  action->trigger();
  QVERIFY(first.isNull());
  ModelScreen* screen = frame.Screen();
  QVERIFY(screen != nullptr);
  QCOMPARE(int(screen->Model()), model);
  QCOMPARE(screen->InputStripCount(), inputs);
  QCOMPARE(screen->OutputStripCount(), outputs);
  // Exactly one ModelScreen child remains, so the previous screen is deleted rather than hidden.
  QCOMPARE(frame.findChildren<ModelScreen*>().size(), 1);
  QCOMPARE(frame.windowTitle(), QStringLiteral("  Sonvale Tonarix"));
  const QList<QAction*> menus = frame.menuBar()->actions();
  QCOMPARE(Texts(menus), (QStringList{"&File", "&Device", "&Help"}));
  // From a family's screen straight to another family.
  QAction* back = Find(menus[1]->menu()->actions(), QStringLiteral("Morrow24"));
  QVERIFY(back != nullptr);
  back->trigger();
  QCOMPARE(frame.Screen()->Model(), ScreenModel::k2x4);
  QCOMPARE(frame.findChildren<ModelScreen*>().size(), 1);
}

// The close question runs before any screen is replaced or closed, and counting its calls shows
// each path asks once: 1 after the menu command, 2 after CloseScreen, 3 after OpenModel.
void AppShellTest::refusedCloseKeepsTheScreen() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  frame.OpenStartScreen();
  ModelScreen* const screen = frame.Screen();
  int asked = 0;
  bool allow = false;
  frame.SetCloseQuestion([&asked, &allow] {
    ++asked;
    return allow;
  });
  QSignalSpy closing(&frame, &CMainFrame::screenClosing);
  QSignalSpy opened(&frame, &CMainFrame::screenOpened);
  Find(frame.menuBar()->actions()[0]->menu()->actions(), QStringLiteral("Morrow36"))->trigger();
  // After a refusal the same screen stays, neither signal fires, and the menu bar still shows only
  // the device menu.
  QCOMPARE(asked, 1);
  QCOMPARE(frame.Screen(), screen);
  QCOMPARE(closing.count(), 0);
  QCOMPARE(opened.count(), 0);
  QCOMPARE(Texts(frame.menuBar()->actions()), QStringList{QStringLiteral("&Device")});
  QVERIFY(!frame.CloseScreen());
  QCOMPARE(frame.Screen(), screen);

  allow = true;
  QVERIFY(frame.OpenModel(ScreenModel::k3x6));
  QCOMPARE(asked, 3);
  QCOMPARE(closing.count(), 1);
  QCOMPARE(opened.count(), 1);
  QCOMPARE(frame.Screen()->Model(), ScreenModel::k3x6);
}

void AppShellTest::recentFilesAppearInTheFileMenu() {
  RecentFileList recent(*settings_);
  // Added before the screen opens, so the File menu is built with one recent entry.
  recent.Add(dir_->filePath(QStringLiteral("a.dia1")));
  CMainFrame frame(recent);
  frame.OnTallis48();
  const QList<QAction*> file = frame.menuBar()->actions()[0]->menu()->actions();
  // The menu still has seven actions: the one file takes index 4, prefixed with "&1 ".
  QCOMPARE(file.size(), 7);
  QCOMPARE(file[4]->text(), QStringLiteral("&1 ") + dir_->filePath(QStringLiteral("a.dia1")));
}

void AppShellTest::appTitle() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  QCOMPARE(frame.AppTitle(), QStringLiteral("  Sonvale Tonarix"));
  frame.SetAppTitle(QStringLiteral("Sonvale Tonarix"));
  QCOMPARE(frame.windowTitle(), QStringLiteral("Sonvale Tonarix"));
  QCOMPARE(frame.AppTitle(), QStringLiteral("Sonvale Tonarix"));
}

void AppShellTest::aboutBox() {
  CAboutDlg about;
  QCOMPARE(about.windowTitle(), QStringLiteral("About Tonarix"));
  QCOMPARE(about.findChild<QLabel*>(QStringLiteral("version"))->text(),
           QStringLiteral("Quenby48W 1.0"));
}

void AppShellTest::recentFileListKeepsFourNewestFirst() {
  {
    // Five names in a list that keeps four drop the oldest, 1.dia1. Adding 3.dia1 again moves it
    // to the front without duplicating it, which gives 3, 5, 4, 2. The inner block ends this list
    // before a second list reads the same settings.
    RecentFileList recent(*settings_);
    for (const char* name : {"1.dia1", "2.dia1", "3.dia1", "4.dia1", "5.dia1"}) {
      recent.Add(dir_->filePath(QString::fromLatin1(name)));
    }
    recent.Add(dir_->filePath(QStringLiteral("3.dia1")));
  }
  RecentFileList reread(*settings_);
  QStringList expected;
  for (const char* name : {"3.dia1", "5.dia1", "4.dia1", "2.dia1"}) {
    expected << dir_->filePath(QString::fromLatin1(name));
  }
  QCOMPARE(reread.Files(), expected);
  // Removing 5.dia1 leaves three entries, and the fourth entry's key is deleted rather than left
  // behind.
  reread.Remove(expected[1]);
  QCOMPARE(RecentFileList(*settings_).Files().size(), 3);
  QVERIFY(!settings_->contains(QStringLiteral("Recent File List/File4")));
}

void AppShellTest::musicFolderCreatedUnlessNameTaken() {
  const QDir work(dir_->path());
  // Returns true both when it creates the folder and when the folder already exists.
  QVERIFY(EnsureMusicFolder(work));
  QVERIFY(QFileInfo(work.filePath("MusicFile")).isDir());
  QVERIFY(EnsureMusicFolder(work));  // an existing folder is kept

  QTemporaryDir other;
  QFile blocker(QDir(other.path()).filePath("MusicFile"));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A plain file with the folder's name makes it return false, and the file is left as it was.
  QVERIFY(!EnsureMusicFolder(QDir(other.path())));
  QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

QTEST_MAIN(AppShellTest)
#include "AppShellTest.moc"
