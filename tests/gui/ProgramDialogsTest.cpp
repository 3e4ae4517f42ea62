// The program, all-programs and copy dialogs and the file dialogs of a screen, driven with real
// clicks and keys on an unlinked session: what reaches the session's document and program list.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "programs/AllProgramDlg.h"
#include "programs/CopyDlg.h"
#include "programs/DocumentFiles.h"
#include "programs/ProgramDlg.h"
#include "programs/ScreenPrograms.h"
#include "session/DeviceSession.h"

using namespace korvex;

// Registers ScreenModel with Qt's meta-type system so data columns can carry it through addColumn
// and QFETCH.
Q_DECLARE_METATYPE(korvex::ScreenModel)

namespace {

// A session with the program side of its screen, unlinked; messages (the session's and the
// screen's own) and questions are recorded.
struct Screen : SessionListener {
  // Members are built in declaration order: view, then session, then programs. programs is handed
  // the already-built session and view, plus a sink that appends to messages.
  explicit Screen(ScreenModel model)
      : session(model), programs(session, view, [this](const QString& text) { messages << text; }) {
    session.SetListener(this);
    // Every question is recorded and answered with answer. Tests set answer before the click that
    // asks.
    programs.SetQuestionFunction(
        [this](const QString& text, QMessageBox::StandardButtons /*buttons*/) {
          questions << text;
          return answer;
        });
  }
  // Clears the listener before members are destroyed: messages goes before session, so the session
  // must no longer point at this half-destroyed Screen.
  ~Screen() override { session.SetListener(nullptr); }
  void OnMessage(const std::string& text) override { messages << QString::fromStdString(text); }

  // Builds the program dialog the way the screen would: the names come from the session and the
  // file group from the model's profile. The dialog is shown because the tests click it and check
  // isVisible.
  std::unique_ptr<CProgramDlg> ProgramDialog() {
    CProgramDlg::Setup setup;
    for (const std::string& name : session.ProgramNames()) {
      setup.names << QString::fromStdString(name);
    }
    setup.fileGroup = session.Profile().programDialogFileGroup;
    auto dialog = std::make_unique<CProgramDlg>(setup, programs);
    dialog->show();
    return dialog;
  }

  QWidget view;
  DeviceSession session;
  ScreenPrograms programs;
  QStringList messages;
  QStringList questions;
  // Cancel unless a test chooses otherwise.
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

// Clicks the centre of the name cell (column 1). Table items live in viewport coordinates, so the
// click goes to the viewport, not the table.
void ClickRow(QTableWidget* list, int row) {
  const QRect cell = list->visualItemRect(list->item(row, 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

// Select-all then Delete empties the field first, so the typed text alone ends up in it, subject
// to the field's own limits.
void Type(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

}  // namespace

class ProgramDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void listShowsOneToThirtyRows_data();
  void listShowsOneToThirtyRows();
  void userButtonsWaitForARow();
  void storeAsProgram_data();
  void storeAsProgram();
  void recallMakesTheSlotCurrentOrAsksForTheLink_data();
  void recallMakesTheSlotCurrentOrAsksForTheLink();
  void deleteAsksNamingTheProgram();
  void fileGroupOnlyWhereTheScreenHasIt();
  void allProgramsAskForTheLinkFirst();
  void copyListsPerConfiguration_data();
  void copyListsPerConfiguration();
  void unlinkedCopySaysItStayedInTheEditor();
  void fileDialogsPerScreen_data();
  void fileDialogsPerScreen();
  void savedNameGetsTheScreensExtension();
  void corruptFileIsRefusedAndTheDocumentKept_data();
  void corruptFileIsRefusedAndTheDocumentKept();
  void verifyBoxesShareOneRememberedSetting();

 private:
  // Lives as long as the test object, so settings written by one test stay visible to the later
  // ones in the same run.
  QTemporaryDir settingsDir_;
};

void ProgramDialogsTest::initTestCase() {
  // The screens remember choices; this run keeps them to itself.
  QVERIFY(settingsDir_.isValid());
  // Sends native user-scope QSettings into the temporary folder, so choices remembered here never
  // reach the real settings.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

void ProgramDialogsTest::verifyBoxesShareOneRememberedSetting() {
  auto clickBox = [](QCheckBox* box) {
    // A check box takes clicks on its box and caption, at its left end.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  };
  {
    // First screen: nothing is remembered yet, so writes start unverified.
    Screen screen(ScreenModel::k2x6);
    QVERIFY(!screen.session.VerifyWrites());
    CAllProgramDlg all(screen.programs);
    all.show();
    QCOMPARE(all.VerifyBox()->text(), QStringLiteral("Verify after writing"));
    QVERIFY(!all.VerifyBox()->isChecked());
    clickBox(all.VerifyBox());
    // The all-programs box writes straight into the session, and the program dialog built next
    // already shows the box checked.
    QVERIFY(screen.session.VerifyWrites());
    const auto program = screen.ProgramDialog();
    QVERIFY(program->VerifyBox()->isChecked());
  }
  // A new screen (the next run) starts with the remembered choice, and clearing it sticks too.
  Screen screen(ScreenModel::k4x8);
  // A new screen of a different model starts checked, so the choice was stored outside the
  // session.
  QVERIFY(screen.session.VerifyWrites());
  const auto program = screen.ProgramDialog();
  QVERIFY(program->VerifyBox()->isChecked());
  clickBox(program->VerifyBox());
  QVERIFY(!screen.session.VerifyWrites());
  // A third screen, built as a temporary, reads the cleared choice back.
  QVERIFY(!Screen(ScreenModel::k2x4).session.VerifyWrites());
}

void ProgramDialogsTest::listShowsOneToThirtyRows_data() {
  QTest::addColumn<int>("reported");
  QTest::addColumn<int>("rows");
  QTest::newRow("none") << 0 << 1;
  QTest::newRow("negative") << -4 << 1;
  QTest::newRow("twelve") << 12 << 12;
  QTest::newRow("thirty") << 30 << 30;
  QTest::newRow("thirty-one") << 31 << 30;
  QTest::newRow("byte maximum") << 255 << 30;
}

void ProgramDialogsTest::listShowsOneToThirtyRows() {
  QFETCH(int, reported);
  QFETCH(int, rows);
  Screen screen(ScreenModel::k2x4);
  // Whichever step limits the count, the dialog ends up with 1 to 30 rows. For example, 255 gives
  // 30 rows and −4 gives 1.
  screen.session.Data().SetProgramCount(reported);
  CProgramDlg::Setup setup;
  setup.programCount = screen.session.Data().GetProgramCount();
  // Supplies 31 names, P0 to P30, so every possible row has one.
  for (int slot = 0; slot <= 30; ++slot) {
    setup.names << QStringLiteral("P%1").arg(slot);
  }
  CProgramDlg dialog(setup, screen.programs);
  QCOMPARE(dialog.List()->rowCount(), rows);
  // Row r (counted from 1) shows number r and name P r, so P0 is never shown. With 12 reported,
  // the last row reads "12" and "P12".
  QCOMPARE(dialog.List()->item(rows - 1, 0)->text(), QString::number(rows));
  QCOMPARE(dialog.List()->item(rows - 1, 1)->text(), QStringLiteral("P%1").arg(rows));
  QCOMPARE(dialog.List()->horizontalHeaderItem(0)->text(), QStringLiteral("Program"));
  QCOMPARE(dialog.List()->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
}

void ProgramDialogsTest::userButtonsWaitForARow() {
  Screen screen(ScreenModel::k2x4);
  auto dialog = screen.ProgramDialog();
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Program"));
  QCOMPARE(dialog->UserOkButton()->text(), QStringLiteral("Load"));
  QVERIFY(!dialog->NameField()->isVisible());
  // With no row chosen, both actions are disabled.
  QVERIFY(!dialog->UserOkButton()->isEnabled());
  QVERIFY(!dialog->DeleteButton()->isEnabled());
  // Clicking a disabled button does nothing, so the current program stays 0.
  Click(dialog->UserOkButton());  // disabled: slot 0 is never acted on
  QCOMPARE(screen.session.CurrentUserProgram(), 0);
  ClickRow(dialog->List(), 6);
  // Slots are one above row indexes: row 6 is slot 7.
  QCOMPARE(dialog->SelectedSlot(), 7);
  QVERIFY(dialog->UserOkButton()->isEnabled());
  QVERIFY(dialog->DeleteButton()->isEnabled());
  Click(dialog->StoreRadio());
  QCOMPARE(dialog->UserOkButton()->text(), QStringLiteral("Save"));
  // Store mode relabels the action and reveals the name field.
  QVERIFY(dialog->NameField()->isVisible());
}

void ProgramDialogsTest::storeAsProgram_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");  // empty: refused
  QTest::newRow("plain") << "Kick"
                         << "Kick";
  QTest::newRow("leading blanks trimmed") << "  Stage"
                                          << "Stage";
  QTest::newRow("field takes eight") << "ABCDEFGHIJ"
                                     << "ABCDEFGH";
  QTest::newRow("only blanks") << "     "
                               << "";
  QTest::newRow("nothing") << ""
                           << "";
}

void ProgramDialogsTest::storeAsProgram() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  // The 2x4 screen stores into the editor without a link, so the test needs no device.
  Screen screen(ScreenModel::k2x4);  // stores in the editor without a link
  auto dialog = screen.ProgramDialog();
  Click(dialog->StoreRadio());
  // Row 4 is slot 5, which is where the stored name is expected.
  ClickRow(dialog->List(), 4);
  Type(dialog->NameField(), typed);
  Click(dialog->UserOkButton());
  // An empty expected name means refused. The error message appears, the dialog stays open, and
  // neither the current program nor slot 5's name changes.
  if (stored.isEmpty()) {
    QCOMPARE(screen.messages, QStringList{QStringLiteral("Program Name is not empty!")});
    QVERIFY(dialog->isVisible());
    QCOMPARE(screen.session.CurrentUserProgram(), 0);
    QCOMPARE(screen.session.ProgramNames()[5], std::string());
    return;
  }
  QVERIFY(screen.messages.isEmpty());
  QVERIFY(!dialog->isVisible());
  QCOMPARE(dialog->result(), int{QDialog::Accepted});
  // An accepted store names the slot and the document's program, makes slot 5 current, and closes
  // the dialog as Accepted.
  QCOMPARE(QString::fromStdString(screen.session.ProgramNames()[5]), stored);
  QCOMPARE(QString::fromStdString(screen.session.Data().GetProgramName()), stored);
  QCOMPARE(screen.session.CurrentUserProgram(), 5);
}

// Row 2, that is slot 3, is recalled. Only the 2x4 screen recalls without a link.
void ProgramDialogsTest::recallMakesTheSlotCurrentOrAsksForTheLink_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<bool>("recalled");
  QTest::newRow("2x4 without link") << ScreenModel::k2x4 << true;
  QTest::newRow("4x8 needs the link") << ScreenModel::k4x8 << false;
}

void ProgramDialogsTest::recallMakesTheSlotCurrentOrAsksForTheLink() {
  QFETCH(ScreenModel, model);
  QFETCH(bool, recalled);
  Screen screen(model);
  auto dialog = screen.ProgramDialog();
  ClickRow(dialog->List(), 2);
  Click(dialog->UserOkButton());
  QCOMPARE(screen.session.CurrentUserProgram(), recalled ? 3 : 0);
  QCOMPARE(dialog->isVisible(), !recalled);
  // Without a link the 4x8 screen shows the padded link message and keeps the dialog open.
  QCOMPARE(screen.messages,
           recalled ? QStringList() : QStringList{QStringLiteral("       Please Link!       ")});
}

void ProgramDialogsTest::deleteAsksNamingTheProgram() {
  Screen screen(ScreenModel::k2x6);
  // Slot 9 is both named and current, so deleting it has to reset the current program.
  screen.session.SetProgramName(9, "Choir");
  screen.session.SetCurrentUserProgram(9);
  auto dialog = screen.ProgramDialog();
  ClickRow(dialog->List(), 8);
  // First answer No: the question names slot 9 and its name, and the name stays in the session and
  // in the list.
  screen.answer = QMessageBox::No;
  Click(dialog->DeleteButton());
  QCOMPARE(screen.questions, QStringList{QStringLiteral("Delete program 9 \"Choir\"?")});
  QCOMPARE(screen.session.ProgramNames()[9], std::string("Choir"));
  QCOMPARE(dialog->List()->item(8, 1)->text(), QStringLiteral("Choir"));
  // Then Yes: the name is cleared in the session, in row 8 and in the name field. Because slot 9
  // was current, the current program drops to 0, and the dialog stays open.
  screen.answer = QMessageBox::Yes;
  Click(dialog->DeleteButton());
  QCOMPARE(screen.questions.size(), 2);
  QCOMPARE(screen.session.ProgramNames()[9], std::string());
  QCOMPARE(dialog->List()->item(8, 1)->text(), QString());
  QCOMPARE(dialog->NameField()->text(), QString());
  QCOMPARE(screen.session.CurrentUserProgram(), 0);  // the deleted program was the current one
  QVERIFY(dialog->isVisible());
}

void ProgramDialogsTest::fileGroupOnlyWhereTheScreenHasIt() {
  Screen big(ScreenModel::k4x8);
  auto dialog = big.ProgramDialog();
  // The 4x8 profile has the PC file group; the 3x6 profile checked below does not.
  QVERIFY(dialog->FileGroup()->isVisible());
  QCOMPARE(dialog->FileGroup()->title(), QStringLiteral("PC Program"));
  QCOMPARE(dialog->FileRadio(PcAction::StoreAllPrograms)->text(),
           QStringLiteral("Store all program to PC"));
  // Loading all programs needs a link. Without one, only the link message appears and the dialog
  // stays open.
  Click(dialog->FileRadio(PcAction::LoadAllPrograms));
  Click(dialog->FileOkButton());  // unlinked: nothing is asked, nothing is queued
  QCOMPARE(big.messages, QStringList{QStringLiteral("       Please Link!       ")});
  QVERIFY(dialog->isVisible());
  Screen small(ScreenModel::k3x6);
  QVERIFY(!small.ProgramDialog()->FileGroup()->isVisible());
}

void ProgramDialogsTest::allProgramsAskForTheLinkFirst() {
  Screen screen(ScreenModel::k2x4);
  int fileDialogs = 0;
  // Counts chooser calls, so the test can show no file dialog was opened before the link check.
  screen.programs.FileDialogs().SetChooser([&fileDialogs](const FileRequest&) {
    ++fileDialogs;
    return QString();
  });
  CAllProgramDlg dialog(screen.programs);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("AllProgram"));
  // Both transfers stop at the link check: two link messages, no file chooser, nothing queued, and
  // the download button still enabled.
  Click(dialog.DownloadButton());
  Click(dialog.UploadButton());
  QCOMPARE(screen.messages, QStringList(2, QStringLiteral("       Please Link!       ")));
  QCOMPARE(fileDialogs, 0);
  QCOMPARE(screen.session.Engine().QueueCount(), 0);
  QVERIFY(dialog.DownloadButton()->isEnabled());
}

void ProgramDialogsTest::copyListsPerConfiguration_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("configuration");
  QTest::addColumn<QStringList>("inputs");
  QTest::addColumn<QStringList>("outputs");
  const QStringList two{"CHA", "CHB"};
  // Configuration 0 keeps the model's default; any other value switches the session to that layout
  // first. A 4x8 set to 0x24 lists two inputs and four outputs.
  QTest::newRow("4x8 as 2x4") << ScreenModel::k4x8 << 0x24 << two
                              << QStringList{"CH1", "CH2", "CH3", "CH4"};
  QTest::newRow("4x8 as 2x6") << ScreenModel::k4x8 << 0x26 << two
                              << QStringList{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6"};
  QTest::newRow("4x8") << ScreenModel::k4x8 << 0x48 << QStringList{"CHA", "CHB", "CHC", "CHD"}
                       << QStringList{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8"};
  QTest::newRow("3x6") << ScreenModel::k3x6 << 0 << QStringList{"CHA", "CHB", "CHC"}
                       << QStringList{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6"};
}

void ProgramDialogsTest::copyListsPerConfiguration() {
  QFETCH(ScreenModel, model);
  QFETCH(int, configuration);
  QFETCH(QStringList, inputs);
  QFETCH(QStringList, outputs);
  DeviceSession session(model);
  if (configuration != 0) {
    session.SetConfiguration(configuration);
  }
  // The copy callback is ignored; only the combo contents and starting choices are checked.
  CCopyDlg dialog(session.InputCount(), session.OutputCount(), [](int, int, bool) {});
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Copy"));
  const auto items = [](const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
      texts << box->itemText(i);
    }
    return texts;
  };
  // Input names use letters and output names use numbers. The source and destination lists are the
  // same.
  QCOMPARE(items(dialog.InputSource()), inputs);
  QCOMPARE(items(dialog.InputDestination()), inputs);
  QCOMPARE(items(dialog.OutputSource()), outputs);
  QCOMPARE(items(dialog.OutputDestination()), outputs);
  QCOMPARE(dialog.InputSource()->currentIndex(), 0);
  // Destinations start one entry after sources, so the default copy is never onto its own source.
  QCOMPARE(dialog.InputDestination()->currentIndex(), 1);
  QCOMPARE(dialog.OutputSource()->currentIndex(), 0);
  QCOMPARE(dialog.OutputDestination()->currentIndex(), 1);
}

void ProgramDialogsTest::unlinkedCopySaysItStayedInTheEditor() {
  Screen screen(ScreenModel::k4x8);
  // The test assumes combo index 4 and GetOutput(4) name the same output.
  screen.session.Data().GetOutput(4).SetGain(77);
  CCopyDlg dialog(screen.session.InputCount(), screen.session.OutputCount(),
                  [&screen](int from, int to, bool isOutput) {
                    screen.programs.CopyChannel(from, to, isOutput);
                  });
  dialog.show();
  dialog.OutputSource()->setCurrentIndex(4);
  dialog.OutputDestination()->setCurrentIndex(6);
  // Without a link the copy happens only in the editor. Output 6 takes gain 77, the document is
  // marked modified, and the editor-only message is shown.
  Click(dialog.OutputOk());
  QCOMPARE(screen.session.Data().GetOutput(6).GetGain(), 77);
  QCOMPARE(screen.messages, QStringList{QString::fromLatin1(message::kCopyInEditorOnly)});
  QVERIFY(screen.session.IsModified());
  // Repeating the copy reports it unchanged. No success message appears and nothing is queued for
  // the device.
  Click(dialog.OutputOk());  // the same copy again changes nothing
  QCOMPARE(screen.messages.last(), QString::fromLatin1(message::kCopyUnchanged));
  QVERIFY(!screen.messages.contains(QStringLiteral("Copy data successfully!")));
  QCOMPARE(screen.session.Engine().QueueCount(), 0);
  QVERIFY(dialog.isVisible());
}

void ProgramDialogsTest::fileDialogsPerScreen_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<QString>("openFilter");
  QTest::addColumn<QString>("saveFilter");
  QTest::addColumn<QString>("bankFilter");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<QString>("folder");
  // An empty folder means the current directory, since filePath("") on it gives back that
  // directory.
  QTest::newRow("2x4") << ScreenModel::k2x4 << "Program files (*.dia24)"
                       << "Program files (*.dia24)"
                       << "Bank files (*.dat24)"
                       << "dia24"
                       << "";
  QTest::newRow("2x6") << ScreenModel::k2x6 << "Program files (*.dia26)"
                       << "Program files (*.dia26)"
                       << "Bank files (*.dat26)"
                       << "dia26"
                       << "";
  QTest::newRow("3x6") << ScreenModel::k3x6 << "Program files (*.dia36)"
                       << "Program files (*.dia36)"
                       << "Bank files (*.dat36)"
                       << "dia36"
                       << "";
  // The 4x8 screen opens two program extensions but saves only one, uses its own bank extension,
  // and starts in the MusicFile subfolder.
  QTest::newRow("4x8") << ScreenModel::k4x8 << "Program files (*.dia1 *.ad48)"
                       << "Program files (*.dia1)"
                       << "Bank files (*.add)"
                       << "dia1"
                       << "MusicFile";
}

void ProgramDialogsTest::fileDialogsPerScreen() {
  QFETCH(ScreenModel, model);
  QFETCH(QString, openFilter);
  QFETCH(QString, saveFilter);
  QFETCH(QString, bankFilter);
  QFETCH(QString, suffix);
  QFETCH(QString, folder);
  QWidget parent;
  ProgramFileDialogs dialogs(FileProfileFor(model), &parent);
  const FileRequest open = dialogs.Request(FileKind::OpenProgram);
  // Index 0 is the screen's filter and index 1 the catch-all filter.
  QCOMPARE(open.filters.value(0), openFilter);
  QCOMPARE(open.filters.value(1), QStringLiteral("All files (*)"));
  QCOMPARE(open.defaultSuffix, suffix);
  QVERIFY(!open.Saving());
  QCOMPARE(dialogs.Request(FileKind::SaveProgram).filters.value(0), saveFilter);
  QVERIFY(dialogs.Request(FileKind::SaveProgram).Saving());
  QCOMPARE(dialogs.Request(FileKind::OpenBank).filters.value(0), bankFilter);
  QCOMPARE(dialogs.Request(FileKind::SaveBank).filters.value(0), bankFilter);
  // QDir comparison avoids false mismatches from differences in how the same path is written.
  QCOMPARE(QDir(open.folder), QDir(QDir::current().filePath(folder)));

  // Once a file was chosen, the dialogs open where it was.
  QTemporaryDir elsewhere;
  QSettings settings(QDir(elsewhere.path()).filePath(QStringLiteral("s.ini")),
                     QSettings::IniFormat);
  // Gives the dialogs a settings file of their own, so the remembered folder is written there.
  dialogs.SetSettings(&settings);
  dialogs.SetChooser([&elsewhere](const FileRequest&) {
    return QDir(elsewhere.path()).filePath(QStringLiteral("x.bin"));
  });
  // Choosing a file for one kind moves every later request, even a different kind such as
  // SaveBank, to that file's folder.
  QVERIFY(dialogs.Choose(FileKind::OpenProgram));
  QCOMPARE(QDir(dialogs.Request(FileKind::SaveBank).folder), QDir(elsewhere.path()));
}

void ProgramDialogsTest::savedNameGetsTheScreensExtension() {
  QWidget parent;
  ProgramFileDialogs dialogs(FileProfileFor(ScreenModel::k2x6), &parent);
  QString typed;
  dialogs.SetChooser([&typed](const FileRequest&) { return typed; });
  // Only a bare name gets .dia26. A name already ending in it, or ending in another suffix such as
  // .old, stays as typed.
  const std::vector<std::pair<QString, std::string>> cases = {
      {"/tmp/live", "/tmp/live.dia26"},
      {"/tmp/live.dia26", "/tmp/live.dia26"},
      {"/tmp/live.dia26.old", "/tmp/live.dia26.old"}};
  for (const auto& [name, expected] : cases) {
    typed = name;
    QCOMPARE(dialogs.Choose(FileKind::SaveProgram)->string(), expected);
  }
  typed = QStringLiteral("/tmp/bank");
  // Banks get the bank extension. Opening adds nothing, and an empty answer means the user
  // cancelled, giving no path.
  QCOMPARE(dialogs.Choose(FileKind::SaveBank)->string(), std::string("/tmp/bank.dat26"));
  typed = QStringLiteral("/tmp/live");
  QCOMPARE(dialogs.Choose(FileKind::OpenProgram)->string(), std::string("/tmp/live"));
  typed.clear();
  QVERIFY(!dialogs.Choose(FileKind::SaveProgram));  // cancelled
}

void ProgramDialogsTest::corruptFileIsRefusedAndTheDocumentKept_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<QString>("text");
  QTest::newRow("2x4") << ScreenModel::k2x4 << "  File read Error!  ";
  QTest::newRow("3x6") << ScreenModel::k3x6 << "File read Error";
  QTest::newRow("4x8") << ScreenModel::k4x8 << "  File read Error!  ";
}

void ProgramDialogsTest::corruptFileIsRefusedAndTheDocumentKept() {
  QFETCH(ScreenModel, model);
  QFETCH(QString, text);
  QTemporaryDir dir;
  Screen screen(model);
  screen.session.Data().GetInput(1).SetGain(55);
  // Starting clean makes the later IsModified check meaningful.
  screen.session.MarkClean();
  // The document's encoding before the failed open. After the failed open it must match byte for
  // byte.
  const auto before = DocumentFiles::EncodeProgram(screen.session.Document());
  // A whole program with its last bytes cut off.
  const QString path = dir.filePath(QStringLiteral("cut.prog"));
  {
    // Writes all but the last 7 bytes of a valid program, so the file starts correctly but ends
    // early.
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(before.data()),
              static_cast<std::streamsize>(before.size() - 7));
  }
  int chosen = 0;
  // Returns the truncated path only for the open-program request; any other request gets an empty
  // answer.
  screen.programs.FileDialogs().SetChooser([&](const FileRequest& request) {
    ++chosen;
    return request.kind == FileKind::OpenProgram ? path : QString();
  });
  QSignalSpy used(&screen.programs, &ScreenPrograms::fileUsed);
  screen.programs.OpenFile();
  QCOMPARE(chosen, 1);
  // The error text differs by screen: the 3x6 wording has no padding or "!". The message may
  // arrive after OpenFile returns, so the test polls for up to 2 s.
  QTRY_COMPARE_WITH_TIMEOUT(screen.messages, QStringList{text}, 2000);
  // The refused file leaves everything as it was: document bytes, clean state, an empty document
  // path, and no fileUsed signal.
  QCOMPARE(DocumentFiles::EncodeProgram(screen.session.Document()), before);
  QVERIFY(!screen.session.IsModified());
  QVERIFY(screen.session.DocumentPath().empty());
  QCOMPARE(used.count(), 0);
}

QTEST_MAIN(ProgramDialogsTest)
#include "ProgramDialogsTest.moc"
