// The 4x8 screen driven through its controller against the virtual processor over loopback TCP.
#include <QComboBox>
#include <QtTest>

#include "LinkedScreen.h"
#include "SimServer.h"
#include "app/KorvexLink.h"
#include "app/MainFrm.h"
#include "controls/SLamp.h"
#include "controls/XPStyleButton.h"
#include "link/DisplayDlg.h"
#include "screens/ScreenController.h"
#include "screens/VQ4_8View.h"

using namespace korvex;
using korvex::testing::PressConnection;
using korvex::testing::ServeScreen;

namespace {

// Upper bound for a connect and its full read-back. QTRY returns as soon as the condition holds.
constexpr int kLinkTimeoutMs = 20000;

// Frames the processor received whose header starts with `prefix` ("A1 01 00 01 01 ...").
int Received(SimServer& sim, const std::string& prefix) {
  // Only lines logged under "rx" are counted.
  int count = 0;
  for (const std::string& line : sim.Log().Lines("rx")) {
    // The comparison starts at character 6, so the first six characters of each logged line are
    // skipped. Every rx line must be at least six characters long, because std::string::compare
    // throws std::out_of_range when the start lies beyond the end.
    if (line.compare(6, prefix.size(), prefix) == 0) {
      ++count;
    }
  }
  return count;
}

// Two uppercase hex digits from the low byte only. For example, 0x2F gives "2F", and 300 (0x12C)
// gives digit 2 and digit C, so "2C".
std::string Hex(int value) {
  static const char* digits = "0123456789ABCDEF";
  return {digits[(value >> 4) & 15], digits[value & 15]};
}

}  // namespace

class ScreenLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void connectReadsBackNamesStatesRoutingAndLamps();
  void muteClickSendsExactlyOneLevelsWrite();
  void linkGroupChooserCopiesAndWritesTheChannel();
  void configurationReportHidesAbsentStripsOnce();
  void inputModeChooserSendsItemOne();
  void silentProcessorEndsTheLinkWithAMessage();
  void transferBoxCoversTheReadBack();
  void screensComeAndGoWithTheirControllers();

 private:
  // ServeScreen starts a simulator already set up for the controller, and returns null when that
  // fails.
  void StartSim(SimDeviceState state = {}, SimFaults faults = {});
  void ConnectAndWait();

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
  QStringList messages_;
};

void ScreenLinkTest::init() {
  messages_.clear();
  view_ = std::make_unique<CVQ4_8View>();
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetMessageFunction([this](const QString& text) { messages_ << text; });
}

void ScreenLinkTest::cleanup() {
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
}

void ScreenLinkTest::StartSim(SimDeviceState state, SimFaults faults) {
  sim_ = ServeScreen(*controller_, ScreenModel::k4x8, std::move(state), std::move(faults));
  QVERIFY(sim_ != nullptr);
}

// PressConnection reports whether the link came up within the timeout.
void ScreenLinkTest::ConnectAndWait() {
  QVERIFY(PressConnection(*view_, *controller_, kLinkTimeoutMs));
}

void ScreenLinkTest::connectReadsBackNamesStatesRoutingAndLamps() {
  SimDeviceState state;
  auto& out2 = state.live.outputs[2];
  // The whole name field is filled with spaces before "Sub" is copied in, so no default characters
  // remain behind the three letters.
  std::fill_n(out2.begin() + layout::kOutName, layout::kNameSize, ' ');
  std::copy_n("Sub", 3, out2.begin() + layout::kOutName);
  // Output 2 starts switched off, so its button must read "Mute" after the read-back, while output
  // 0 keeps "On".
  out2[layout::kOutOn] = 0;
  // sources is a bit set of inputs. 0x03 routes inputs 0 and 1 to output 2, and the view must show
  // the same value.
  out2[layout::kOutSource] = 0x03;
  state.live.inputs[1][layout::kInOn + 1] = 1;  // polarity inverted
  StartSim(state);
  ConnectAndWait();
  QCOMPARE(view_->ConnectionButton()->text(), QStringLiteral("UnConnect"));
  QCOMPARE(view_->OutputStrip(2).name->text(), QStringLiteral("Sub"));
  QCOMPARE(view_->OutputStrip(2).mute->text(), QStringLiteral("Mute"));
  QCOMPARE(view_->OutputStrip(0).mute->text(), QStringLiteral("On"));
  QCOMPARE(view_->InputStrip(1).polarity->text(), QStringLiteral("POL-"));
  QCOMPARE(view_->State().outputs[2].sources, 0x03u);
  // Lamps are filled by later meter polls, not by the read-back, so this waits.
  QTRY_VERIFY_WITH_TIMEOUT(view_->InputStrip(0).lamp->LitCount() > 0, 5000);
}

void ScreenLinkTest::muteClickSendsExactlyOneLevelsWrite() {
  StartSim();
  ConnectAndWait();
  const int param = controller_->Session().Data().GetInput(1).GetLevelsParam();
  // The levels write for input 1 is recognised by its parameter. For example, a parameter of 0x1C
  // gives the prefix "A1 01 00 01 01 1C".
  const std::string levelsWrite = "A1 01 00 01 01 " + Hex(param);
  // The connect itself must not have sent this write.
  QCOMPARE(Received(*sim_, levelsWrite), 0);
  QTest::mouseClick(view_->InputStrip(1).mute, Qt::LeftButton);
  QCOMPARE(view_->InputStrip(1).mute->text(), QStringLiteral("Mute"));
  QTRY_COMPARE_WITH_TIMEOUT(Received(*sim_, levelsWrite), 1, 5000);
  QTest::qWait(300);  // ten more ticks: still exactly one
  QCOMPARE(Received(*sim_, levelsWrite), 1);
  // The simulator applied the write: input 1 is now off.
  QCOMPARE(sim_->State().live.inputs[1][layout::kInOn], 0);
}

void ScreenLinkTest::linkGroupChooserCopiesAndWritesTheChannel() {
  StartSim();
  ConnectAndWait();
  DeviceSession& session = controller_->Session();
  session.Data().GetInput(0).SetGain(321);
  QTRY_COMPARE_WITH_TIMEOUT(session.Data().AnyMarked(), false, 5000);
  view_->InputStrip(1).linkChooser->setCurrentIndex(0);  // CHB joins "Link A"
  // Joining a group copies that group's settings: input 1 takes input 0's gain of 321.
  QCOMPARE(session.Data().GetInput(1).GetGain(), 321);
  QCOMPARE(session.Document().Links().InputGroup(1), 0);
  QTRY_COMPARE_WITH_TIMEOUT(Received(*sim_, "A1 01 00 01 01 00"), 1, 5000);
}

void ScreenLinkTest::configurationReportHidesAbsentStripsOnce() {
  SimDeviceState state;
  // The simulator reports a 2x4 configuration, so the 4x8 screen must hide the strips it lacks.
  state.configuration = configuration::k2x4;
  StartSim(state);
  // The spy counts title requests from the start of the connect onward.
  QSignalSpy titles(controller_.get(), &ScreenController::appTitleRequested);
  ConnectAndWait();
  QCOMPARE(controller_->Session().ConfigurationCode(), 0x24);
  QVERIFY(view_->InputStrip(1).mute->isVisible());
  QVERIFY(!view_->InputStrip(2).mute->isVisible());
  QVERIFY(!view_->InputStrip(3).mute->isVisible());
  QVERIFY(view_->OutputStrip(3).mute->isVisible());
  QVERIFY(!view_->OutputStrip(4).mute->isVisible());
  QVERIFY(!view_->OutputStrip(7).mute->isVisible());
  // The new configuration asks for the title once.
  QCOMPARE(titles.count(), 1);
  controller_->Session().ReadBack(0);  // the processor reports 0x24 again: nothing changes
  QTRY_VERIFY_WITH_TIMEOUT(controller_->Session().OutstandingRequests() == 0, 5000);
  // A repeated report of the same code must not ask for the title again.
  QCOMPARE(titles.count(), 1);
}

void ScreenLinkTest::inputModeChooserSendsItemOne() {
  StartSim();
  ConnectAndWait();
  // Index 1 of the CD chooser must reach the simulator as one frame with this prefix.
  view_->ModeChooserCD()->setCurrentIndex(1);
  QTRY_COMPARE_WITH_TIMEOUT(Received(*sim_, "A1 01 00 03 01"), 1, 5000);
  // The test expects the simulator's input mode to read 2 after the write.
  QTRY_COMPARE_WITH_TIMEOUT(int{sim_->State().inputMode}, 2, 5000);
}

void ScreenLinkTest::silentProcessorEndsTheLinkWithAMessage() {
  SimFaults faults;
  // A silent simulator accepts the connection but never answers.
  faults.silent = true;
  StartSim({}, faults);
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  // The link first comes up, because the TCP connect succeeds. It must then end with exactly this
  // one message.
  QTRY_VERIFY_WITH_TIMEOUT(controller_->Session().Linked(), 5000);
  QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{QStringLiteral("Unable to Open NetWork!")},
                            kLinkTimeoutMs);
  QVERIFY(!controller_->Session().Linked());
  // After the failure the link timer is stopped and the button shows "Connection" again.
  QVERIFY(!controller_->LinkTimerActive());
  QCOMPARE(view_->ConnectionButton()->text(), QStringLiteral("Connection"));
}

void ScreenLinkTest::transferBoxCoversTheReadBack() {
  StartSim();
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  // While the read-back runs, the transfer box is shown and the view is disabled, so the user
  // cannot edit half-read data. Both return to normal once the box hides.
  QTRY_VERIFY_WITH_TIMEOUT(controller_->TransferBox().isVisible(), 5000);
  QVERIFY(!view_->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!controller_->TransferBox().isVisible(), kLinkTimeoutMs);
  QVERIFY(view_->isEnabled());
  QVERIFY(!controller_->Session().State().busy);
}

void ScreenLinkTest::screensComeAndGoWithTheirControllers() {
  QTemporaryDir work;
  CKorvexLinkApp app;
  // Both folders point at the temporary directory, so the application writes nothing into the real
  // user folders.
  app.Start(UserFolders{QDir(work.path()), QDir(work.path())});
  ScreenController* first = app.Controller();
  QVERIFY(first != nullptr);
  app.MainFrame().OnTallis48();  // closes the screen and opens a new one with a new session
  QVERIFY(app.Controller() != nullptr);
  QVERIFY(app.MainFrame().Screen() != nullptr);
  // Closing the screen also removes its controller.
  app.MainFrame().CloseScreen();
  QVERIFY(app.Controller() == nullptr);
  app.MainFrame().OnTallis48();
  QVERIFY(app.Controller() != nullptr);
  // Leaving the scope destroys the application with a screen open: the controller goes first.
}

QTEST_MAIN(ScreenLinkTest)
#include "ScreenLinkTest.moc"
