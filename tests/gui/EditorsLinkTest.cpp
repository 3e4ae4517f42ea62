// EQ and crossover editing on the 4x8 screen against the virtual processor over loopback TCP:
// what reaches the processor from a drag in the graph and from the editors' fields.
#include <QButtonGroup>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "EditorTestSteps.h"
#include "LinkedScreen.h"

#include "SimLog.h"
#include "SimServer.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelWindows.h"
#include "editors/EqPage.h"
#include "editors/XOverPage.h"
#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "filters/EQDlg.h"
#include "filters/EqPopup.h"
#include "filters/XOverDlg.h"
#include "filters/XOverPopup.h"
#include "model/Audio_Data.h"
#include "screens/EditorPopups.h"
#include "screens/ScreenController.h"
#include "screens/VQ4_8View.h"

using namespace korvex;
using namespace korvex::test;
using korvex::testing::PressConnection;
using korvex::testing::ServeScreen;

namespace {

// Used where a step must send nothing: WaitIdle passes at once when nothing is marked, so a fixed
// wait gives any stray write time to reach the log before the count is taken.
constexpr int kQuietMs = 300;  // ten link-timer ticks

// Every write the processor received, as the hex of its frame.
std::vector<std::string> Writes(SimServer& sim) {
  // Scans the simulator's received-frame log in arrival order, so a count taken before an action
  // separates older writes from the ones that action caused.
  std::vector<std::string> writes;
  for (const std::string& line : sim.Log().Lines("rx")) {
    // A line counts when its characters 6 and 7 read A1. Dropping the first three characters makes
    // that the second byte of the kept text, which is where every expected prefix below holds A1.
    if (line.compare(6, 2, "A1") == 0) {
      writes.push_back(line.substr(3));
    }
  }
  return writes;
}

// The write the editor's own data set builds for element `element` of a channel as it is now.
std::string ExpectedWrite(const CAudio_Data& data, bool isOutput, int channel, int element) {
  // The argument is const and the live session's marks must stay as they are, so the request is
  // built on a fresh data set. It gets only the model type, the device address and the chain of
  // the one channel.
  CAudio_Data copy;
  copy.SetModelType(data.GetModelType());
  copy.SetDeviceAddress(data.GetDeviceAddress());
  CEQ& chain = isOutput ? copy.GetOutput(channel).GetEQ() : copy.GetInput(channel).GetEQ();
  chain.CopyFrom(isOutput ? data.GetOutput(channel).GetEQ() : data.GetInput(channel).GetEQ());
  // With every mark cleared and only `element` marked, NextRequest builds the write of that
  // element with the values it has now. Comparing it with the last write checks that the last
  // value sent is the final one.
  copy.ClearAllMarks();
  chain.GetAt(element).SetChanged(1);
  return SimLog::Hex(copy.NextRequest()->Data());
}

}  // namespace

// Each slot runs on a new 4x8 screen connected to its own simulator. init builds it and cleanup
// removes it, so no edit or logged write carries over between tests.
class EditorsLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void hoverSendsNothingAndADragSendsOnlyTheDraggedBand();
  void eqFieldEditSendsOneWriteOfTheBand();
  void crossoverFieldEditSendsOneWriteOfTheOutput();
  void channelWindowEqPageEditsTheSelectedInput();
  void channelWindowXOverPageEditsTheSelectedOutput();

 private:
  void WaitIdle();

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
};

void EditorsLinkTest::init() {
  view_ = std::make_unique<CVQ4_8View>();
  view_->show();
  view_->activateWindow();
  // Clicks are delivered as real events, so the view must be the active window before the
  // controller and the connection are set up.
  QVERIFY(QTest::qWaitForWindowActive(view_.get()));
  controller_ = std::make_unique<ScreenController>(*view_);
  // Any message the controller would show to the user fails the test at the point it is raised.
  controller_->SetMessageFunction([](const QString& text) { QFAIL(qPrintable(text)); });
  sim_ = ServeScreen(*controller_, ScreenModel::k4x8, {});
  QVERIFY(sim_ != nullptr);
  QVERIFY(PressConnection(*view_, *controller_));
}

void EditorsLinkTest::cleanup() {
  // Torn down in the reverse of init's order: the controller, which was built from the view, goes
  // first, and the simulator is stopped after both.
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
}

void EditorsLinkTest::WaitIdle() {
  DeviceSession& session = controller_->Session();
  // Idle means no element of the data set is still marked and no request is waiting for an answer,
  // so every edit made so far has been sent. Five seconds is the limit.
  QTRY_VERIFY_WITH_TIMEOUT(!session.Data().AnyMarked() && session.OutstandingRequests() == 0, 5000);
}

void EditorsLinkTest::hoverSendsNothingAndADragSendsOnlyTheDraggedBand() {
  // Input 0's EQ button puts the shared graph into input EQ mode on input 0; the marker rectangles
  // below are taken from that channel.
  QTest::mouseClick(view_->InputStrip(0).editors.at(ScreenIntent::EqEditor), Qt::LeftButton);
  CFStatic* graph = view_->Graph();
  QCOMPARE(graph->GetMode(), int(CFStatic::kInputEq));
  CAudio_Data& data = controller_->Session().Data();
  // Writes made while connecting are counted here and left out of every check below.
  const std::size_t before = Writes(*sim_).size();
  // Hovering over every band marker: nothing changes, nothing is sent.
  for (int b = 0; b < 8; ++b) {
    QTest::mouseMove(graph, Centre(data.GetInput(0).GetFilter(b).GetMarkerRect()));
  }
  QTest::qWait(kQuietMs);
  QCOMPARE(Writes(*sim_).size(), before);

  CFilter& band = data.GetInput(0).GetFilter(3);
  const QPoint from = Centre(band.GetMarkerRect());
  // The press follows a move onto the marker, as it would with a real mouse.
  MoveTo(graph, from);
  QTest::mousePress(graph, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 10; ++step) {
    // Ten steps of (12, -5) end at (120, -50) from the start, which is the release point. Each 15
    // ms wait is half of a 30 ms tick, so the drag spans several ticks and may send several
    // writes.
    QTest::mouseMove(graph, from + QPoint(12 * step, -5 * step));
    QTest::qWait(15);  // a drag spread over several link-timer ticks
  }
  QTest::mouseRelease(graph, Qt::LeftButton, {}, from + QPoint(120, -50));
  WaitIdle();
  const std::vector<std::string> writes = Writes(*sim_);
  QVERIFY(writes.size() > before);
  // Every write after `before` must begin with the same prefix as the expected write of input 0's
  // band 3, so no other band or channel was sent during the drag.
  const std::string bandWrite = "B1 A1 01 00 01 00 03";
  for (std::size_t i = before; i < writes.size(); ++i) {
    QCOMPARE(writes[i].substr(0, bandWrite.size()), bandWrite);
  }
  // The last value wins.
  QCOMPARE(writes.back(), ExpectedWrite(data, false, 0, 3));
  // The drag must have moved the band away from 430, the frequency the test treats as its start.
  QVERIFY(band.GetFrequency() != 430);
}

void EditorsLinkTest::eqFieldEditSendsOneWriteOfTheBand() {
  QTest::mouseClick(view_->OutputStrip(2).editors.at(ScreenIntent::EqEditor), Qt::LeftButton);
  EditorPopups* popups = controller_->Popups();
  QVERIFY(popups->OutputEq() != nullptr);
  QVERIFY(popups->OutputEq()->isVisible());
  QCOMPARE(popups->OutputEq()->Channel(), 2);
  const std::size_t before = Writes(*sim_).size();
  // Output 2's column 1 gets -4.5 dB. Gain indexes run 300 plus 10 per dB, so -4.5 becomes 255, as
  // the check below expects.
  Type(popups->OutputEq()->Panel()->ColumnAt(1).gain, QStringLiteral("-4.5"));
  WaitIdle();
  const std::vector<std::string> writes = Writes(*sim_);
  // Exactly one new write: Enter commits the field once and marks no other band.
  QCOMPARE(writes.size(), before + 1);
  CAudio_Data& data = controller_->Session().Data();
  QCOMPARE(data.GetOutput(2).GetFilter(1).GetGainIndex(), 255);
  QCOMPARE(writes.back(), ExpectedWrite(data, true, 2, 1));
}

void EditorsLinkTest::crossoverFieldEditSendsOneWriteOfTheOutput() {
  // Output 1's XOver button opens the crossover popup with column 1 selected and the graph in
  // crossover mode.
  QTest::mouseClick(view_->OutputStrip(1).editors.at(ScreenIntent::XoverEditor), Qt::LeftButton);
  XOverPopup* popup = controller_->Popups()->OutputXover();
  QVERIFY(popup != nullptr && popup->isVisible());
  QCOMPARE(popup->SelectedColumn(), 1);
  QCOMPARE(view_->Graph()->GetMode(), int(CFStatic::kCrossover));
  const std::size_t before = Writes(*sim_).size();
  Type(popup->ColumnAt(1).high.frequency, QStringLiteral("120"));
  WaitIdle();
  const std::vector<std::string> writes = Writes(*sim_);
  QCOMPARE(writes.size(), before + 1);
  CAudio_Data& data = controller_->Session().Data();
  QCOMPARE(data.GetOutput(1).GetHighPass().GetFrequency(), 120);
  // Element kOutputCount - 2 of an output's chain is the one the test pairs with that output's
  // high-pass.
  QCOMPARE(writes.back(), ExpectedWrite(data, true, 1, CEQ::kOutputCount - 2));
}

void EditorsLinkTest::channelWindowEqPageEditsTheSelectedInput() {
  QTest::mouseClick(view_->InputStrip(1).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(Side::Input);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTabBar* tabs = window->Tabs()->tabBar();
  // The EQ tab's index is looked up from the row's page list, so the click follows wherever that
  // list places the tab.
  const int eqTab = window->Row().TabOf(PageKind::kEq);
  QCOMPARE(tabs->tabText(eqTab), QStringLiteral("EQ"));
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(eqTab).center());
  auto* page = qobject_cast<EqPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr);
  QVERIFY(page->isVisible());
  CFStatic* graph = view_->Graph();
  QCOMPARE(graph->GetMode(), int(CFStatic::kInputEq));
  // The graph must belong to the page and show input 1; otherwise a drag would edit another
  // channel.
  QCOMPARE(graph->Owner(), static_cast<QObject*>(page));
  QCOMPARE(graph->CurrentInput(), 1);

  // A typed gain: one write of that band of input B.
  const std::size_t before = Writes(*sim_).size();
  CAudio_Data& data = controller_->Session().Data();
  // Column 2 of input 1 (shown as B) gets -4.5 dB, which is index 255, as in the popup test.
  Type(page->Panel()->ColumnAt(2).gain, QStringLiteral("-4.5"));
  WaitIdle();
  std::vector<std::string> writes = Writes(*sim_);
  QCOMPARE(writes.size(), before + 1);
  QCOMPARE(data.GetInput(1).GetFilter(2).GetGainIndex(), 255);
  QCOMPARE(writes.back(), ExpectedWrite(data, false, 1, 2));

  // A drag of the same band in the graph: its fields follow and only that band is sent.
  CFilter& band = data.GetInput(1).GetFilter(2);
  const QPoint from = Centre(band.GetMarkerRect());
  MoveTo(graph, from);
  QTest::mousePress(graph, Qt::LeftButton, {}, from);
  // Six steps of 10 px end 60 px to the right, where the button is released. Only the horizontal
  // position changes.
  for (int step = 1; step <= 6; ++step) {
    QTest::mouseMove(graph, from + QPoint(10 * step, 0));
    QTest::qWait(15);
  }
  QTest::mouseRelease(graph, Qt::LeftButton, {}, from + QPoint(60, 0));
  WaitIdle();
  // Polled, because the page's fields may follow the graph a little after the drag ends.
  QTRY_COMPARE(page->Panel()->ColumnAt(2).frequencySpin->GetValue(), band.GetFrequency());
  writes = Writes(*sim_);
  // The typed write is already counted in before + 1, so every write from there on comes from the
  // drag and must carry this band's prefix.
  QVERIFY(writes.size() > before + 1);
  const std::string bandWrite = "B1 A1 01 00 01 01 02";
  for (std::size_t i = before + 1; i < writes.size(); ++i) {
    QCOMPARE(writes[i].substr(0, bandWrite.size()), bandWrite);
  }
  QCOMPARE(writes.back(), ExpectedWrite(data, false, 1, 2));
}

void EditorsLinkTest::channelWindowXOverPageEditsTheSelectedOutput() {
  // Output 5's gain button opens the output channel window; the user sees this output as output 6.
  QTest::mouseClick(view_->OutputStrip(5).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTabBar* tabs = window->Tabs()->tabBar();
  const int xoverTab = window->Row().TabOf(PageKind::kXover);
  QCOMPARE(tabs->tabText(xoverTab), QStringLiteral("XOver"));
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(xoverTab).center());
  auto* page = qobject_cast<XOverPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr);
  QVERIFY(page->isVisible());
  CFStatic* graph = view_->Graph();
  QCOMPARE(graph->GetMode(), int(CFStatic::kCrossover));
  QCOMPARE(graph->Owner(), static_cast<QObject*>(page));
  QCOMPARE(graph->CurrentOutput(), 5);

  CAudio_Data& data = controller_->Session().Data();
  CFilter& high = data.GetOutput(5).GetHighPass();
  const CFilter& low = data.GetOutput(5).GetLowPass();
  const int highElement = CEQ::kOutputCount - 2;
  // The high-pass group's fields and buttons are held by reference for the whole test.
  const XOverDlg::Group& hpf = page->Panel()->GroupOf(Crossover::kHighPass);

  // A typed high-pass: one write of output 6's high-pass.
  std::size_t before = Writes(*sim_).size();
  Type(hpf.frequency, QStringLiteral("120"));
  WaitIdle();
  std::vector<std::string> writes = Writes(*sim_);
  QCOMPARE(writes.size(), before + 1);
  QCOMPARE(high.GetFrequency(), 120);
  QCOMPARE(writes.back(), ExpectedWrite(data, true, 5, highElement));

  // Above the low-pass it is refused: the field shows 120 again and nothing is sent.
  Type(page->Panel()->GroupOf(Crossover::kLowPass).frequency, QStringLiteral("1000"));
  WaitIdle();
  writes = Writes(*sim_);
  QCOMPARE(low.GetFrequency(), 1000);
  // 1001 lies above the low-pass and is refused. There is nothing to wait for, so a fixed wait is
  // used instead of WaitIdle.
  Type(hpf.frequency, QStringLiteral("1001"));
  QTest::qWait(kQuietMs);
  QCOMPARE(high.GetFrequency(), 120);
  QCOMPARE(hpf.frequency->text(), QStringLiteral("120"));
  QCOMPARE(Writes(*sim_).size(), writes.size());

  // Another characteristic is one more write; the pressed one sends nothing.
  QPushButton* bessel = hpf.buttons[2];
  QCOMPARE(bessel->text(), QStringLiteral("Bessel"));
  // Characteristic 1 is Bessel, as the check after its click shows. When it is already set, the
  // first button is pressed first, so the Bessel click below is a real change.
  if (high.GetCharacteristic() == 1) {  // start from another characteristic than Bessel
    QTest::mouseClick(hpf.buttons[0], Qt::LeftButton);
    WaitIdle();
  }
  QPushButton* pressed = qobject_cast<QPushButton*>(hpf.characteristic->checkedButton());
  QVERIFY(pressed != nullptr && pressed != bessel);
  // Counted after the optional switch, so the Bessel click must add exactly one write.
  before = Writes(*sim_).size();
  QTest::mouseClick(bessel, Qt::LeftButton);
  WaitIdle();
  QCOMPARE(high.GetCharacteristic(), 1);
  QVERIFY(bessel->isChecked() && !pressed->isChecked());
  writes = Writes(*sim_);
  QCOMPARE(writes.size(), before + 1);
  QCOMPARE(writes.back(), ExpectedWrite(data, true, 5, highElement));
  // A click on the already pressed Bessel button must add no write.
  QTest::mouseClick(bessel, Qt::LeftButton);
  QTest::qWait(kQuietMs);
  QCOMPARE(Writes(*sim_).size(), writes.size());

  // Dragging the high-pass marker in the graph: the field follows and only it is sent.
  const QPoint from = Centre(high.GetMarkerRect());
  MoveTo(graph, from);
  QTest::mousePress(graph, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 6; ++step) {
    // Six steps of 8 px to the right end at the release point 48 px away.
    QTest::mouseMove(graph, from + QPoint(8 * step, 0));
    QTest::qWait(15);
  }
  QTest::mouseRelease(graph, Qt::LeftButton, {}, from + QPoint(48, 0));
  WaitIdle();
  QVERIFY(high.GetFrequency() > 120);
  QTRY_COMPARE(hpf.frequencySpin->GetValue(), high.GetFrequency());
  writes = Writes(*sim_);
  // `before` still counts up to the Bessel write, so the writes after before + 1 are the drag's.
  QVERIFY(writes.size() > before + 1);
  const std::string highWrite = ExpectedWrite(data, true, 5, highElement);
  for (std::size_t i = before + 1; i < writes.size(); ++i) {
    // Twenty characters are seven hex bytes (six of "XX " plus two), the same length as the band
    // prefixes above. That is enough for the test to tell the output and the filter.
    QCOMPARE(writes[i].substr(0, 20), highWrite.substr(0, 20));  // same output and filter
  }
  QCOMPARE(writes.back(), highWrite);
}

QTEST_MAIN(EditorsLinkTest)
#include "EditorsLinkTest.moc"
