// The program dialog of the 4x8 screen against the virtual processor over loopback TCP, driven
// through the windows: store, recall, delete, and all thirty programs to a bank file and back.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "DialogDriving.h"
#include "LinkedScreen.h"
#include "SimServer.h"
#include "app/KorvexLink.h"
#include "base/FileAccess.h"
#include "controls/XPStyleButton.h"
#include "link/DisplayDlg.h"
#include "model/BankFile.h"
#include "programs/ProgramDlg.h"
#include "programs/ScreenPrograms.h"
#include "programs/VerifyResultDlg.h"
#include "screens/ScreenController.h"
#include "screens/VQ4_8View.h"

using namespace korvex;
using korvex::testing::ServeScreen;

namespace {

constexpr int kBankTimeoutMs = 60000;

void ClickRow(QTableWidget* list, int row) {
  const QRect cell = list->visualItemRect(list->item(row, 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

class ProgramsLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void storeRecallAndDeleteThroughTheProgramDialog();
  void allProgramsToABankFileAndBack();
  void copyIsReportedOnceTheProcessorHasIt();
  void linkEndingMidTransferFreesTheScreen();
  void verifyAfterWritingListsWhatTheProcessorKept();

 private:
  void StartSimAndConnect(SimDeviceState state, SimFaults faults = {});
  // Clicks the screen's "Program" button and lets `drive` work the dialog it opens; the dialog
  // is closed afterwards if `drive` left it open.
  void WithProgramDialog(const std::function<void(CProgramDlg&)>& drive);
  void WaitForTransfer();

  QTemporaryDir settingsDir_;
  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
  QStringList messages_;
  QStringList questions_;
};

void ProgramsLinkTest::initTestCase() {
  // The screens remember links and choices; this run keeps them to itself.
  QVERIFY(settingsDir_.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

void ProgramsLinkTest::init() {
  messages_.clear();
  questions_.clear();
  view_ = std::make_unique<CVQ4_8View>();
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetMessageFunction([this](const QString& text) { messages_ << text; });
  controller_->Programs().SetQuestionFunction(
      [this](const QString& text, QMessageBox::StandardButtons buttons) {
        questions_ << text;
        return (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Discard;
      });
}

void ProgramsLinkTest::cleanup() {
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
}

void ProgramsLinkTest::StartSimAndConnect(SimDeviceState state, SimFaults faults) {
  sim_ = ServeScreen(*controller_, ScreenModel::k4x8, std::move(state), std::move(faults));
  QVERIFY(sim_ != nullptr);
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  WaitForTransfer();
  QVERIFY(controller_->Session().Linked());
}

void ProgramsLinkTest::WaitForTransfer() {
  DeviceSession& session = controller_->Session();
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kBankTimeoutMs);
  QTRY_VERIFY(!controller_->TransferBox().isVisible() && view_->isEnabled());
}

void ProgramsLinkTest::WithProgramDialog(const std::function<void(CProgramDlg&)>& drive) {
  testing::WithModalDialog<CProgramDlg>(view_->DialogButton(ScreenIntent::Program), drive);
}

void ProgramsLinkTest::storeRecallAndDeleteThroughTheProgramDialog() {
  SimDeviceState state;
  state.programs[2].name = "Three";
  state.programs[2].inputs[0][layout::kInOn] = 0;  // stored program 3 has input A muted
  StartSimAndConnect(state);
  DeviceSession& session = controller_->Session();
  QCOMPARE(session.ProgramNames()[3], std::string("Three"));

  // Store: output 2 muted in the editor, stored as program 5 "Stored".
  QTest::mouseClick(view_->OutputStrip(1).mute, Qt::LeftButton);
  WithProgramDialog([](CProgramDlg& dialog) {
    QTest::mouseClick(dialog.StoreRadio(), Qt::LeftButton);
    ClickRow(dialog.List(), 4);
    dialog.NameField()->clear();
    QTest::keyClicks(dialog.NameField(), QStringLiteral("Stored"));
    QTest::mouseClick(dialog.UserOkButton(), Qt::LeftButton);
  });
  QVERIFY(controller_->TransferBox().isVisible());
  QVERIFY(!view_->isEnabled());
  WaitForTransfer();
  const SimDeviceState afterStore = sim_->State();
  QCOMPARE(Trimmed(afterStore.programs[4].name), std::string("Stored"));
  QCOMPARE(int{afterStore.programs[4].outputs[1][layout::kOutOn]}, 0);
  QCOMPARE(int{afterStore.programs[4].outputs[0][layout::kOutOn]}, 1);
  QCOMPARE(session.CurrentUserProgram(), 5);

  // Recall program 3: the document becomes that program (the changed one is discarded first).
  QVERIFY(session.IsModified());
  WithProgramDialog([](CProgramDlg& dialog) {
    ClickRow(dialog.List(), 2);
    QTest::mouseClick(dialog.UserOkButton(), Qt::LeftButton);
  });
  QCOMPARE(questions_, QStringList{QStringLiteral("Save changes to Stored?")});
  WaitForTransfer();
  QCOMPARE(session.Data().GetInput(0).GetOn(), 0);
  QCOMPARE(session.CurrentUserProgram(), 3);
  QVERIFY(!session.IsModified());

  // Delete program 3 after confirming.
  WithProgramDialog([](CProgramDlg& dialog) {
    ClickRow(dialog.List(), 2);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    QCOMPARE(dialog.List()->item(2, 1)->text(), QString());
  });
  QCOMPARE(questions_.last(), QStringLiteral("Delete program 3 \"Three\"?"));
  QTRY_COMPARE_WITH_TIMEOUT(Trimmed(sim_->State().programs[2].name), std::string(), 5000);
  QCOMPARE(session.CurrentUserProgram(), 0);
  QVERIFY(messages_.isEmpty());
}

void ProgramsLinkTest::allProgramsToABankFileAndBack() {
  SimDeviceState state;
  for (int k = 0; k < 30; ++k) {
    state.programs[static_cast<std::size_t>(k)].name =
        QStringLiteral("P%1").arg(k + 1).toStdString();
    state.programs[static_cast<std::size_t>(k)]
        .outputs[static_cast<std::size_t>(k % 8)][layout::kOutOn] = 0;
  }
  StartSimAndConnect(state);
  QTemporaryDir dir;
  const QString upload = dir.filePath(QStringLiteral("up"));
  const QString download = dir.filePath(QStringLiteral("down.add"));
  const QString again = dir.filePath(QStringLiteral("again.add"));
  QString chosen;
  controller_->Programs().FileDialogs().SetChooser(
      [&chosen](const FileRequest&) { return chosen; });
  const auto runFileAction = [this](PcAction action) {
    WithProgramDialog([action](CProgramDlg& dialog) {
      QTest::mouseClick(dialog.FileRadio(action), Qt::LeftButton);
      QTest::mouseClick(dialog.FileOkButton(), Qt::LeftButton);
    });
  };

  // Up: the processor's thirty programs into a bank file (".add" is added to the name).
  chosen = upload;
  runFileAction(PcAction::StoreAllPrograms);
  QVERIFY(controller_->TransferBox().isVisible());
  WaitForTransfer();
  const auto uploaded = ReadWholeFile((upload + QStringLiteral(".add")).toStdString());
  QVERIFY(uploaded);
  auto bank = BankFile::Decode(*uploaded);
  QVERIFY(bank);
  QCOMPARE((*bank)[6].name, std::string("P7"));
  QCOMPARE(int{(*bank)[6].outputs[6].on}, 0);
  QCOMPARE(int{(*bank)[6].outputs[5].on}, 1);

  // Down: an edited bank file to the processor. The transfer box stays up until the last
  // request has been sent.
  for (std::size_t k = 0; k < bank->size(); ++k) {
    (*bank)[k].name = QStringLiteral("Q%1").arg(k + 1).toStdString();
    (*bank)[k].outputs[k % 8].on = 1;
    (*bank)[k].inputs[k % 4].on = 0;
    // A channel write carries threshold 0 for a disabled gate, so that is what comes back.
    for (InputBlock& input : (*bank)[k].inputs) {
      if (input.gateDisable != 0) {
        input.gateThreshold = 0;
      }
    }
  }
  QVERIFY(WriteFileAtomically(download.toStdString(), BankFile::Encode(*bank)));
  DeviceSession& session = controller_->Session();
  std::vector<std::pair<bool, int>> seen;  // (box shown, progress position) every few ms
  QTimer watch;
  connect(&watch, &QTimer::timeout, this, [&] {
    seen.emplace_back(controller_->TransferBox().isVisible(), session.State().progressPosition);
  });
  watch.start(5);
  chosen = download;
  runFileAction(PcAction::LoadAllPrograms);
  WaitForTransfer();
  watch.stop();
  seen.emplace_back(controller_->TransferBox().isVisible(), session.State().progressPosition);
  // The box came up early in the transfer, and whenever it was down again the last request had
  // been sent.
  const auto shown =
      std::find_if(seen.begin(), seen.end(), [](const auto& sample) { return sample.first; });
  QVERIFY(shown != seen.end());
  const int last = session.ProgressRange() - 1;
  QVERIFY(std::any_of(shown, seen.end(), [last](const auto& sample) {
    return sample.first && sample.second < last / 2;
  }));
  for (auto sample = shown; sample != seen.end(); ++sample) {
    QVERIFY2(sample->first || sample->second == last, std::to_string(sample->second).c_str());
  }
  QVERIFY(!seen.back().first);

  // The processor's programs now equal the file: read them up once more and compare.
  chosen = again;
  runFileAction(PcAction::StoreAllPrograms);
  WaitForTransfer();
  const auto reread = ReadWholeFile(again.toStdString());
  QVERIFY(reread);
  const auto rereadBank = BankFile::Decode(*reread);
  QVERIFY(rereadBank);
  for (std::size_t k = 0; k < bank->size(); ++k) {
    QVERIFY2((*rereadBank)[k] == (*bank)[k], std::to_string(k + 1).c_str());
  }
  QCOMPARE(Trimmed(sim_->State().programs[29].name), std::string("Q30"));
  QVERIFY(messages_.isEmpty());
}

void ProgramsLinkTest::copyIsReportedOnceTheProcessorHasIt() {
  StartSimAndConnect({});
  DeviceSession& session = controller_->Session();
  session.Data().GetOutput(2).SetGain(250);
  QTRY_VERIFY_WITH_TIMEOUT(!session.Data().AnyMarked() && session.OutstandingRequests() == 0, 5000);
  const std::uint8_t sourceGain = sim_->State().live.outputs[2][layout::kOutOn + 2];
  testing::CopyOutputChannel(view_->DialogButton(ScreenIntent::Copy), 2, 5, [&] {
    QVERIFY(messages_.isEmpty());  // not before the processor has acknowledged the write
    QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{QStringLiteral("Copy data successfully!")},
                              5000);
  });
  QCOMPARE(session.Data().GetOutput(5).GetGain(), 250);
  QCOMPARE(sim_->State().live.outputs[5][layout::kOutOn + 2], sourceGain);
}

void ProgramsLinkTest::linkEndingMidTransferFreesTheScreen() {
  SimFaults faults;
  faults.closeAfter = 60;  // the module hangs up a few programs into the download
  StartSimAndConnect({}, faults);
  DeviceSession& session = controller_->Session();
  QVERIFY(session.WriteAllPrograms());
  QVERIFY(controller_->TransferBox().isVisible());
  QVERIFY(!view_->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!session.Linked(), 20000);
  QVERIFY(!session.State().busy);
  QVERIFY(!controller_->TransferBox().isVisible());
  QVERIFY(view_->isEnabled());
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 2000);  // the give-up message
}

// What the verification dialog showed: its summary and its table's rows.
struct ShownResult {
  bool shown = false;
  QString summary;
  bool tableVisible = false;
  QList<QStringList> rows;
};

// Waits in the event loop for the verification dialog, records it and closes it with its OK
// button; the dialog runs its own event loop, so it is driven from a timer.
void TakeVerifyResult(QObject* context, ShownResult& result) {
  auto* watch = new QTimer(context);
  QObject::connect(watch, &QTimer::timeout, context, [watch, &result] {
    auto* dialog = qobject_cast<CVerifyResultDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return;
    }
    watch->stop();
    watch->deleteLater();
    result.shown = true;
    result.summary = dialog->Summary()->text();
    result.tableVisible = dialog->Table()->isVisible();
    for (int row = 0; row < dialog->Table()->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < dialog->Table()->columnCount(); ++column) {
        cells << dialog->Table()->item(row, column)->text();
      }
      result.rows << cells;
    }
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  });
  watch->start(10);
}

void ProgramsLinkTest::verifyAfterWritingListsWhatTheProcessorKept() {
  SimFaults faults;
  faults.ignoreBlock = 2;  // the processor acknowledges writes to CH2 and keeps what it had
  faults.ignoreIndex = 1;
  StartSimAndConnect({}, faults);
  DeviceSession& session = controller_->Session();
  QVERIFY(!session.VerifyWrites());

  // CH2 and CH3 muted on the screen, then stored as program 5 with the box ticked.
  QTest::mouseClick(view_->OutputStrip(1).mute, Qt::LeftButton);
  QTest::mouseClick(view_->OutputStrip(2).mute, Qt::LeftButton);
  ShownResult result;
  WithProgramDialog([this](CProgramDlg& dialog) {
    QVERIFY(!dialog.VerifyBox()->isChecked());
    // A check box takes clicks on its box and caption, at its left end.
    QTest::mouseClick(dialog.VerifyBox(), Qt::LeftButton, {},
                      QPoint(6, dialog.VerifyBox()->height() / 2));
    QVERIFY(controller_->Session().VerifyWrites());
    QTest::mouseClick(dialog.StoreRadio(), Qt::LeftButton);
    ClickRow(dialog.List(), 4);
    testing::TypeInto(dialog.NameField(), QStringLiteral("Checked"));
    QTest::mouseClick(dialog.UserOkButton(), Qt::LeftButton);
  });
  TakeVerifyResult(this, result);
  WaitForTransfer();
  QTRY_VERIFY_WITH_TIMEOUT(result.shown, 10000);
  QCOMPARE(result.summary,
           QStringLiteral("1 parameter of program 5 read back differently from what was written:"));
  QVERIFY(result.tableVisible);
  QCOMPARE(result.rows,
           (QList<QStringList>{{QStringLiteral("5"), QStringLiteral("CH2"), QStringLiteral("Mute"),
                                QStringLiteral("Mute"), QStringLiteral("On")}}));
  QCOMPARE(int{sim_->State().programs[4].outputs[2][layout::kOutOn]}, 0);
  QCOMPARE(session.Data().GetOutput(1).GetOn(), 0);  // the screen keeps what the user set
  // The choice is remembered for the next dialog and the next run.
  QSettings settings(QString::fromLatin1(CKorvexLinkApp::kSettingsKey),
                     QStringLiteral("KorvexLink"));
  QCOMPARE(settings.value(QLatin1String(ScreenPrograms::kVerifyKey)).toBool(), true);

  // With CH2 on again the processor's program 6 holds all of it.
  QTest::mouseClick(view_->OutputStrip(1).mute, Qt::LeftButton);
  ShownResult match;
  WithProgramDialog([](CProgramDlg& dialog) {
    QVERIFY(dialog.VerifyBox()->isChecked());
    QTest::mouseClick(dialog.StoreRadio(), Qt::LeftButton);
    ClickRow(dialog.List(), 5);
    testing::TypeInto(dialog.NameField(), QStringLiteral("Match"));
    QTest::mouseClick(dialog.UserOkButton(), Qt::LeftButton);
  });
  TakeVerifyResult(this, match);
  WaitForTransfer();
  QTRY_VERIFY_WITH_TIMEOUT(match.shown, 10000);
  QCOMPARE(match.summary,
           QStringLiteral("All parameters match: the processor holds program 6 as written."));
  QVERIFY(!match.tableVisible);
  QVERIFY(messages_.isEmpty());
}

QTEST_MAIN(ProgramsLinkTest)
#include "ProgramsLinkTest.moc"
