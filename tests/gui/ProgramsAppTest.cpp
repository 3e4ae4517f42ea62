// The application's program files: the unsaved-changes question on each occasion that would
// drop the program, the title with the file name and the modified mark, and recent files that
// open in the current screen.
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/KorvexLink.h"
#include "app/MainFrm.h"
#include "controls/XPStyleButton.h"
#include "programs/ScreenPrograms.h"
#include "screens/ModelScreen.h"
#include "screens/ScreenController.h"

using namespace korvex;

namespace {

// The four actions that would drop the current program; unsavedChangesQuestion_data pairs each of
// them with each of the three answers.
enum class Occasion { Connect, OpenFile, OtherModel, Quit };

// Scans the first menu bar entry, which is the File menu on this screen, and returns the first
// action, in menu order, whose text equals or ends with text; it returns nullptr if none matches,
// and callers that trigger the result at once rely on the entry being there.
QAction* FileMenuAction(CMainFrame& frame, const QString& text) {
  for (QAction* action : frame.menuBar()->actions().value(0)->menu()->actions()) {
    if (action->text() == text || action->text().endsWith(text)) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

// Lets QTest::addColumn<Occasion> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(Occasion)

class ProgramsAppTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void unsavedChangesQuestion_data();
  void unsavedChangesQuestion();
  void titleShowsFileAndModifiedMark();
  void recentFileOpensInTheCurrentScreen();
  void editMenuUndoesAndTheTitleFollows();

 private:
  // Starts the application with the File menu and a program file "other.dia1" whose input A
  // is switched the other way than a new program's.
  void StartApp();
  // Switches output 1 with a click: the program now has unsaved changes.
  void ChangeProgram();
  // Looked up through the controller on every call rather than cached.
  ScreenPrograms& Programs() { return app_->Controller()->Programs(); }

  // Made again in init for every test; it holds other.dia1 and saved.dia1 and serves as both user
  // folders.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<CKorvexLinkApp> app_;
  // Every text passed to the question function, in order, so tests can check that exactly one
  // question or none was asked.
  QStringList questions_;
  // What the question function replies whatever buttons it is offered; unsavedChangesQuestion sets
  // it from its data row.
  QMessageBox::StandardButton answer_ = QMessageBox::Cancel;
  // other.dia1 holds input A opposite to a new program, so comparing input A with newInputOn_
  // tells which program is loaded.
  QString otherFile_;
  QString savedFile_;
  int newInputOn_ = 0;  // input A of a new program
  int changedOn_ = 0;   // output 1 after ChangeProgram()
};

// The folder is static so it outlives every test, since QSettings keeps pointing at it for the
// whole run.
void ProgramsAppTest::initTestCase() {
  // The application's settings and recent files go to a scratch folder.
  static QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
}

void ProgramsAppTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  // Without a usable folder the files below could not be written, so the test stops here.
  QVERIFY(dir_->isValid());
  questions_.clear();
  otherFile_ = dir_->filePath(QStringLiteral("other.dia1"));
  savedFile_ = dir_->filePath(QStringLiteral("saved.dia1"));
  StartApp();
}

void ProgramsAppTest::cleanup() {
  // The application goes before its folder, so its files are still in place while it shuts down.
  app_.reset();
  dir_.reset();
}

void ProgramsAppTest::StartApp() {
  app_ = std::make_unique<CKorvexLinkApp>();
  app_->Start(UserFolders{QDir(dir_->path()), QDir(dir_->path())});
  app_->MainFrame().OnTallis48();  // the screen with the File menu
  {
    // A separate 4x8 session builds other.dia1: it reads input A of a new program and stores the
    // opposite value, so 1 becomes 0 and 0 or any other value becomes 1.
    DeviceSession other(ScreenModel::k4x8);
    newInputOn_ = other.Data().GetInput(0).GetOn();
    other.Data().GetInput(0).SetOn(newInputOn_ != 0 ? 0 : 1);
    QVERIFY(other.SaveProgramFile(otherFile_.toStdString()));
  }
  ScreenPrograms& programs = Programs();
  // Replaces the real question box: it records the text and returns answer_.
  programs.SetQuestionFunction([this](const QString& text, QMessageBox::StandardButtons) {
    questions_ << text;
    return answer_;
  });
  // Save requests get saved.dia1 and every other request gets other.dia1, so Open always loads the
  // prepared file.
  programs.FileDialogs().SetChooser(
      [this](const FileRequest& request) { return request.Saving() ? savedFile_ : otherFile_; });
  // Any message from the controller fails the test.
  app_->Controller()->SetMessageFunction([](const QString& text) { QFAIL(qPrintable(text)); });
}

void ProgramsAppTest::ChangeProgram() {
  QTest::mouseClick(app_->MainFrame().Screen()->OutputStrip(0).mute, Qt::LeftButton);
  // Keeps the new value of output 1 so later checks can compare the session, a file or an undo
  // with it.
  changedOn_ = app_->Controller()->Session().Data().GetOutput(0).GetOn();
  QVERIFY(app_->Controller()->Session().IsModified());
  QVERIFY(app_->MainFrame().isWindowModified());
}

// 4 occasions times 3 answers give 12 rows, named like "open discard".
void ProgramsAppTest::unsavedChangesQuestion_data() {
  QTest::addColumn<Occasion>("occasion");
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  const std::pair<const char*, Occasion> occasions[] = {{"connect", Occasion::Connect},
                                                        {"open", Occasion::OpenFile},
                                                        {"model", Occasion::OtherModel},
                                                        {"quit", Occasion::Quit}};
  const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
      {"save", QMessageBox::Save},
      {"discard", QMessageBox::Discard},
      {"cancel", QMessageBox::Cancel}};
  for (const auto& [occasionName, occasion] : occasions) {
    for (const auto& [answerName, answer] : answers) {
      QTest::addRow("%s %s", occasionName, answerName) << occasion << answer;
    }
  }
}

void ProgramsAppTest::unsavedChangesQuestion() {
  QFETCH(Occasion, occasion);
  QFETCH(QMessageBox::StandardButton, answer);
  answer_ = answer;
  CMainFrame& frame = app_->MainFrame();
  // QPointer turns null once the screen is destroyed, which is how OtherModel sees that the old
  // screen was replaced.
  QPointer<ModelScreen> screen = frame.Screen();
  bool connectAsked = false;
  // Only records that connecting went past the question; it returns false.
  app_->Controller()->SetConnectFunction([&connectAsked](ConnectSettings&) {
    connectAsked = true;
    return false;
  });

  // Nothing changed: nothing is asked.
  QVERIFY(Programs().MaySaveChanges());
  QVERIFY(questions_.isEmpty());

  ChangeProgram();
  bool wentOn = false;
  // Each case sets wentOn from its own evidence: the connect function ran, input A now holds
  // other.dia1's value, the old screen is gone, or close() was accepted.
  switch (occasion) {
    case Occasion::Connect:
      QTest::mouseClick(screen->ConnectionButton(), Qt::LeftButton);
      wentOn = connectAsked;
      break;
    case Occasion::OpenFile:
      FileMenuAction(frame, QStringLiteral("&Open..."))->trigger();
      wentOn = app_->Controller()->Session().Data().GetInput(0).GetOn() != newInputOn_;
      break;
    case Occasion::OtherModel:
      frame.OnTallis48();
      wentOn = screen.isNull();
      break;
    case Occasion::Quit:
      frame.show();
      wentOn = frame.close();
      break;
  }
  // One question, naming NewProgram because the program has no file yet.
  QCOMPARE(questions_, QStringList{QStringLiteral("Save changes to NewProgram?")});
  // Save and Discard both let the action proceed; only Cancel stops it.
  QCOMPARE(wentOn, answer != QMessageBox::Cancel);
  QCOMPARE(QFileInfo::exists(savedFile_), answer == QMessageBox::Save);
  // Cancel keeps the unsaved change in the session.
  if (answer == QMessageBox::Cancel) {
    QVERIFY(app_->Controller()->Session().IsModified());
    QCOMPARE(int{app_->Controller()->Session().Data().GetOutput(0).GetOn()}, changedOn_);
  }
  if (answer == QMessageBox::Save) {
    // A fresh session reads the file back, so the check does not rest on the live session's state.
    DeviceSession saved(ScreenModel::k4x8);
    QVERIFY(saved.ReadProgramFile(savedFile_.toStdString()));
    QCOMPARE(int{saved.Data().GetOutput(0).GetOn()}, changedOn_);  // the change is in the file
  }
}

void ProgramsAppTest::titleShowsFileAndModifiedMark() {
  CMainFrame& frame = app_->MainFrame();
  // Qt shows the "[*]" placeholder as a mark only while windowModified is true.
  QCOMPARE(frame.windowTitle(), QStringLiteral("NewProgram[*] - Sonvale Tonarix"));
  QVERIFY(!frame.isWindowModified());
  ChangeProgram();
  // With no file yet, Save asks the chooser, gets saved.dia1, and the title takes that name.
  FileMenuAction(frame, QStringLiteral("&Save"))->trigger();
  QVERIFY(QFileInfo::exists(savedFile_));
  QCOMPARE(frame.windowTitle(), QStringLiteral("saved.dia1[*] - Sonvale Tonarix"));
  QVERIFY(!frame.isWindowModified());
  QTest::mouseClick(frame.Screen()->OutputStrip(0).mute, Qt::LeftButton);
  QVERIFY(frame.isWindowModified());
  // The second click restores the saved value, and the mark clears, so it follows the saved
  // content rather than the mere fact of edits.
  QTest::mouseClick(frame.Screen()->OutputStrip(0).mute, Qt::LeftButton);
  QVERIFY(!frame.isWindowModified());  // back to what the file holds
  QVERIFY(questions_.isEmpty());
}

void ProgramsAppTest::recentFileOpensInTheCurrentScreen() {
  CMainFrame& frame = app_->MainFrame();
  ChangeProgram();
  FileMenuAction(frame, QStringLiteral("&Save"))->trigger();  // no file yet: asks for a name
  QVERIFY(QFileInfo::exists(savedFile_));
  // The program was just saved, so Open loads other.dia1 without a question.
  FileMenuAction(frame, QStringLiteral("&Open..."))->trigger();
  // Recent entries are numbered from &1 for the newest: other.dia1, opened last, is &1 and
  // saved.dia1 is &2.
  QAction* newest = FileMenuAction(frame, QStringLiteral("&1 ") + otherFile_);
  QAction* older = FileMenuAction(frame, QStringLiteral("&2 ") + savedFile_);
  QVERIFY(newest != nullptr);
  QVERIFY(older != nullptr);
  QPointer<ModelScreen> screen = frame.Screen();
  older->trigger();
  QCOMPARE(frame.Screen(), screen.data());  // the same screen, not a second one
  DeviceSession& session = app_->Controller()->Session();
  QCOMPARE(session.DocumentName(), std::string("saved.dia1"));
  // saved.dia1 holds the changed output 1 and a new program's input A, not other.dia1's opposite
  // input A.
  QCOMPARE(int{session.Data().GetOutput(0).GetOn()}, changedOn_);
  QCOMPARE(int{session.Data().GetInput(0).GetOn()}, newInputOn_);
  QCOMPARE(frame.windowTitle(), QStringLiteral("saved.dia1[*] - Sonvale Tonarix"));
  QVERIFY(!frame.isWindowModified());
  QVERIFY(questions_.isEmpty());
}

// The Edit menu of the screen: the step's name, the shortcuts, and the modified mark following
// undo and redo around the saved state.
void ProgramsAppTest::editMenuUndoesAndTheTitleFollows() {
  CMainFrame& frame = app_->MainFrame();
  const QList<QAction*> menus = frame.menuBar()->actions();
  // Edit is the second menu bar entry, right after File.
  QCOMPARE(menus.value(1)->text(), QStringLiteral("&Edit"));
  const QList<QAction*> edit = menus.value(1)->menu()->actions();
  QCOMPARE(edit.size(), 4);
  QAction* undo = edit[0];
  QAction* redo = edit[1];
  QVERIFY(edit[2]->isSeparator());
  QCOMPARE(edit[3]->text(), QStringLiteral("Undo &History..."));
  QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
  // Redo is compared with the whole list because some platforms bind it to more than one key.
  QCOMPARE(redo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
  QVERIFY(!undo->isEnabled());

  ChangeProgram();
  // QTRY waits in case the undo text only updates once the event loop runs.
  QTRY_COMPARE(undo->text(), QStringLiteral("Undo CH1 mute"));
  FileMenuAction(frame, QStringLiteral("&Save"))->trigger();
  QVERIFY(!frame.isWindowModified());
  QTest::mouseClick(frame.Screen()->InputStrip(2).polarity, Qt::LeftButton);
  QTRY_COMPARE(undo->text(), QStringLiteral("Undo CHC polarity"));
  QVERIFY(frame.isWindowModified());

  undo->trigger();  // back to the saved state
  QVERIFY(!frame.isWindowModified());
  QCOMPARE(redo->text(), QStringLiteral("Redo CHC polarity"));
  // A second undo reaches the state before the mute, so output 1 holds the opposite of changedOn_;
  // for example 0 becomes 1. That was the first step, so undo becomes disabled.
  undo->trigger();  // before the saved state
  QVERIFY(frame.isWindowModified());
  QCOMPARE(int{app_->Controller()->Session().Data().GetOutput(0).GetOn()}, changedOn_ != 0 ? 0 : 1);
  QVERIFY(!undo->isEnabled());
  // Redo goes back to the saved state, and the mark clears again.
  redo->trigger();
  QVERIFY(!frame.isWindowModified());
  QVERIFY(questions_.isEmpty());
}

// Creates the QApplication and runs each private slot, with init and cleanup around every test and
// every data row.
QTEST_MAIN(ProgramsAppTest)
#include "ProgramsAppTest.moc"
