// Channel windows opened from the 4x8 screen's block buttons, and their writes reaching the
// virtual processor over loopback TCP.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "EditorTestSteps.h"
#include "GuardedWindow.h"
#include "LinkedScreen.h"
#include "SimServer.h"
#include "controls/Fader.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/OutSelLine.h"
#include "controls/SxGroupBox.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelPage.h"
#include "editors/ChannelWindows.h"
#include "editors/DelayPage.h"
#include "editors/EqPage.h"
#include "editors/GainPage.h"
#include "editors/MixerPage.h"
#include "editors/XOverPage.h"
#include "filters/CFStatic.h"
#include "filters/EQDlg.h"
#include "filters/EqPopup.h"
#include "filters/XOverDlg.h"
#include "model/Payload.h"
#include "screens/EditorPopups.h"
#include "screens/ScreenController.h"
#include "screens/ScreenLayout.h"
#include "screens/VQ2_4View.h"
#include "screens/VQ4_8View.h"

using namespace korvex;
using korvex::testing::LinkedScreen;
using korvex::testing::PressConnection;
using korvex::testing::ServeScreen;

// Registering both enums with Qt's metatype system lets QTest::addColumn<ScreenModel> and
// addColumn<Side> hold them in data rows, and lets QFETCH read them back.
Q_DECLARE_METATYPE(korvex::ScreenModel)
Q_DECLARE_METATYPE(korvex::Side)

namespace {

// Input level writes the processor received for input `channel` (command, address 1, live
// slot, block 1, the channel, the levels parameter).
int LevelWrites(SimServer& sim, int channel, int param) {
  // The header has six bytes written as in the log, two hex digits and a space each. %02X pads, so
  // channel 0 with parameter 5 gives "A1 01 00 01 00 05".
  char header[32];
  std::snprintf(header, sizeof header, "A1 01 00 01 %02X %02X", channel, param);
  int count = 0;
  // Only lines logged under "rx" are scanned. The count covers the whole log, so callers take a
  // count before an action and subtract it afterwards.
  for (const std::string& line : sim.Log().Lines("rx")) {
    // The comparison starts at character 6: the three characters before the frame, then the
    // frame's first byte. That lines the header up with the command byte, as the temperature
    // test's substr(3) and frame indices also assume.
    if (line.compare(6, std::strlen(header), header) == 0) {
      ++count;
    }
  }
  return count;
}

// Picks a tab of a tab bar with the mouse.
void ClickTab(QTabBar* tabs, int index) {
  // The click lands at the centre of the tab's rectangle, so the switch goes through the tab bar's
  // own mouse handling rather than an index set from code.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// The bytes of a frame the processor logged ("B1 A1 01 ...").
std::vector<int> FrameBytes(const std::string& hex) {
  std::vector<int> bytes;
  // Bytes sit three characters apart, as in "B1 A1 01". The bound at + 1 < size stops before a
  // lone trailing character, so "B1 A1" yields {0xB1, 0xA1}.
  for (std::size_t at = 0; at + 1 < hex.size(); at += 3) {
    // std::stoi with base 16 throws on a pair that is not hex, which ends the test instead of
    // producing a wrong byte.
    bytes.push_back(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

}  // namespace

// Each private slot is one test. QTest calls init before each slot and cleanup after it, so every
// test starts from a freshly shown 4x8 screen and controller with no windows left open.
class ChannelWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void blockButtonsOpenOneWindowPerSide();
  void closedWindowIsCreatedAgainAtItsPlace();
  void outputWindowFollowsTheConfiguration_data();
  void outputWindowFollowsTheConfiguration();
  void smallScreenWindowsFollowTheBlockClicked();
  void draggedFaderSendsItsLastLevelOncePerTick();
  void everyWindowOfEveryFamilyOpensAndCloses_data();
  void everyWindowOfEveryFamilyOpensAndCloses();
  void eqTabEditsTheSelectedChannel_data();
  void eqTabEditsTheSelectedChannel();
  void xoverTabEditsTheSelectedOutput_data();
  void xoverTabEditsTheSelectedOutput();
  void xoverTabShowsEveryTextWhole_data();
  void xoverTabShowsEveryTextWhole();
  void outputGainTabShowsTheSelectedOutputInTheGraph();
  void channelWindowsAndPopupsTakeTurns();
  void temperatureSendsOnlyItsSystemItem();
  void eachWindowKeepsItsOwnSelection();
  void eqTabFollowsTheScreen();
  void eqTabsOfBothWindowsShareTheGraph();

 private:
  // The controller is built on *view_ and keeps using it, so it must be destroyed first. cleanup
  // resets it explicitly before the view.
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
};

void ChannelWindowsTest::init() {
  view_ = std::make_unique<CVQ4_8View>();
  // The view is placed and shown before the controller exists.
  // closedWindowIsCreatedAgainAtItsPlace computes the expected window position from this view's
  // window geometry.
  view_->move(30, 20);
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  // The controller is given a function that ignores every message, so no test depends on how
  // messages would be shown.
  controller_->SetMessageFunction([](const QString&) {});
}

void ChannelWindowsTest::cleanup() {
  // The controller goes before the view because it refers to the view. Tests that already reset it
  // leave an empty pointer, and resetting that does nothing.
  controller_.reset();
  view_.reset();
}

// One block button opens the side's window on that block's page with the strip's channel
// highlighted. A second button on the same side reuses the same window object and only changes its
// page and highlight.
void ChannelWindowsTest::blockButtonsOpenOneWindowPerSide() {
  ChannelWindows& windows = controller_->Windows();
  XPStyleButton* delayB = view_->InputStrip(1).editors.at(ScreenIntent::DelayEditor);
  QVERIFY(delayB->isEnabled());
  QTest::mouseClick(delayB, Qt::LeftButton);
  ChannelWindow* window = windows.Window(Side::Input);
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  // The input window's row is identified by its module name. The output row checked below has a
  // different one, so each side gets its own row.
  QCOMPARE(window->Row().module, std::string_view("Dsp48InPutDlg"));
  QCOMPARE(window->Tabs()->tabText(window->ShownPage()), QStringLiteral("Delay"));
  QCOMPARE(window->Page(window->ShownPage())->Highlighted(), 1);

  QTest::mouseClick(view_->InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  QCOMPARE(windows.Window(Side::Input), window);
  QCOMPARE(window->Tabs()->tabText(window->ShownPage()), QStringLiteral("Gain"));
  QCOMPARE(window->Page(window->ShownPage())->Highlighted(), 0);
  // The Gain tab sits at index 0 of the input window, so the selection's page is 0 once the Gain
  // button is used.
  QCOMPARE(windows.CurrentSelection(Side::Input).page, 0);

  // A tab picked by the user becomes the selection's page.
  window->Tabs()->setCurrentIndex(1);
  // The selection follows the tab widget's current index even when the index is set from code, not
  // only when a tab is clicked.
  QCOMPARE(windows.CurrentSelection(Side::Input).page, 1);

  QTest::mouseClick(view_->OutputStrip(3).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* outputs = windows.Window(Side::Output);
  // Opening an output page creates a second window; the input window stays the input side's.
  QVERIFY(outputs != nullptr && outputs != window);
  QCOMPARE(outputs->Row().module, std::string_view("Dsp48OutPutDlg"));
  QCOMPARE(outputs->Page(outputs->ShownPage())->Module(), std::string_view("Dsp48OutGainDlg"));
  QCOMPARE(outputs->Page(outputs->ShownPage())->Highlighted(), 3);
}

void ChannelWindowsTest::closedWindowIsCreatedAgainAtItsPlace() {
  ChannelWindows& windows = controller_->Windows();
  XPStyleButton* gain = view_->OutputStrip(0).editors.at(ScreenIntent::GainEditor);
  QTest::mouseClick(gain, Qt::LeftButton);
  QPointer<ChannelWindow> first = windows.Window(Side::Output);
  QVERIFY(first);
  const QPoint placed = first->pos();
  // The first placement is fixed: 100 pixels right of the screen window's left edge, at y 400. It
  // does not depend on where the button was.
  QCOMPARE(placed, QPoint(view_->window()->geometry().left() + 100, 400));
  // The window is moved by (50, 60) before closing, so the reopening check can tell "placed again"
  // apart from "remembered where the user left it".
  first->move(placed + QPoint(50, 60));
  QVERIFY(first->close());
  // QTRY_VERIFY keeps processing events until the pointer clears, so a deletion queued on the
  // event loop still passes.
  QTRY_VERIFY(first.isNull());  // destroyed, not hidden
  QVERIFY(windows.Window(Side::Output) == nullptr);

  QTest::mouseClick(gain, Qt::LeftButton);
  ChannelWindow* second = windows.Window(Side::Output);
  QVERIFY(second != nullptr);
  // The new window lands on the original spot (placed), not on placed + (50, 60).
  QCOMPARE(second->pos(), placed);
}

void ChannelWindowsTest::outputWindowFollowsTheConfiguration_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("outputs");
  QTest::addColumn<QSize>("size");
  // Each row gives a configuration code, how many output faders it shows, and the window size it
  // should produce.
  QTest::newRow("0x24") << 0x24 << 4 << QSize(528, 300);
  QTest::newRow("0x26") << 0x26 << 6 << QSize(752, 300);
  // The last row has a default, invalid QSize, so the size comparison is skipped for it and only
  // the fader visibility is checked.
  QTest::newRow("0x48") << 0x48 << 8 << QSize();
}

void ChannelWindowsTest::outputWindowFollowsTheConfiguration() {
  QFETCH(int, code);
  QFETCH(int, outputs);
  QFETCH(QSize, size);
  // The configuration is set before the window opens, so the window is built for it. Nothing here
  // changes the configuration of an already open window.
  controller_->Session().SetConfiguration(code);
  QTest::mouseClick(view_->OutputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  if (size.isValid()) {
    QCOMPARE(window->size(), size);
  }
  auto* page = qobject_cast<GainPage*>(window->PageOf(PageKind::kGain));
  // All eight faders are checked. For code 0x24, faders 0 to 3 must be visible and 4 to 7 hidden.
  for (int o = 0; o < 8; ++o) {
    QCOMPARE(page->FaderOf(o)->isVisible(), o < outputs);
  }
}

void ChannelWindowsTest::smallScreenWindowsFollowTheBlockClicked() {
  // This test uses its own small screen instead of the member one. The controller is declared
  // after the screen, so it is destroyed first, in the order cleanup keeps for the members.
  CVQ2_4View screen;
  screen.show();
  ScreenController controller(screen);
  ChannelWindows& windows = controller.Windows();
  QTest::mouseClick(screen.InputStrip(1).editors.at(ScreenIntent::DelayEditor), Qt::LeftButton);
  ChannelWindow* inputs = windows.Window(Side::Input);
  QVERIFY(inputs != nullptr);
  QCOMPARE(inputs->Row().module, std::string_view("Dsp24InPutDlg"));
  QCOMPARE(inputs->Page(inputs->ShownPage())->Module(), std::string_view("Dsp24DelayDlg"));
  QCOMPARE(inputs->Page(inputs->ShownPage())->Highlighted(), 1);
  // On the small screen the windows have fixed positions: inputs at (200, 450) and outputs at (10,
  // 450) further down.
  QCOMPARE(inputs->pos(), QPoint(200, 450));
  QTest::mouseClick(screen.InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  QCOMPARE(windows.Window(Side::Input), inputs);
  QCOMPARE(inputs->Page(inputs->ShownPage())->Module(), std::string_view("Dsp24GainDlg"));
  QCOMPARE(inputs->Page(inputs->ShownPage())->Highlighted(), 0);

  // The mixer of output 1: input B in, then input A out; the routing shows B to 1 only.
  QTest::mouseClick(screen.OutputStrip(0).editors.at(ScreenIntent::SourceEditor), Qt::LeftButton);
  ChannelWindow* outputs = windows.Window(Side::Output);
  QCOMPARE(outputs->Row().module, std::string_view("Dsp24OutPutDlg"));
  QCOMPARE(outputs->pos(), QPoint(10, 450));
  auto* mixer = qobject_cast<MixerPage*>(outputs->Page(outputs->ShownPage()));
  QVERIFY(mixer != nullptr);
  QTest::mouseClick(mixer->BoxOf(0, 1), Qt::LeftButton);
  QTest::mouseClick(mixer->BoxOf(0, 0), Qt::LeftButton);
  // After the two clicks the session's source value, the screen state's sources and the routing
  // drawing all agree, so mixer edits reach the screen without reopening anything.
  QCOMPARE(int(controller.Session().Data().GetOutput(0).GetSource()), 2);
  QCOMPARE(screen.State().outputs[0].sources, 2u);
  QVERIFY(!screen.Routing()->Connection(0, 0));
  QVERIFY(screen.Routing()->Connection(1, 0));
}

void ChannelWindowsTest::draggedFaderSendsItsLastLevelOncePerTick() {
  // ServeScreen returns null when no simulator could be served; the QVERIFY below then ends the
  // test before sim is dereferenced.
  std::unique_ptr<SimServer> served = ServeScreen(*controller_, ScreenModel::k4x8, {});
  QVERIFY(served != nullptr);
  SimServer& sim = *served;
  QVERIFY(PressConnection(*view_, *controller_));
  DeviceSession& session = controller_->Session();

  QTest::mouseClick(view_->InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  auto* page =
      qobject_cast<GainPage*>(controller_->Windows().Window(Side::Input)->PageOf(PageKind::kGain));
  QVERIFY(page != nullptr);
  Fader* fader = page->FaderOf(0);
  QVERIFY(QTest::qWaitForWindowExposed(fader->window()));
  // The levels parameter is read from the session record itself, so the counted header matches
  // whatever the session sends for input 0.
  const int param = session.Data().GetInput(0).GetLevelsParam();
  // The connection may already have logged level writes, so only writes beyond this baseline are
  // counted as coming from the drag.
  const int before = LevelWrites(sim, 0, param);

  // Drag the handle from its place to the bottom end, one pixel at a time, letting the link
  // timer run between moves now and then.
  const QPoint handle = korvex::test::FaderHandle(fader);
  QElapsedTimer clock;
  // The clock starts before the press, so elapsed covers the whole drag plus the time until the
  // last level arrives.
  clock.start();
  QTest::mousePress(fader, Qt::LeftButton, {}, handle);
  int moves = 0;
  // The drag runs from the handle down to 5 pixels past the fader's bottom. For a handle at y 40
  // on a 200-pixel fader, that is 166 moves, and moves ends at 166.
  for (int y = handle.y(); y <= fader->height() + 5; ++y, ++moves) {
    QTest::mouseMove(fader, QPoint(handle.x(), y));
    // Every eighth move pauses 5 ms, so the link timer gets chances to fire during the drag and
    // not only after it.
    if (moves % 8 == 0) {
      QTest::qWait(5);
    }
  }
  QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(handle.x(), fader->height() + 5));
  // A drag beyond the bottom end clamps both the session gain and the fader code to 0.
  const int last = session.Data().GetInput(0).GetGain();
  QCOMPARE(last, 0);  // dragged past the bottom end
  QCOMPARE(fader->Code(), 0);

  // The last level reaches the processor...
  QTRY_COMPARE_WITH_TIMEOUT(
      GetU16(std::span(sim.State().live.inputs[0]).subspan(layout::kInOn + 2, 2)),
      GainToWire(last, model_type::k4x8), 5000);
  // elapsed is taken before the 200 ms quiet wait below, so that wait cannot loosen the per-tick
  // bound.
  const qint64 elapsed = clock.elapsed();
  QTest::qWait(200);  // and nothing more follows
  const int writes = LevelWrites(sim, 0, param) - before;
  // ... in fewer writes than moves, and never more than one per tick of the 30 ms link timer.
  QVERIFY2(writes >= 1 && writes < moves, qPrintable(QString::number(writes)));
  // This allows one write per whole timer period plus one. With 900 ms elapsed and a 30 ms timer,
  // at most 31 writes pass.
  QVERIFY2(writes <= elapsed / session.Profile().timerMs + 1,
           qPrintable(QStringLiteral("%1 writes in %2 ms").arg(writes).arg(elapsed)));
  // The controller is destroyed while the simulator still runs, then the simulator is stopped.
  // cleanup later only has the view left to reset.
  controller_.reset();
  sim.Stop();
}

void ChannelWindowsTest::everyWindowOfEveryFamilyOpensAndCloses_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::newRow("2x4") << ScreenModel::k2x4;
  QTest::newRow("2x6") << ScreenModel::k2x6;
  QTest::newRow("3x6") << ScreenModel::k3x6;
  QTest::newRow("4x8") << ScreenModel::k4x8;
}

// The windows are built over a bare QWidget with null for the last two arguments, so no screen
// drawing or graph takes part.
void ChannelWindowsTest::everyWindowOfEveryFamilyOpensAndCloses() {
  QFETCH(ScreenModel, model);
  DeviceSession session(model);
  QWidget screen;
  screen.show();
  auto windows = std::make_unique<ChannelWindows>(session, screen, nullptr, nullptr);
  int opened = 0;
  for (Side side : {Side::Input, Side::Output}) {
    for (int i = 0; i < kScreenIntentCount; ++i) {
      const auto editor = static_cast<ScreenIntent>(i);
      // Editors that Handles rejects for this model are skipped, so Open is only called for
      // editors the model routes to channel windows.
      if (!ChannelWindows::Handles(model, editor)) {
        continue;
      }
      windows->Open(side, 1, editor);
      ChannelWindow* window = windows->Window(side);
      if (window == nullptr) {
        // A null window after Open means the side has no page for that editor. Such editors are
        // skipped, and the rest count as opened.
        continue;  // this side has no such page
      }
      ++opened;
      QVERIFY(window->isVisible());
      const ChannelPage* page = window->Page(window->ShownPage());
      // Dsp24OutDelayDlg highlights a channel only when it is clicked.
      QCOMPARE(page->Highlighted(), page->Module() == "Dsp24OutDelayDlg" ? -1 : 1);
      QPointer<ChannelWindow> watched = window;
      QVERIFY(window->close());
      // Each window must be gone before the next Open, so every editor gets a freshly created
      // window rather than a reused one.
      QTRY_VERIFY(watched.isNull());
    }
  }
  // At least four windows must open across both sides, so the loop cannot pass by skipping
  // everything.
  QVERIFY(opened >= 4);
  // Windows left open go with their owner.
  windows->Open(Side::Input, 0, ScreenIntent::GainEditor);
  QPointer<ChannelWindow> open = windows->Window(Side::Input);
  windows.reset();
  // No QTRY here: the open window must already be deleted when reset returns.
  QVERIFY(open.isNull());
}

void ChannelWindowsTest::eqTabEditsTheSelectedChannel_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<Side>("side");
  QTest::addColumn<int>("channel");
  QTest::addColumn<QString>("module");
  // channel is the zero-based strip that is clicked. No row uses channel 0, which the check that
  // filter(0) kept its frequency relies on.
  QTest::addColumn<QStringList>("channels");  // the page's channel tabs
  QTest::addColumn<int>("bands");
  QTest::newRow("4x8 inputs") << ScreenModel::k4x8 << Side::Input << 2 << "48InPutEQDlg"
                              << QStringList{"CHA", "CHB", "CHC", "CHD"} << 8;
  QTest::newRow("4x8 outputs") << ScreenModel::k4x8 << Side::Output << 5 << "Dsp48OutPutEQDlg"
                               << QStringList{"CH1", "CH2", "CH3", "CH4",
                                              "CH5", "CH6", "CH7", "CH8"}
                               << 6;
  QTest::newRow("2x4 inputs") << ScreenModel::k2x4 << Side::Input << 1 << "Dsp24InEQDlg"
                              << QStringList{"CH_A", "CH_B"} << 8;
  QTest::newRow("2x4 outputs") << ScreenModel::k2x4 << Side::Output << 3 << "Dsp24OutEQDlg"
                               << QStringList{"CH_1", "CH_2", "CH_3", "CH_4"} << 6;
  QTest::newRow("2x6 outputs") << ScreenModel::k2x6 << Side::Output << 4 << "Dsp26OutEQDlg"
                               << QStringList{"CH_1", "CH_2", "CH_3", "CH_4", "CH_5", "CH_6"} << 6;
  QTest::newRow("3x6 inputs") << ScreenModel::k3x6 << Side::Input << 2 << "Dsp36InEQDlg"
                              << QStringList{"CH_A", "CH_B", "CH_C"} << 8;
}

void ChannelWindowsTest::eqTabEditsTheSelectedChannel() {
  QFETCH(ScreenModel, model);
  QFETCH(Side, side);
  QFETCH(int, channel);
  QFETCH(QString, module);
  QFETCH(QStringList, channels);
  QFETCH(int, bands);
  // ModelScreen is built from the layout of each model, so one test body covers every family's
  // screen.
  ModelScreen view(ScreenLayoutFor(model));
  view.show();
  ScreenController controller(view);
  const bool inputs = side == Side::Input;
  const ModelScreen::Strip& strip = inputs ? view.InputStrip(channel) : view.OutputStrip(channel);
  QTest::mouseClick(strip.editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller.Windows().Window(side);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));

  // The filter tabs come last, after the block pages: the EQ, then the outputs' crossover.
  QTabBar* tabs = window->Tabs()->tabBar();
  // Inputs end with EQ, while outputs end with EQ then XOver. In an output window with six tabs,
  // eqTab is 6 - 2 = 4.
  const int eqTab = tabs->count() - (inputs ? 1 : 2);
  QCOMPARE(tabs->tabText(eqTab), QStringLiteral("EQ"));
  QCOMPARE(tabs->tabText(tabs->count() - 1),
           inputs ? QStringLiteral("EQ") : QStringLiteral("XOver"));
  QCOMPARE(window->Row().TabOf(PageKind::kEq), eqTab);
  ClickTab(tabs, eqTab);
  auto* page = qobject_cast<EqPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr);
  // Module() is a string_view, which need not end in a null byte, so it is converted through its
  // data pointer and size.
  QCOMPARE(QString::fromUtf8(page->Module().data(), qsizetype(page->Module().size())), module);
  QCOMPARE(controller.Windows().CurrentSelection(side).page, eqTab);
  QStringList shown;
  for (int i = 0; i < page->ChannelTabs()->count(); ++i) {
    shown << page->ChannelTabs()->tabText(i);
  }
  QCOMPARE(shown, channels);
  QCOMPARE(page->ChannelTabs()->currentIndex(), channel);
  QCOMPARE(page->Panel()->BandCount(), bands);

  // While shown, the page edits through the graph: its EQ mode on the selected channel.
  CFStatic* graph = view.Graph();
  const int eqMode = inputs ? CFStatic::kInputEq : CFStatic::kOutputEq;
  // current reads the graph's input or output cursor to match the side, so the same checks serve
  // both kinds of rows.
  const auto current = [&] { return inputs ? graph->CurrentInput() : graph->CurrentOutput(); };
  QCOMPARE(graph->GetMode(), eqMode);
  QCOMPARE(graph->Owner(), static_cast<QObject*>(page));
  QCOMPARE(current(), channel);

  // A typed frequency goes into that channel's band and marks it for the processor.
  CAudio_Data& data = controller.Session().Data();
  // Marks are cleared first, so GetChanged() == 1 afterwards can only come from the typed
  // frequency.
  data.ClearAllMarks();
  // The lambda returns a reference to filter 1 of channel c, the band that column 1 of the panel
  // shows.
  const auto filter = [&](int c) -> CFilter& {
    return inputs ? data.GetInput(c).GetFilter(1) : data.GetOutput(c).GetFilter(1);
  };
  NumEdit* frequency = page->Panel()->ColumnAt(1).frequency;
  frequency->setFocus();
  frequency->selectAll();
  QTest::keyClicks(frequency, QStringLiteral("2500"));
  QTest::keyClick(frequency, Qt::Key_Return);
  QCOMPARE(filter(channel).GetFrequency(), 2500);
  QCOMPARE(filter(channel).GetChanged(), 1);
  QVERIFY(filter(0).GetFrequency() != 2500);
  QVERIFY(window->isVisible());  // Enter committed the field and closed nothing

  // Another channel tab selects that channel for the whole window.
  ClickTab(page->ChannelTabs(), 0);
  QCOMPARE(controller.Windows().CurrentSelection(side).channel, 0);
  QCOMPARE(page->Panel()->Channel(), 0);
  QCOMPARE(current(), 0);
  // After the switch, the column shows channel 0's own stored frequency, not the 2500 typed for
  // the previous channel.
  QCOMPARE(page->Panel()->ColumnAt(1).frequency->text(), QString::number(filter(0).GetFrequency()));

  // Back on the gain page, the graph is free again and channel 0 is highlighted.
  ClickTab(tabs, window->Row().TabOf(PageKind::kGain));
  // Channel 0, picked on the EQ tab, is still the window's selection, so the Gain page opens
  // highlighting it.
  QCOMPARE(window->Page(window->ShownPage())->Highlighted(), 0);
  QCOMPARE(graph->GetMode(), int(CFStatic::kOverview));
  QVERIFY(graph->Owner() == nullptr);

  // Closing the window on the EQ page gives the graph back as well.
  ClickTab(tabs, eqTab);
  QCOMPARE(graph->GetMode(), eqMode);
  QPointer<ChannelWindow> watched = window;
  QVERIFY(window->close());
  QTRY_VERIFY(watched.isNull());
  // The graph is only freed once the window is actually deleted, which the QTRY above waits for.
  QCOMPARE(graph->GetMode(), int(CFStatic::kOverview));
  QVERIFY(graph->Owner() == nullptr);
}

void ChannelWindowsTest::xoverTabEditsTheSelectedOutput_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("channel");
  QTest::addColumn<QString>("module");
  QTest::addColumn<QStringList>("channels");
  QTest::newRow("2x4") << ScreenModel::k2x4 << 3 << "Dsp24XOverDlg"
                       << QStringList{"CH_1", "CH_2", "CH_3", "CH_4"};
  QTest::newRow("3x6") << ScreenModel::k3x6 << 4 << "Dsp26XOverDlg"
                       << QStringList{"CH_1", "CH_2", "CH_3", "CH_4", "CH_5", "CH_6"};
  QTest::newRow("4x8") << ScreenModel::k4x8 << 6 << "Dsp48XoverDlg"
                       << QStringList{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8"};
}

void ChannelWindowsTest::xoverTabEditsTheSelectedOutput() {
  QFETCH(ScreenModel, model);
  QFETCH(int, channel);
  QFETCH(QString, module);
  QFETCH(QStringList, channels);
  ModelScreen view(ScreenLayoutFor(model));
  view.show();
  ScreenController controller(view);
  QTest::mouseClick(view.OutputStrip(channel).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller.Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));

  // The crossover tab is the last one; the block pages keep the places the screen opens.
  const ChannelWindowRow& row = window->Row();
  QTabBar* tabs = window->Tabs()->tabBar();
  QStringList captions;
  for (int i = 0; i < tabs->count(); ++i) {
    captions << tabs->tabText(i);
  }
  // mid(1) skips the first caption and checks only the five tabs after it. The order array below
  // puts the mixer at tab 0.
  QCOMPARE(captions.mid(1), (QStringList{"Gain", "Delay", "Limit", "EQ", "XOver"}));
  const std::array<PageKind, 6> order{PageKind::kMixer, PageKind::kGain, PageKind::kDelay,
                                      PageKind::kLimit, PageKind::kEq,   PageKind::kXover};
  for (int i = 0; i < int(order.size()); ++i) {
    // TabOf must give each page kind its place, 0 to 5, in the order the tabs are shown.
    QCOMPARE(row.TabOf(order[std::size_t(i)]), i);
  }
  ClickTab(tabs, row.TabOf(PageKind::kXover));
  auto* page = qobject_cast<XOverPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr);
  QVERIFY(page->isVisible());
  QCOMPARE(QString::fromUtf8(page->Module().data(), qsizetype(page->Module().size())), module);
  QCOMPARE(controller.Windows().CurrentSelection(Side::Output).page, row.TabOf(PageKind::kXover));
  QStringList shown;
  for (int i = 0; i < page->ChannelTabs()->count(); ++i) {
    shown << page->ChannelTabs()->tabText(i);
  }
  QCOMPARE(shown, channels);
  QCOMPARE(page->ChannelTabs()->currentIndex(), channel);
  QCOMPARE(page->Panel()->Channel(), channel);

  // While shown the page edits in the graph's crossover mode, on the selected output.
  CFStatic* graph = view.Graph();
  QCOMPARE(graph->GetMode(), int(CFStatic::kCrossover));
  QCOMPARE(graph->Owner(), static_cast<QObject*>(page));
  QCOMPARE(graph->CurrentOutput(), channel);

  // Typed frequencies: the high-pass may reach the low-pass but not pass it, and the other
  // way round; a refused value shows the filter's own again.
  CAudio_Data& data = controller.Session().Data();
  // high and low are references into the session's output record, so every check below sees the
  // page's edits without fetching again.
  CFilter& high = data.GetOutput(channel).GetHighPass();
  CFilter& low = data.GetOutput(channel).GetLowPass();
  // Output 0's high-pass frequency is saved to prove later that edits on the selected output leave
  // other outputs alone.
  const int otherHigh = data.GetOutput(0).GetHighPass().GetFrequency();
  const XOverDlg::Group& hpf = page->Panel()->GroupOf(Crossover::kHighPass);
  const XOverDlg::Group& lpf = page->Panel()->GroupOf(Crossover::kLowPass);
  const auto type = [](NumEdit* field, const QString& text) {
    // The field is clicked with the mouse rather than focused from code as Type does, so focus
    // comes the way a user gives it.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  };
  data.ClearAllMarks();
  type(lpf.frequency, QStringLiteral("400"));
  QCOMPARE(low.GetFrequency(), 400);
  QCOMPARE(low.GetChanged(), 1);
  const int highBefore = high.GetFrequency();
  QVERIFY(highBefore < 400);
  // With the low-pass at 400, a high-pass of 500 would pass it. The value is refused: the
  // frequency stays, nothing is marked, and the field shows highBefore again.
  type(hpf.frequency, QStringLiteral("500"));
  QCOMPARE(high.GetFrequency(), highBefore);
  QCOMPARE(high.GetChanged(), 0);
  QCOMPARE(hpf.frequency->text(), QString::number(highBefore));
  // 400 equals the low-pass, which is allowed, so the high-pass takes it and is marked.
  type(hpf.frequency, QStringLiteral("400"));
  QCOMPARE(high.GetFrequency(), 400);
  QCOMPARE(high.GetChanged(), 1);
  // 300 would put the low-pass below the high-pass, now at 400, so it is refused and the field
  // shows 400 again.
  type(lpf.frequency, QStringLiteral("300"));
  QCOMPARE(low.GetFrequency(), 400);
  QCOMPARE(lpf.frequency->text(), QStringLiteral("400"));
  QVERIFY(window->isVisible());  // Enter committed the fields and closed nothing

  // The characteristic buttons: the pressed one changes nothing, another takes its place.
  data.ClearAllMarks();
  auto* pressed = qobject_cast<QPushButton*>(hpf.characteristic->button(high.GetCharacteristic()));
  QVERIFY(pressed != nullptr && pressed->isChecked());
  // Clicking the already pressed button leaves it checked and marks nothing, so a repeated click
  // sends nothing.
  QTest::mouseClick(pressed, Qt::LeftButton);
  QVERIFY(pressed->isChecked());
  QCOMPARE(high.GetChanged(), 0);
  // Any characteristic other than 1 is answered with 1, and 1 with 0. A current value of 2
  // therefore switches to button 1.
  const int otherCode = high.GetCharacteristic() == 1 ? 0 : 1;
  auto* other = qobject_cast<QPushButton*>(hpf.characteristic->button(otherCode));
  QVERIFY(other != nullptr);
  QTest::mouseClick(other, Qt::LeftButton);
  QCOMPARE(high.GetCharacteristic(), otherCode);
  QCOMPARE(high.GetChanged(), 1);
  // The group is exclusive: checking the other button unchecks the first one.
  QVERIFY(other->isChecked() && !pressed->isChecked());
  // The slope list, from the keyboard: its last entry is 48 dB per octave.
  lpf.slope->setFocus();
  // End on a focused combo box jumps to its last entry, and the page writes that choice to the
  // low-pass filter.
  QTest::keyClick(lpf.slope, Qt::Key_End);
  QCOMPARE(lpf.slope->currentText(), QStringLiteral("48dB"));
  QCOMPARE(low.GetSlope(), 3);
  // All edits so far touched only the selected output; output 0's high-pass still has its saved
  // frequency.
  QCOMPARE(data.GetOutput(0).GetHighPass().GetFrequency(), otherHigh);

  // Another channel tab selects that output for the window and the graph.
  ClickTab(page->ChannelTabs(), 0);
  QCOMPARE(controller.Windows().CurrentSelection(Side::Output).channel, 0);
  QCOMPARE(page->Panel()->Channel(), 0);
  QCOMPARE(graph->CurrentOutput(), 0);
  // The high-pass field now shows output 0's stored frequency.
  QCOMPARE(hpf.frequency->text(), QString::number(otherHigh));

  // Another tab frees the graph; closing the window on the crossover tab does too.
  ClickTab(tabs, row.TabOf(PageKind::kLimit));
  // Any non-crossover tab, here the limiter, gives the graph up. Going back to the crossover tab
  // takes it again.
  QCOMPARE(graph->GetMode(), int(CFStatic::kOverview));
  QVERIFY(graph->Owner() == nullptr);
  ClickTab(tabs, row.TabOf(PageKind::kXover));
  QCOMPARE(graph->GetMode(), int(CFStatic::kCrossover));
  QPointer<ChannelWindow> watched = window;
  QVERIFY(window->close());
  QTRY_VERIFY(watched.isNull());
  QCOMPARE(graph->GetMode(), int(CFStatic::kOverview));
  QVERIFY(graph->Owner() == nullptr);
}

void ChannelWindowsTest::xoverTabShowsEveryTextWhole_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::newRow("2x4") << ScreenModel::k2x4;
  QTest::newRow("2x6") << ScreenModel::k2x6;
  QTest::newRow("3x6") << ScreenModel::k3x6;
  QTest::newRow("4x8") << ScreenModel::k4x8;
}

void ChannelWindowsTest::xoverTabShowsEveryTextWhole() {
  QFETCH(ScreenModel, model);
  ModelScreen view(ScreenLayoutFor(model));
  view.show();
  ScreenController controller(view);
  QTest::mouseClick(view.OutputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller.Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  ClickTab(window->Tabs()->tabBar(), window->Row().TabOf(PageKind::kXover));
  auto* page = qobject_cast<XOverPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr && page->isVisible());

  for (Crossover which : {Crossover::kHighPass, Crossover::kLowPass}) {
    const XOverDlg::Group& group = page->Panel()->GroupOf(which);
    QComboBox* slope = group.slope;
    QVERIFY(slope->isVisible());
    QCOMPARE(slope->count(), 4);
    // Every slope text fits the list's text field, wherever the style puts it.
    QStyleOptionComboBox option;
    option.initFrom(slope);
    option.editable = slope->isEditable();
    option.frame = slope->hasFrame();
    const QRect field = slope->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, slope);
    for (int i = 0; i < slope->count(); ++i) {
      const QString text = slope->itemText(i);
      // Each entry's advance width is compared with that field, so no slope text can be clipped
      // whatever the style.
      QVERIFY2(slope->fontMetrics().horizontalAdvance(text) <= field.width(),
               qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(field.width())));
    }
    // The group holds its controls whole: nothing is cut at its edges or pressed below the
    // size it needs.
    const QRect inside = group.box->rect();
    for (QWidget* control :
         std::initializer_list<QWidget*>{group.frequency, group.frequencySpin, slope,
                                         group.buttons[0], group.buttons[1], group.buttons[2]}) {
      QVERIFY2(inside.contains(control->geometry()), control->metaObject()->className());
    }
    for (QPushButton* button : group.buttons) {
      // Each button must be at least its own minimum hint wide, so layouts that squeeze buttons
      // below their need fail here.
      QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
    }
    QVERIFY(slope->width() >= slope->minimumSizeHint().width());
  }
}

void ChannelWindowsTest::outputGainTabShowsTheSelectedOutputInTheGraph() {
  QTest::mouseClick(view_->OutputStrip(3).editors.at(ScreenIntent::SourceEditor), Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  CFStatic* graph = view_->Graph();
  // The output window opens on its source page, and the graph's output stays at 0 until the Gain
  // tab is shown.
  QCOMPARE(graph->CurrentOutput(), 0);
  ClickTab(window->Tabs()->tabBar(), window->Row().TabOf(PageKind::kGain));
  QCOMPARE(graph->CurrentOutput(), 3);
  // The other tabs leave the graph's output alone.
  controller_->Windows().CurrentSelection(Side::Output).channel = 6;
  ClickTab(window->Tabs()->tabBar(), window->Row().TabOf(PageKind::kDelay));
  QCOMPARE(graph->CurrentOutput(), 3);
  ClickTab(window->Tabs()->tabBar(), window->Row().TabOf(PageKind::kGain));
  // Showing the Gain tab again pushes the current selection, 6, to the graph. The Delay tab did
  // not.
  QCOMPARE(graph->CurrentOutput(), 6);
}

void ChannelWindowsTest::channelWindowsAndPopupsTakeTurns() {
  ChannelWindows& windows = controller_->Windows();
  QTest::mouseClick(view_->InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  QTest::mouseClick(view_->OutputStrip(1).editors.at(ScreenIntent::DelayEditor), Qt::LeftButton);
  QPointer<ChannelWindow> inputs = windows.Window(Side::Input);
  QPointer<ChannelWindow> outputs = windows.Window(Side::Output);
  // the two windows stay side by side
  QVERIFY(testing::ExistsAndShown(inputs) && testing::ExistsAndShown(outputs));

  // An EQ popup hides both windows and opens no page of its own in them.
  QTest::mouseClick(view_->OutputStrip(2).editors.at(ScreenIntent::EqEditor), Qt::LeftButton);
  EqPopup* popup = controller_->Popups()->OutputEq();
  QVERIFY(popup != nullptr && popup->isVisible());
  QCOMPARE(popup->Channel(), 2);
  // The popup hides both windows without deleting them; ExistsAndHidden relies on the QPointers
  // staying non-null.
  QVERIFY(testing::ExistsAndHidden(inputs) && testing::ExistsAndHidden(outputs));
  // The output window still shows the delay page it had, so the popup did not switch it to an EQ
  // page.
  QCOMPARE(outputs->Page(outputs->ShownPage())->Kind(), PageKind::kDelay);
  QCOMPARE(view_->Graph()->Owner(), static_cast<QObject*>(popup));

  // A block button brings its window back and hides the popup, which gives the graph back.
  QTest::mouseClick(view_->OutputStrip(1).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  // The output window comes back as the same object, not a new one. The input window stays hidden
  // because only its own block button would bring it back.
  QCOMPARE(windows.Window(Side::Output), outputs.data());
  QVERIFY(outputs->isVisible());
  QVERIFY(!inputs->isVisible());
  QVERIFY(!popup->isVisible());
  QVERIFY(view_->Graph()->Owner() == nullptr);
  QCOMPARE(view_->Graph()->GetMode(), int(CFStatic::kOverview));
}

void ChannelWindowsTest::temperatureSendsOnlyItsSystemItem() {
  // The temperature arrows are on the small families' delay pages.
  LinkedScreen linked(ScreenModel::k2x4);
  QVERIFY(linked.sim != nullptr);
  QVERIFY(linked.Connect());
  DeviceSession& session = linked.controller->Session();
  // 25 is the temperature the simulator reports and the session reads on connecting. The clicks
  // below start counting from it.
  QCOMPARE(session.Data().GetTemperature(), 25);  // read from the processor
  QTest::mouseClick(linked.view->InputStrip(0).editors.at(ScreenIntent::DelayEditor),
                    Qt::LeftButton);
  ChannelWindow* window = linked.controller->Windows().Window(Side::Input);
  QVERIFY(window != nullptr);
  auto* page = qobject_cast<DelayPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  const auto writes = [&] {
    std::vector<std::string> found;
    for (const std::string& line : linked.sim->Log().Lines("rx")) {
      if (line.compare(6, 2, "A1") == 0) {
        // The first three characters are dropped so FrameBytes starts at the frame's first byte.
        // This offset matches the character 6 tested just above.
        found.push_back(line.substr(3));
      }
    }
    return found;
  };
  const std::size_t before = writes().size();

  NumSpin* arrows = page->TemperatureSpin();
  // The point lies a quarter of the way down the middle of the spin box. Three clicks there must
  // raise 25 to 28, as the checks below expect.
  const QPoint up(arrows->width() / 2, arrows->height() / 4);
  for (int click = 0; click < 3; ++click) {
    QTest::mouseClick(arrows, Qt::LeftButton, {}, up);
  }
  QTRY_COMPARE_WITH_TIMEOUT(int{linked.sim->State().temperature}, 28, 5000);
  // Waiting until no requests are outstanding makes sure every temperature write has been logged
  // before the writes are inspected.
  QTRY_VERIFY_WITH_TIMEOUT(session.OutstandingRequests() == 0, 5000);
  QTest::qWait(200);  // a few link-timer ticks: no delay or level write follows

  // Only system item 22 writes, in the order of the clicks, ending with 28 C.
  const std::vector<std::string> after = writes();
  QVERIFY(after.size() > before);
  // last starts at 25, so the first logged value must exceed 25. One write per click gives 26, 27,
  // 28; merged writes also pass if they rise and end at 28.
  int last = 25;
  for (std::size_t i = before; i < after.size(); ++i) {
    const std::vector<int> frame = FrameBytes(after[i]);
    QVERIFY2(frame.size() >= 10, after[i].c_str());
    QCOMPARE(frame[4], 3);     // system block
    QCOMPARE(frame[5], 22);    // the temperature item
    QCOMPARE(frame[8], 1);     // one payload byte
    QVERIFY(frame[9] > last);  // the temperature, one step after the other
    last = frame[9];
  }
  QCOMPARE(last, 28);
  QCOMPARE(session.Data().GetTemperature(), 28);
  // No mark is left in the session, so nothing else waits to be sent after the temperature writes.
  QVERIFY(!session.Data().AnyMarked());
}

void ChannelWindowsTest::eachWindowKeepsItsOwnSelection() {
  ChannelWindows& windows = controller_->Windows();
  QTest::mouseClick(view_->InputStrip(1).editors.at(ScreenIntent::DelayEditor), Qt::LeftButton);
  QTest::mouseClick(view_->OutputStrip(3).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* inputs = windows.Window(Side::Input);
  ChannelWindow* outputs = windows.Window(Side::Output);
  QVERIFY(inputs != nullptr && outputs != nullptr);
  QCOMPARE(outputs->Page(outputs->ShownPage())->Highlighted(), 3);
  // The input window's next page shows the input chosen there, not the output chosen since.
  ClickTab(inputs->Tabs()->tabBar(), inputs->Row().TabOf(PageKind::kGain));
  // The input window still highlights input 1, chosen there, even though output 3 was picked later
  // in the other window.
  QCOMPARE(inputs->Page(inputs->ShownPage())->Highlighted(), 1);
  QCOMPARE(windows.CurrentSelection(Side::Input).channel, 1);
  QCOMPARE(windows.CurrentSelection(Side::Output).channel, 3);
  ClickTab(inputs->Tabs()->tabBar(), inputs->Row().TabOf(PageKind::kEq));
  auto* eq = qobject_cast<EqPage*>(inputs->Page(inputs->ShownPage()));
  QVERIFY(eq != nullptr);
  // The EQ tab reads the same per-window selection, so it opens on input 1 as well.
  QCOMPARE(eq->Panel()->Channel(), 1);
}

void ChannelWindowsTest::eqTabFollowsTheScreen() {
  QTest::mouseClick(view_->InputStrip(1).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(Side::Input);
  QVERIFY(window != nullptr);
  ClickTab(window->Tabs()->tabBar(), window->Row().TabOf(PageKind::kEq));
  auto* page = qobject_cast<EqPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr);
  CAudio_Data& data = controller_->Session().Data();

  // The channel being edited keeps its curve: its select button does nothing; another's works.
  const int shownB = data.GetInput(1).GetPresent();
  const int shownA = data.GetInput(0).GetPresent();
  QTest::mouseClick(view_->InputStrip(1).select, Qt::LeftButton);
  // The channel shown in the open EQ tab keeps its present flag when its select button is clicked.
  QCOMPARE(int(data.GetInput(1).GetPresent()), shownB);
  QTest::mouseClick(view_->InputStrip(0).select, Qt::LeftButton);
  // For another channel the select button toggles the flag: a nonzero flag becomes 0 and 0 becomes
  // 1.
  QCOMPARE(int(data.GetInput(0).GetPresent()), shownA != 0 ? 0 : 1);

  // Input B joins input A's link group from the screen: B takes A's settings and the open EQ
  // tab shows them at once.
  data.GetInput(0).GetFilter(3).SetFrequency(3150);
  QVERIFY(data.GetInput(1).GetFilter(3).GetFrequency() != 3150);
  QComboBox* chooser = view_->InputStrip(1).linkChooser;
  QCOMPARE(chooser->currentText(), QStringLiteral("Link B"));
  chooser->setFocus();
  // Up on the focused chooser moves from "Link B" to "Link A", which makes input B take input A's
  // settings.
  QTest::keyClick(chooser, Qt::Key_Up);
  QCOMPARE(chooser->currentText(), QStringLiteral("Link A"));
  QCOMPARE(data.GetInput(1).GetFilter(3).GetFrequency(), 3150);
  // The open EQ tab shows B's new frequency at once, without being reopened.
  QCOMPARE(page->Panel()->ColumnAt(3).frequency->text(), QStringLiteral("3150"));
}

void ChannelWindowsTest::eqTabsOfBothWindowsShareTheGraph() {
  ChannelWindows& windows = controller_->Windows();
  // openEq goes through the strip's Gain button and then the EQ tab, the way a user reaches the EQ
  // page.
  const auto openEq = [&](Side side, int channel) {
    const ModelScreen::Strip& strip =
        side == Side::Input ? view_->InputStrip(channel) : view_->OutputStrip(channel);
    QTest::mouseClick(strip.editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
    ChannelWindow* window = windows.Window(side);
    ClickTab(window->Tabs()->tabBar(), window->Row().TabOf(PageKind::kEq));
    return qobject_cast<EqPage*>(window->Page(window->ShownPage()));
  };
  EqPage* inputs = openEq(Side::Input, 2);
  EqPage* outputs = openEq(Side::Output, 5);
  QVERIFY(inputs != nullptr && outputs != nullptr);
  QVERIFY(inputs->isVisible() && outputs->isVisible());
  CFStatic* graph = view_->Graph();
  // The page shown last, the output EQ, holds the graph, in output EQ mode on its own channel 5.
  QCOMPARE(graph->Owner(), static_cast<QObject*>(outputs));
  QCOMPARE(graph->GetMode(), int(CFStatic::kOutputEq));
  QCOMPARE(graph->CurrentOutput(), 5);

  // Using the input page's fields gives it the graph back, on its own channel.
  QTest::mouseClick(inputs->Panel()->ColumnAt(0).gain, Qt::LeftButton);
  QCOMPARE(graph->Owner(), static_cast<QObject*>(inputs));
  QCOMPARE(graph->GetMode(), int(CFStatic::kInputEq));
  QCOMPARE(graph->CurrentInput(), 2);
  // Closing the window that does not own the graph leaves it with the other.
  QPointer<ChannelWindow> outputWindow = windows.Window(Side::Output);
  QVERIFY(outputWindow->close());
  QTRY_VERIFY(outputWindow.isNull());
  // Closing the window that does not own the graph leaves owner and mode as they were.
  QCOMPARE(graph->Owner(), static_cast<QObject*>(inputs));
  QCOMPARE(graph->GetMode(), int(CFStatic::kInputEq));
}

// QTEST_MAIN supplies main, which creates the application and runs every slot. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ChannelWindowsTest)
#include "ChannelWindowsTest.moc"
