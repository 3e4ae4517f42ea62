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
#include "screens/VQ4_8View.h"

using namespace korvex;

namespace {

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) {
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

QAction* Find(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

class AppShellTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void startsWithTheFourByEightScreenAndSeparatorMenu();
  void tallis48ReplacesTheScreen();
  void closingShowsTheModelMenu();
  void recentFilesAppearInTheFileMenu();
  void appTitle();
  void aboutBox();
  void recentFileListKeepsFourNewestFirst();
  void musicFolderCreatedUnlessNameTaken();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QSettings> settings_;
};

void AppShellTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  settings_ = std::make_unique<QSettings>(dir_->filePath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat);
}

void AppShellTest::startsWithTheFourByEightScreenAndSeparatorMenu() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  QCOMPARE(frame.windowTitle(), QStringLiteral("Sonvale Tonarix"));
  std::vector<CVQ4_8View*> opened;
  connect(&frame, &CMainFrame::screenOpened, this,
          [&opened](CVQ4_8View* screen) { opened.push_back(screen); });
  frame.OpenStartScreen();
  QVERIFY(frame.Screen() != nullptr);
  QCOMPARE(opened, std::vector<CVQ4_8View*>{frame.Screen()});
  QCOMPARE(Texts(frame.menuBar()->actions()), QStringList{QStringLiteral("-")});
  QCOMPARE(frame.windowTitle(), QStringLiteral("  Sonvale Tonarix"));
  QCOMPARE(frame.size(), QSize(1027, 680));
  QCOMPARE(frame.minimumSize(), frame.maximumSize());
  QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(frame.Screen()->State().configuration, 0x48);
}

void AppShellTest::tallis48ReplacesTheScreen() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  frame.OpenStartScreen();
  QPointer<CVQ4_8View> first = frame.Screen();
  std::vector<CVQ4_8View*> closing;
  connect(&frame, &CMainFrame::screenClosing, this,
          [&closing](CVQ4_8View* screen) { closing.push_back(screen); });
  CVQ4_8View* const firstAddress = first.data();
  frame.OnTallis48();
  QCOMPARE(closing, std::vector<CVQ4_8View*>{firstAddress});
  QVERIFY(first.isNull());
  QVERIFY(frame.Screen() != nullptr);
  const QList<QAction*> menus = frame.menuBar()->actions();
  QCOMPARE(Texts(menus), (QStringList{"&File", "&Help"}));
  const QList<QAction*> file = menus[0]->menu()->actions();
  QCOMPARE(Texts(file),
           (QStringList{"&Open...", "&Close", "&Save", "-", "Recent File", "-", "E&xit"}));
  QCOMPARE(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  QCOMPARE(file[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  QVERIFY(!file[0]->isEnabled());
  QVERIFY(!file[0]->toolTip().isEmpty());
  QVERIFY(!file[4]->isEnabled());
  QVERIFY(file[1]->isEnabled());
  QCOMPARE(Texts(menus[1]->menu()->actions()), QStringList{"&About Quenby48W..."});
}

void AppShellTest::closingShowsTheModelMenu() {
  RecentFileList recent(*settings_);
  CMainFrame frame(recent);
  frame.OnTallis48();
  QAction* close = Find(frame.menuBar()->actions()[0]->menu()->actions(), "&Close");
  QVERIFY(close != nullptr);
  close->trigger();
  QVERIFY(frame.Screen() == nullptr);
  const QList<QAction*> menus = frame.menuBar()->actions();
  QCOMPARE(Texts(menus), (QStringList{"&Device", "&Help"}));
  QCOMPARE(Texts(menus[0]->menu()->actions()), QStringList{"Tallis48"});
  QCOMPARE(Texts(menus[1]->menu()->actions()), QStringList{"&About Tonarix..."});
  menus[0]->menu()->actions()[0]->trigger();
  QVERIFY(frame.Screen() != nullptr);
  QCOMPARE(frame.windowTitle(), QStringLiteral("  Sonvale Tonarix"));
}

void AppShellTest::recentFilesAppearInTheFileMenu() {
  RecentFileList recent(*settings_);
  recent.Add(dir_->filePath(QStringLiteral("a.dia1")));
  CMainFrame frame(recent);
  frame.OnTallis48();
  const QList<QAction*> file = frame.menuBar()->actions()[0]->menu()->actions();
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
  reread.Remove(expected[1]);
  QCOMPARE(RecentFileList(*settings_).Files().size(), 3);
  QVERIFY(!settings_->contains(QStringLiteral("Recent File List/File4")));
}

void AppShellTest::musicFolderCreatedUnlessNameTaken() {
  const QDir work(dir_->path());
  QVERIFY(EnsureMusicFolder(work));
  QVERIFY(QFileInfo(work.filePath("MusicFile")).isDir());
  QVERIFY(EnsureMusicFolder(work));  // an existing folder is kept

  QTemporaryDir other;
  QFile blocker(QDir(other.path()).filePath("MusicFile"));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QVERIFY(!EnsureMusicFolder(QDir(other.path())));
  QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

QTEST_MAIN(AppShellTest)
#include "AppShellTest.moc"
