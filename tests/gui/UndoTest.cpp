// Undo and redo on the 4x8 screen linked to the virtual processor over loopback TCP: every kind
// of edit, made with real mouse and key events, is one step that undoes and redoes exactly —
// the editor's values and what the processor holds — with one write per changed parameter.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoView>
#include <QtTest>
#include <functional>
#include <set>

#include "DialogDriving.h"
#include "EditorTestSteps.h"
#include "LinkedScreen.h"

#include "SimServer.h"
#include "controls/Fader.h"
#include "controls/NumEdit.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelWindow.h"
#include "editors/ChannelWindows.h"
#include "editors/DelayPage.h"
#include "editors/GainPage.h"
#include "editors/LimitPage.h"
#include "editors/MixerPage.h"
#include "editors/NoiseGatePage.h"
#include "filters/CFStatic.h"
#include "filters/EQDlg.h"
#include "filters/EqImportDlg.h"
#include "filters/EqPopup.h"
#include "filters/EqTextActions.h"
#include "filters/XOverPopup.h"
#include "model/ChannelPayload.h"
#include "model/DocumentValues.h"
#include "programs/ProgramFileDialogs.h"
#include "programs/ScreenPrograms.h"
#include "screens/DocumentHistory.h"
#include "screens/EditorPopups.h"
#include "screens/ScreenController.h"
#include "screens/SettingsDialogs.h"
#include "screens/VQ4_8View.h"
#include "settings/CHSetupDlg.h"

using namespace korvex;
using namespace korvex::test;

namespace {

// The same link timeout the shared linked-screen helpers use.
constexpr int kLinkTimeoutMs = testing::kScreenLinkTimeoutMs;
// How long WaitIdle waits for the document's changes to be sent and answered.
constexpr int kIdleTimeoutMs = 5000;

// Block, channel and parameter of every write the processor received, as hex text.
std::vector<std::string> WriteAddresses(SimServer& sim) {
  std::vector<std::string> writes;
  // Only lines the simulator logged under "rx" are scanned.
  for (const std::string& line : sim.Log().Lines("rx")) {
    // "rx B1 A1 dd ss bb cc pp ..."
    if (line.compare(6, 2, "A1") == 0) {
      // Past five three-character fields, fifteen characters in, come the eight characters "bb cc
      // pp", which identify what was written.
      writes.push_back(line.substr(15, 8));
    }
  }
  return writes;
}

// Whether the processor's live channels hold exactly what the editor would write for its own.
bool ProcessorHoldsTheEditorsChannels(const SimProgram& live, const CAudio_Data& data) {
  // Checks every input, then every output, the whole payload against what the editor would write
  // for it, and stops at the first difference.
  for (int i = 0; i < kInputChannels; ++i) {
    const auto written = WholeInputPayload(data.GetInput(i));
    const auto& held = live.inputs[static_cast<std::size_t>(i)];
    // The four-iterator std::equal also fails when the lengths differ.
    if (!std::equal(written.begin(), written.end(), held.begin(), held.end())) {
      return false;
    }
  }
  for (int o = 0; o < kOutputChannels; ++o) {
    const auto written = WholeOutputPayload(data.GetOutput(o));
    const auto& held = live.outputs[static_cast<std::size_t>(o)];
    if (!std::equal(written.begin(), written.end(), held.begin(), held.end())) {
      return false;
    }
  }
  return true;
}

// Press, many moves with the button held, release.
void Drag(QWidget* widget, QPoint from, QPoint by, int steps) {
  MoveTo(widget, from);
  QTest::mousePress(widget, Qt::LeftButton, {}, from);
  for (int step = 1; step <= steps; ++step) {
    // Integer steps: with by (120, -50) and 12 steps, step 6 lies at from + (60, -25), and the
    // last move lands exactly on from + by, where the button is released.
    QTest::mouseMove(widget, from + by * step / steps);
    // A short pause per move lets the widget handle each one.
    QTest::qWait(5);
  }
  QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
}

}  // namespace

class UndoTest : public QObject {
  Q_OBJECT

 public:
  // Value for EditRow::writes: the expected write count is then worked out from the bands whose
  // values changed.
  static constexpr int kEachChangedBand = -1;

  // One row of the main undo test: a setup, an edit, the step name and the writes expected on undo
  // and redo.
  struct EditRow {
    std::function<void(UndoTest&)> setup;  // state before the edit, not part of the step
    std::function<void(UndoTest&)> edit;   // the user's edit, with real events
    QString step;                          // its name in the Edit menu
    // Parameters it changed: writes on undo and on redo (kEachChangedBand: one per band whose
    // values differ).
    int writes;
    // The edit writes whole channels, which also carry bytes the editor does not keep (so undo
    // cannot take them back): the processor is compared with the editor's channels instead.
    bool wholeChannels = false;
  };

 private slots:
  void init();
  void cleanup();
  void eachEditIsOneStepThatUndoesAndRedoesExactly_data();
  void eachEditIsOneStepThatUndoesAndRedoesExactly();
  void wheelNotchesOnOneFieldMakeOneStep();
  void readBackAndConnectingClearTheHistory();
  void undoBackToTheSavedStateIsUnmodified();
  void historyWindowListsTheStepsAndGoesBack();
  void linkListsOfASmallScreenFollowOnUndo();

 public:
  template <typename Page>
  Page* OpenPage(Side side, int channel, ScreenIntent editor);
  void SealSetup();
  void WaitIdle();

  // The simulated processor the 4x8 screen is linked to; its write log and live state are what the
  // tests check.
  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<CVQ4_8View> view_;
  // Built on view_; cleanup resets it before view_.
  std::unique_ptr<ScreenController> controller_;
  // One folder for every test function; programFile_ lies in it.
  QTemporaryDir folder_;
  QString programFile_;
  // Messages the controller would have shown, collected by init's message function.
  QStringList messages_;
};

namespace {

using Row = UndoTest::EditRow;

// For rows that start from the freshly connected state.
void NoSetup(UndoTest&) {}

// Clicks into a field, replaces its text and commits it with Enter.
void TypeValue(QLineEdit* field, const QString& text) {
  Type(field, text);
}

// Built once; each row's position is the index the data table hands to the test.
const std::vector<std::pair<const char*, Row>>& EditRows() {
  static const std::vector<std::pair<const char*, Row>> rows = {
      {"mute button",
       {NoSetup,
        [](UndoTest& t) { QTest::mouseClick(t.view_->InputStrip(1).mute, Qt::LeftButton); },
        QStringLiteral("CHB mute"), 1}},
      {"polarity button of linked outputs",
       {[](UndoTest& t) {
          // Output index 1 (CH2) joins CH1's group, so the polarity click on CH1 changes both: two
          // writes, and the step names both channels.
          t.controller_->Session().SelectLinkGroup(true, 1, 0);  // CH2 joins "Link 1"
          // Sealing sends the setup and makes it a step of its own, so only the edit is measured.
          t.SealSetup();
        },
        [](UndoTest& t) { QTest::mouseClick(t.view_->OutputStrip(0).polarity, Qt::LeftButton); },
        QStringLiteral("CH1, CH2 polarity"), 2}},
      {"EQ gain field",
       {NoSetup,
        [](UndoTest& t) {
          QTest::mouseClick(t.view_->OutputStrip(2).editors.at(ScreenIntent::EqEditor),
                            Qt::LeftButton);
          // Column 1 is band 2 in the step name; the value is typed and committed with Enter.
          TypeValue(t.controller_->Popups()->OutputEq()->Panel()->ColumnAt(1).gain,
                    QStringLiteral("-4.5"));
        },
        QStringLiteral("CH3 EQ band 2"), 1}},
      {"EQ marker drag",
       {NoSetup,
        [](UndoTest& t) {
          QTest::mouseClick(t.view_->InputStrip(0).editors.at(ScreenIntent::EqEditor),
                            Qt::LeftButton);
          // Filter index 3 is band 4; the drag starts at the centre of its marker.
          const CFilter& band = t.controller_->Session().Data().GetInput(0).GetFilter(3);
          // Twelve moves with the button held must still make a single step.
          Drag(t.view_->Graph(), Centre(band.GetMarkerRect()), QPoint(120, -50), 12);
        },
        QStringLiteral("CHA EQ band 4"), 1}},
      {"crossover field",
       {NoSetup,
        [](UndoTest& t) {
          QTest::mouseClick(t.view_->OutputStrip(1).editors.at(ScreenIntent::XoverEditor),
                            Qt::LeftButton);
          TypeValue(t.controller_->Popups()->OutputXover()->ColumnAt(1).high.frequency,
                    QStringLiteral("120"));
        },
        QStringLiteral("CH2 high-pass"), 1}},
      {"level fader drag",
       {NoSetup,
        [](UndoTest& t) {
          Fader* fader = t.OpenPage<GainPage>(Side::Input, 0, ScreenIntent::GainEditor)->FaderOf(0);
          // The fader must be on screen before the drag's events can reach it.
          QVERIFY(QTest::qWaitForWindowExposed(fader->window()));
          // Forty pixels down from the handle in twenty moves: one step, one write.
          Drag(fader, FaderHandle(fader), QPoint(0, 40), 20);
        },
        QStringLiteral("CHA level"), 1}},
      {"level fader arrow key",
       {NoSetup,
        [](UndoTest& t) {
          Fader* fader = t.OpenPage<GainPage>(Side::Input, 3, ScreenIntent::GainEditor)->FaderOf(3);
          // A single key press changes the level by one step.
          QTest::keyClick(fader, Qt::Key_Down);
        },
        QStringLiteral("CHD level"), 1}},
      {"delay field",
       {NoSetup,
        [](UndoTest& t) {
          auto* page = t.OpenPage<DelayPage>(Side::Output, 4, ScreenIntent::DelayEditor);
          TypeValue(page->FieldOf(4, DelayPage::kTime), QStringLiteral("2"));
        },
        QStringLiteral("CH5 delay"), 1}},
      {"routing check box",
       {NoSetup,
        [](UndoTest& t) {
          auto* page = t.OpenPage<MixerPage>(Side::Output, 0, ScreenIntent::SourceEditor);
          QCheckBox* box = page->BoxOf(0, 1);
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        },
        QStringLiteral("CH1 routing"), 1}},
      {"limiter list",
       {NoSetup,
        [](UndoTest& t) {
          auto* page = t.OpenPage<LimitPage>(Side::Output, 3, ScreenIntent::LimitEditor);
          TypeValue(page->FieldOf(3, LimitPage::kThreshold), QStringLiteral("-10"));
        },
        QStringLiteral("CH4 limiter"), 1}},
      {"noise gate fader",
       {NoSetup,
        [](UndoTest& t) {
          auto* page = t.OpenPage<NoiseGatePage>(Side::Input, 2, ScreenIntent::NoiseGateEditor);
          QTest::keyClick(page->FaderOf(2), Qt::Key_Up);
        },
        QStringLiteral("CHC noise gate"), 1}},
      {"link group choice",
       {[](UndoTest& t) {
          // Output index 1 gets a gain of 300, committed before the measured step; the edit then
          // moves CH3 into another link group.
          t.controller_->Session().Data().GetOutput(1).SetGain(300);
          t.SealSetup();
        },
        [](UndoTest& t) {
          QComboBox* chooser = t.view_->OutputStrip(2).linkChooser;
          chooser->setFocus();
          QTest::keyClick(chooser, Qt::Key_Up);  // "Link 3" -> "Link 2"
        },
        QStringLiteral("CH3 link group"), 1}},
      {"channel name",
       {NoSetup,
        [](UndoTest& t) {
          QTest::mouseClick(t.view_->DialogButton(ScreenIntent::ChSetup), Qt::LeftButton);
          // The button opens the channel setup dialog; the cast gives null if another dialog is
          // current.
          auto* names = qobject_cast<CHSetupDlg*>(t.controller_->Settings().Current());
          QVERIFY(names != nullptr);
          QLineEdit* field = names->OutputField(2);
          QTest::mouseClick(field, Qt::LeftButton);
          field->selectAll();
          QTest::keyClicks(field, QStringLiteral("Sub"));
          // Tab leaves the field, which commits the name before the dialog closes.
          QTest::keyClick(field, Qt::Key_Tab);
          names->close();
        },
        QStringLiteral("CH3 name"), 1}},
      {"channel copy",
       {[](UndoTest& t) {
          // The source channel, index 2, gets a gain that differs from index 5's, so the copy to
          // index 5 changes that one parameter, and the step is named CH6 level.
          t.controller_->Session().Data().GetOutput(2).SetGain(250);
          t.SealSetup();
        },
        [](UndoTest& t) {
          testing::CopyOutputChannel(t.view_->DialogButton(ScreenIntent::Copy), 2, 5);
        },
        QStringLiteral("CH6 level"), 1}},
      {"EQ import",
       {NoSetup,
        [](UndoTest& t) {
          QTest::mouseClick(t.view_->InputStrip(1).editors.at(ScreenIntent::EqEditor),
                            Qt::LeftButton);
          EqPopup* popup = t.controller_->Popups()->InputEq();
          QVERIFY(popup != nullptr);
          // An import file with two peaking bands; each input band whose values change adds one
          // write.
          const QString path = t.folder_.filePath(QStringLiteral("room.txt"));
          QFile file(path);
          QVERIFY(file.open(QIODevice::WriteOnly));
          file.write(
              "Filter Settings file\n"
              "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -5.0 dB  Q  4.00\n"
              "Filter  2: ON  PK       Fc   1000 Hz  Gain   2.5 dB  Q  1.41\n");
          file.close();
          // The file dialog is bypassed: the chooser always returns this file.
          popup->TextActions().SetChooser([path](const EqTextActions::FileRequest&) {
            return std::optional(EqTextActions::ChosenFile{path, 0});
          });
          QTest::mouseClick(popup->ImportButton(), Qt::LeftButton);
          // The import dialog opens after the click has been handled, so it is awaited.
          QTRY_VERIFY(popup->TextActions().OpenImport() != nullptr);
          EqImportDlg* dialog = popup->TextActions().OpenImport();
          QVERIFY(dialog != nullptr);
          QTRY_VERIFY(dialog->isVisible());
          QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
        },
        QStringLiteral("CHB EQ bands"), UndoTest::kEachChangedBand}},
      {"program file load",
       {[](UndoTest& t) {
          DeviceSession& session = t.controller_->Session();
          // The saved file holds gain 222 for output 6 while the document holds 333 when the step
          // starts, so loading changes that one parameter.
          session.Data().GetOutput(6).SetGain(222);
          QVERIFY(session.SaveProgramFile(t.programFile_.toStdString()));
          session.Data().GetOutput(6).SetGain(333);
          t.SealSetup();
        },
        [](UndoTest& t) {
          t.controller_->Programs().SetQuestionFunction(
              [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Discard; });
          // Loading a file writes whole channels, so this row sets wholeChannels.
          QVERIFY(t.controller_->Programs().OpenPath(t.programFile_));
        },
        QStringLiteral("Open undo.dia1"), 1, true}},
  };
  return rows;
}

}  // namespace

void UndoTest::init() {
  messages_.clear();
  QVERIFY(folder_.isValid());
  programFile_ = folder_.filePath(QStringLiteral("undo.dia1"));
  view_ = std::make_unique<CVQ4_8View>();
  view_->show();
  view_->activateWindow();
  // The screen must be the active window for key sequences such as Undo to reach it.
  QVERIFY(QTest::qWaitForWindowActive(view_.get()));
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetMessageFunction([this](const QString& text) { messages_ << text; });
  sim_ =
      testing::ServeScreen(*controller_, ScreenModel::k4x8, testing::StateFor(ScreenModel::k4x8));
  QVERIFY(sim_);
  QVERIFY(testing::PressConnection(*view_, *controller_));
  // The screen is disabled during a transfer; once it is enabled, the connect read-back has ended.
  QTRY_VERIFY(view_->isEnabled());
  // Connecting leaves the history empty.
  QCOMPARE(controller_->History().Stack().count(), 0);
}

void UndoTest::cleanup() {
  // controller_ is built on view_, so it goes first.
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
}

template <typename Page>
Page* UndoTest::OpenPage(Side side, int channel, ScreenIntent editor) {
  // Clicks the strip button for that editor; the page returned is the one its channel window
  // shows.
  QTest::mouseClick((side == Side::Input ? view_->InputStrip(channel) : view_->OutputStrip(channel))
                        .editors.at(editor),
                    Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(side);
  // Null when no window is open for the side or its shown page is not a Page.
  return window == nullptr ? nullptr : qobject_cast<Page*>(window->Page(window->ShownPage()));
}

// Whatever a row's setup changed reaches the processor and is a step of its own.
void UndoTest::SealSetup() {
  // Commit makes the setup's changes a step of their own; WaitIdle then waits until they have
  // reached the processor.
  controller_->History().Commit();
  WaitIdle();
}

void UndoTest::WaitIdle() {
  DeviceSession& session = controller_->Session();
  // Idle means no value is still marked as unsent and no request waits for an answer.
  QTRY_VERIFY_WITH_TIMEOUT(!session.Data().AnyMarked() && session.OutstandingRequests() == 0,
                           kIdleTimeoutMs);
}

void UndoTest::eachEditIsOneStepThatUndoesAndRedoesExactly_data() {
  QTest::addColumn<int>("row");
  for (std::size_t i = 0; i < EditRows().size(); ++i) {
    QTest::newRow(EditRows()[i].first) << static_cast<int>(i);
  }
}

void UndoTest::eachEditIsOneStepThatUndoesAndRedoesExactly() {
  QFETCH(int, row);
  const Row& r = EditRows()[static_cast<std::size_t>(row)].second;
  DeviceSession& session = controller_->Session();
  DocumentHistory& history = controller_->History();
  r.setup(*this);
  // A failed QVERIFY inside a row function returns only from that function, so the test checks for
  // it and stops here.
  if (QTest::currentTestFailed()) {
    return;
  }
  // Snapshots taken after the setup: the document's values, the processor's live program and the
  // step count.
  const DocumentValues before = DocumentValues::Capture(session.Document());
  const SimProgram processorBefore = sim_->State().live;
  const int steps = history.Stack().count();

  r.edit(*this);
  if (QTest::currentTestFailed()) {
    return;
  }
  WaitIdle();
  // A file load disables the screen while its transfer runs.
  QTRY_VERIFY(view_->isEnabled());  // a transfer (a file load) has ended
  // The edit must add exactly one step.
  QTRY_COMPARE(history.Stack().count(), steps + 1);
  const DocumentValues after = DocumentValues::Capture(session.Document());
  QVERIFY(after != before);
  const SimProgram processorAfter = sim_->State().live;
  // The edit must have reached the processor too.
  QVERIFY(processorAfter.inputs != processorBefore.inputs ||
          processorAfter.outputs != processorBefore.outputs);
  QCOMPARE(history.UndoAction()->text(), QStringLiteral("Undo ") + r.step);
  int expectedWrites = r.writes;
  // For the import row one write is expected per input band whose values changed; outputs are not
  // scanned.
  if (expectedWrites == kEachChangedBand) {
    expectedWrites = 0;
    for (std::size_t i = 0; i < before.inputs.size(); ++i) {
      for (std::size_t j = 0; j < before.inputs[i].filters.size(); ++j) {
        expectedWrites += before.inputs[i].filters[j] != after.inputs[i].filters[j] ? 1 : 0;
      }
    }
    // The imported file has two bands, so at least two must differ.
    QVERIFY(expectedWrites >= 2);
  }

  // Undo with the standard shortcut, from the screen.
  view_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(view_.get()));
  // Writes logged before the undo; any after this count are the undo's.
  std::size_t sent = WriteAddresses(*sim_).size();
  QTest::keySequence(view_.get(), QKeySequence::Undo);
  WaitIdle();
  QVERIFY(DocumentValues::Capture(session.Document()) == before);
  // A file load's whole-channel writes carry bytes the editor does not keep, so the processor is
  // compared with the editor's channels, not with its earlier state.
  if (r.wholeChannels) {
    QVERIFY(ProcessorHoldsTheEditorsChannels(sim_->State().live, session.Data()));
  } else {
    QCOMPARE(sim_->State().live.inputs, processorBefore.inputs);
    QCOMPARE(sim_->State().live.outputs, processorBefore.outputs);
  }
  std::vector<std::string> writes = WriteAddresses(*sim_);
  const std::vector<std::string> undone(writes.begin() + static_cast<std::ptrdiff_t>(sent),
                                        writes.end());
  // One write per changed parameter, and the set check shows no address is written twice.
  QCOMPARE(int(undone.size()), expectedWrites);
  QCOMPARE(std::set<std::string>(undone.begin(), undone.end()).size(), undone.size());
  QCOMPARE(history.RedoAction()->text(), QStringLiteral("Redo ") + r.step);
  // Undo moves back along the stack without removing the step.
  QCOMPARE(history.Stack().count(), steps + 1);

  sent = writes.size();
  QTest::keySequence(view_.get(), QKeySequence::Redo);
  WaitIdle();
  QVERIFY(DocumentValues::Capture(session.Document()) == after);
  // Redo restores what the processor held after the edit, for every row.
  QCOMPARE(sim_->State().live.inputs, processorAfter.inputs);
  QCOMPARE(sim_->State().live.outputs, processorAfter.outputs);
  writes = WriteAddresses(*sim_);
  const std::vector<std::string> redone(writes.begin() + static_cast<std::ptrdiff_t>(sent),
                                        writes.end());
  // Redo writes the same addresses in the same order as undo.
  QCOMPARE(redone, undone);
  // The stack index is past the step again.
  QCOMPARE(history.Stack().index(), steps + 1);
}

void UndoTest::wheelNotchesOnOneFieldMakeOneStep() {
  // Output index 5 is CH6 in the step name.
  auto* page = OpenPage<GainPage>(Side::Output, 5, ScreenIntent::GainEditor);
  NumEdit* field = page->FieldOf(5);
  const int start = controller_->Session().Data().GetOutput(5).GetGain();
  const QPoint at = field->rect().center();
  QUndoStack& stack = controller_->History().Stack();
  // The click that opened the page is handled before any wheel event.
  QCoreApplication::processEvents();  // the click that opened the page has been handled
  // Each notch is handled, and its step pushed, before the next one comes.
  auto turn = [&](int notches) {
    for (int notch = 0; notch < std::abs(notches); ++notch) {
      // One wheel event per notch, with an angle delta of NumEdit::kWheelNotch, positive for
      // positive notches.
      QWheelEvent wheel(at, field->mapToGlobal(at), {},
                        QPoint(0, notches > 0 ? NumEdit::kWheelNotch : -NumEdit::kWheelNotch),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(field, &wheel);
      QCoreApplication::processEvents();
    }
  };
  turn(3);
  // Three notches raise the gain by 3 and still make a single step.
  QCOMPARE(controller_->Session().Data().GetOutput(5).GetGain(), start + 3);
  QCOMPARE(stack.count(), 1);
  QCOMPARE(stack.undoText(), QStringLiteral("CH6 level"));
  // Turned back to where it started: no step is left.
  turn(-3);
  QCOMPARE(controller_->Session().Data().GetOutput(5).GetGain(), start);
  // Turned back to the start, the step is dropped and the stack is empty.
  QCOMPARE(stack.count(), 0);

  turn(2);
  QCOMPARE(stack.count(), 1);
  // Another control's edit is a step of its own, and the wheel after it starts another.
  QTest::mouseClick(view_->OutputStrip(5).mute, Qt::LeftButton);
  QTRY_COMPARE(stack.count(), 2);
  turn(1);
  // A notch after the mute starts a new step: three in all.
  QCOMPARE(stack.count(), 3);
  controller_->History().Undo();
  // Undoing the last step takes back only that notch, leaving start + 2.
  QCOMPARE(controller_->Session().Data().GetOutput(5).GetGain(), start + 2);
  controller_->History().Undo();
  controller_->History().Undo();
  // Undoing the mute and then the two-notch step returns the gain to start.
  QCOMPARE(controller_->Session().Data().GetOutput(5).GetGain(), start);
  // Waits for the undo writes to be answered before the test ends.
  WaitIdle();
}

void UndoTest::readBackAndConnectingClearTheHistory() {
  DocumentHistory& history = controller_->History();
  QTest::mouseClick(view_->InputStrip(0).mute, Qt::LeftButton);
  QTest::mouseClick(view_->InputStrip(1).polarity, Qt::LeftButton);
  QTRY_COMPARE(history.Stack().count(), 2);
  WaitIdle();
  // The processor's settings replace the document.
  controller_->Session().ReadBack(0);
  // A read-back replaces the document and clears the history.
  QTRY_COMPARE_WITH_TIMEOUT(history.Stack().count(), 0, kLinkTimeoutMs);
  QTRY_VERIFY(view_->isEnabled());
  QVERIFY(!history.UndoAction()->isEnabled());
  // With no step to undo, the action text carries no step name.
  QCOMPARE(history.UndoAction()->text(), QStringLiteral("Undo"));

  QTest::mouseClick(view_->OutputStrip(7).mute, Qt::LeftButton);
  QTRY_COMPARE(history.Stack().count(), 1);
  WaitIdle();
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);  // unlink
  QTRY_VERIFY(!controller_->Session().Linked());
  QCOMPARE(history.Stack().count(), 1);  // unlinking keeps the document and its history
  controller_->Programs().SetQuestionFunction(
      [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Discard; });
  QVERIFY(testing::PressConnection(*view_, *controller_));
  QCOMPARE(history.Stack().count(), 0);
}

void UndoTest::undoBackToTheSavedStateIsUnmodified() {
  DeviceSession& session = controller_->Session();
  DocumentHistory& history = controller_->History();
  // Argument 1 of each documentStateChanged signal is read as whether the document is modified.
  QSignalSpy shown(&controller_->Programs(), &ScreenPrograms::documentStateChanged);
  QTest::mouseClick(view_->InputStrip(0).mute, Qt::LeftButton);
  QTRY_VERIFY(session.IsModified());
  controller_->Programs().FileDialogs().SetChooser(
      [this](const FileRequest&) { return programFile_; });
  QVERIFY(controller_->Programs().Save());
  QVERIFY(!session.IsModified());
  // Saving marks this stack position clean.
  QVERIFY(history.Stack().isClean());

  QTest::mouseClick(view_->InputStrip(2).mute, Qt::LeftButton);
  QTRY_COMPARE(history.Stack().count(), 2);
  QVERIFY(session.IsModified());
  QVERIFY(!shown.isEmpty());
  QCOMPARE(shown.last().at(1).toBool(), true);

  // Undo back to the clean position: unmodified, and the signal says so.
  history.Undo();  // back to the saved state
  QVERIFY(history.Stack().isClean());
  QVERIFY(!session.IsModified());
  QCOMPARE(shown.last().at(1).toBool(), false);
  history.Undo();  // before it
  // One more undo goes past the saved state, so the document is modified again.
  QVERIFY(session.IsModified());
  QCOMPARE(shown.last().at(1).toBool(), true);
  history.Redo();
  QVERIFY(!session.IsModified());
  QCOMPARE(shown.last().at(1).toBool(), false);
}

void UndoTest::historyWindowListsTheStepsAndGoesBack() {
  DocumentHistory& history = controller_->History();
  QTest::mouseClick(view_->OutputStrip(0).mute, Qt::LeftButton);
  QTest::mouseClick(view_->OutputStrip(1).mute, Qt::LeftButton);
  QTest::mouseClick(view_->OutputStrip(2).mute, Qt::LeftButton);
  QTRY_COMPARE(history.Stack().count(), 3);
  WaitIdle();
  history.HistoryAction()->trigger();
  QUndoView* list = history.HistoryView();
  QVERIFY(list != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(list));
  QCOMPARE(list->windowTitle(), QStringLiteral("Undo History"));
  QAbstractItemModel* model = list->model();
  // Row 0 stands for the state before any step, rows 1 to 3 for the three mutes.
  QCOMPARE(model->rowCount(), 4);  // the start and three steps
  QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("CH2 mute"));
  // A click on the first step goes back to just after it.
  const QRect first = list->visualRect(model->index(1, 0));
  // Clicking row 1 leaves only the first mute applied.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
  QCOMPARE(history.Stack().index(), 1);
  CAudio_Data& data = controller_->Session().Data();
  // CH1's mute stays while CH2's is taken back, so they differ; CH2 and CH3 are both taken back
  // and must agree.
  QVERIFY(data.GetOutput(0).GetOn() != data.GetOutput(1).GetOn());
  QCOMPARE(data.GetOutput(1).GetOn(), data.GetOutput(2).GetOn());
  WaitIdle();
}

// The 2x6 screen over a pseudo-terminal: its limiter page copies an edit to the channels of the
// document's link list, and undo takes both back.
void UndoTest::linkListsOfASmallScreenFollowOnUndo() {
  // A screen and simulator of its own for the 2x6 model, apart from init's 4x8 one.
  testing::LinkedScreen linked(ScreenModel::k2x6);
  QVERIFY(linked.sim && linked.Connect());
  DeviceSession& session = linked.controller->Session();
  DocumentHistory& history = linked.controller->History();
  // Links outputs 0 and 1 in the document's link list; the commit makes that a step of its own.
  session.Document().LinkList().SetLinked(true, 0, true);
  session.Document().LinkList().SetLinked(true, 1, true);
  history.Commit();
  QCOMPARE(history.Stack().undoText(), QStringLiteral("CH1, CH2 link"));
  const DocumentValues before = DocumentValues::Capture(session.Document());
  const SimProgram processorBefore = linked.sim->State().live;

  QTest::mouseClick(linked.view->OutputStrip(0).editors.at(ScreenIntent::LimitEditor),
                    Qt::LeftButton);
  ChannelWindow* window = linked.controller->Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  auto* page = qobject_cast<LimitPage*>(window->PageOf(PageKind::kLimit));
  QVERIFY(page != nullptr);
  // The threshold typed for CH1 is copied to CH2 within the same step.
  TypeValue(page->FieldOf(0, LimitPage::kThreshold), QStringLiteral("5"));
  QTRY_COMPARE(history.Stack().count(), 2);
  QCOMPARE(history.Stack().undoText(), QStringLiteral("CH1, CH2 limiter"));
  const int threshold = session.Data().GetOutput(0).GetThreshold();
  QVERIFY(threshold != before.outputs[0].threshold);
  QCOMPARE(session.Data().GetOutput(1).GetThreshold(), threshold);
  QTRY_VERIFY_WITH_TIMEOUT(!session.Data().AnyMarked() && session.OutstandingRequests() == 0,
                           kIdleTimeoutMs);

  const std::size_t sent = WriteAddresses(*linked.sim).size();
  QTest::keySequence(linked.view.get(), QKeySequence::Undo);
  QTRY_VERIFY_WITH_TIMEOUT(!session.Data().AnyMarked() && session.OutstandingRequests() == 0,
                           kIdleTimeoutMs);
  QVERIFY(DocumentValues::Capture(session.Document()) == before);
  QCOMPARE(linked.sim->State().live.outputs, processorBefore.outputs);
  // Undo writes both channels' limiters, one write each.
  QCOMPARE(WriteAddresses(*linked.sim).size(), sent + 2);  // CH1's and CH2's limiter
  // The page shows the undone value in CH2's field as it does in CH1's.
  QCOMPARE(page->FieldOf(1, LimitPage::kThreshold)->text(),
           page->FieldOf(0, LimitPage::kThreshold)->text());
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
