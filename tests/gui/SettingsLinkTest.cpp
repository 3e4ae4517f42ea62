// The device-settings dialogs opened from the 4x8 screen, against the virtual processor over
// loopback TCP: every setting reaches the processor with its item and payload, the interface
// texts are reported as updated only once the processor has acknowledged them, and nothing is
// sent while the screen is unlinked.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "DialogDriving.h"
#include "LinkedScreen.h"
#include "SimServer.h"
#include "controls/NumEdit.h"
#include "controls/XPStyleButton.h"
#include "screens/ScreenController.h"
#include "screens/SettingsDialogs.h"
#include "screens/VQ4_8View.h"
#include "settings/CHSetupDlg.h"
#include "settings/InterfaceDlg.h"
#include "settings/ModeDlg.h"

using namespace korvex;
using korvex::testing::Choose;
using korvex::testing::PressConnection;
using korvex::testing::ServeScreen;
using korvex::testing::TypeInto;

namespace {

constexpr int kWriteTimeoutMs = 5000;

// Whole-channel writes of input `input` (slot 0, parameter 0) the processor received.
int InputChannelWrites(SimServer& sim, int input) {
  const std::string header = "A1 01 00 01 0" + std::to_string(input) + " 00";
  int count = 0;
  for (const std::string& line : sim.Log().Lines("rx")) {
    count += line.find(header) != std::string::npos ? 1 : 0;
  }
  return count;
}

std::string OutputName(const SimDeviceState& state, int output) {
  const auto& record = state.live.outputs.at(static_cast<std::size_t>(output));
  return {record.begin() + layout::kOutName, record.begin() + layout::kOutName + layout::kNameSize};
}

}  // namespace

class SettingsLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void settingsReachTheProcessor();
  void nothingIsSentWhileUnlinked();
  void linkRowCopiesOnlyFromAnOccupiedGroup();

 private:
  template <typename Dialog>
  Dialog* OpenFromScreen(ScreenIntent intent);
  void ConnectAndWait();

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
  QStringList messages_;
};

void SettingsLinkTest::init() {
  messages_.clear();
  view_ = std::make_unique<CVQ4_8View>();
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetMessageFunction([this](const QString& text) { messages_ << text; });
  DialogPrompts prompts;
  prompts.inform = [this](QWidget*, const QString& text) { messages_ << text; };
  prompts.confirm = [](QWidget*, const QString&) { return true; };
  controller_->Settings().SetPrompts(prompts);
  sim_ = ServeScreen(*controller_, ScreenModel::k4x8, {});
  QVERIFY(sim_ != nullptr);
}

void SettingsLinkTest::cleanup() {
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
}

void SettingsLinkTest::ConnectAndWait() {
  QVERIFY(PressConnection(*view_, *controller_));
}

template <typename Dialog>
Dialog* SettingsLinkTest::OpenFromScreen(ScreenIntent intent) {
  XPStyleButton* button = view_->DialogButton(intent);
  if (button->isVisible()) {
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    controller_->Settings().Open(intent);  // a button of the other families' screens
  }
  return qobject_cast<Dialog*>(controller_->Settings().Current());
}

void SettingsLinkTest::settingsReachTheProcessor() {
  ConnectAndWait();

  auto* names = OpenFromScreen<CHSetupDlg>(ScreenIntent::ChSetup);
  QVERIFY(names != nullptr);
  TypeInto(names->OutputField(2), QStringLiteral("Subwoofer1"));
  QTest::keyClick(names->OutputField(2), Qt::Key_Tab);
  names->close();
  QCOMPARE(view_->OutputStrip(2).name->text(), QStringLiteral("Subwoofe"));
  QTRY_COMPARE_WITH_TIMEOUT(OutputName(sim_->State(), 2), std::string("Subwoofe"), kWriteTimeoutMs);
  QTRY_VERIFY(controller_->Settings().Current() == nullptr);

  auto* system = OpenFromScreen<InterfaceDlg>(ScreenIntent::System);
  QVERIFY(system != nullptr);
  system->BacklightChooser()->setCurrentIndex(1);
  system->TemperatureChooser()->setCurrentIndex(37);
  TypeInto(system->InterfaceField(0), QStringLiteral("Lobby"));
  QTest::mouseClick(system->UpdateButton(), Qt::LeftButton);
  QVERIFY(messages_.isEmpty());  // nothing said before the processor has answered
  QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{"   Update Success!    "}, kWriteTimeoutMs);
  QTRY_VERIFY(controller_->Settings().Current() == nullptr);  // closed after success
  const SimDeviceState afterSystem = sim_->State();
  QCOMPARE(int{afterSystem.backlight}, 1);
  QCOMPARE(int{afterSystem.temperature}, 37);
  QCOMPARE(afterSystem.interfaceTexts[0], std::string("       Lobby        "));

  auto* generator = OpenFromScreen<ModeDlg>(ScreenIntent::SignalGen);
  QVERIFY(generator != nullptr);
  Choose(generator->ModeButton(ModeDlg::kTone));
  TypeInto(generator->FrequencyField(), QStringLiteral("440"));
  QTest::mouseClick(generator->OkButton(), Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(int{sim_->State().generatorMode}, 2, kWriteTimeoutMs);
  QCOMPARE(sim_->State().generatorFrequency, 440);
  QVERIFY(!view_->InputStrip(0).mute->isEnabled());
  QCOMPARE(messages_.size(), 1);
}

void SettingsLinkTest::nothingIsSentWhileUnlinked() {
  ConnectAndWait();
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);  // unlink
  QTRY_VERIFY(!controller_->Session().Linked());
  const SimDeviceState before = sim_->State();
  const std::size_t received = sim_->Log().Lines("rx").size();

  auto* names = OpenFromScreen<CHSetupDlg>(ScreenIntent::ChSetup);
  QVERIFY(names != nullptr);
  TypeInto(names->InputField(0), QStringLiteral("Vox"));
  names->close();
  QTRY_VERIFY(controller_->Settings().Current() == nullptr);

  auto* system = OpenFromScreen<InterfaceDlg>(ScreenIntent::System);
  QVERIFY(system != nullptr);
  system->BacklightChooser()->setCurrentIndex(1);
  system->TemperatureChooser()->setCurrentIndex(40);
  TypeInto(system->InterfaceField(1), QStringLiteral("Bar"));
  QTest::mouseClick(system->UpdateButton(), Qt::LeftButton);
  QCOMPARE(messages_, QStringList{"       Please Link!       "});
  QVERIFY(system->isVisible());
  system->close();
  QTRY_VERIFY(controller_->Settings().Current() == nullptr);

  auto* generator = OpenFromScreen<ModeDlg>(ScreenIntent::SignalGen);
  QVERIFY(generator != nullptr);
  Choose(generator->ModeButton(ModeDlg::kPinkNoise));
  QTest::mouseClick(generator->OkButton(), Qt::LeftButton);

  // The edits are in the document...
  const CAudio_Data& data = controller_->Session().Data();
  QCOMPARE(data.GetInput(0).GetName(), std::string("Vox"));
  QCOMPARE(data.GetTemperature(), 40);
  QCOMPARE(data.GetGenMode(), 1);
  // ...and nothing of them left the editor: the session holds no link to send on.
  QCOMPARE(controller_->Session().Engine().QueueCount(), 0);
  QCoreApplication::processEvents();
  QCOMPARE(sim_->Log().Lines("rx").size(), received);
  QVERIFY(sim_->State() == before);
}

void SettingsLinkTest::linkRowCopiesOnlyFromAnOccupiedGroup() {
  ConnectAndWait();
  DeviceSession& session = controller_->Session();
  CAudio_InData& chA = session.Data().GetInput(0);
  CAudio_InData& chB = session.Data().GetInput(1);
  chA.SetGain(321);
  chA.SetPolarity(1);
  chA.SetDelay(48);
  chA.SetName("Lead");
  chA.SetOn(0);
  QTRY_COMPARE_WITH_TIMEOUT(session.Data().AnyMarked(), false, kWriteTimeoutMs);
  const std::string nameB = chB.GetName();

  // CHC leaves group C for "Link D" (taking CHD's settings), so group C is empty.
  view_->InputStrip(2).linkChooser->setCurrentIndex(3);
  QTRY_COMPARE_WITH_TIMEOUT(InputChannelWrites(*sim_, 2), 1, kWriteTimeoutMs);
  QTRY_COMPARE_WITH_TIMEOUT(session.OutstandingRequests(), 0, kWriteTimeoutMs);
  // "Link C" for CHA: nobody is in group C, so CHA only moves there.
  view_->InputStrip(0).linkChooser->setCurrentIndex(2);
  QCOMPARE(session.Document().Links().InputGroup(0), 2);
  QCOMPARE(session.OutstandingRequests(), 0);
  QCOMPARE(chA.GetGain(), 321);

  view_->InputStrip(1).linkChooser->setCurrentIndex(2);  // CHB joins CHA in "Link C"
  QCOMPARE(chB.GetGain(), 321);
  QCOMPARE(int{chB.GetPolarity()}, 1);
  QCOMPARE(chB.GetDelay(), 48);
  QCOMPARE(chB.GetName(), nameB);  // neither name...
  QCOMPARE(int{chB.GetOn()}, 1);   // ...nor mute are copied
  QCOMPARE(view_->InputStrip(1).polarity->text(), QStringLiteral("POL-"));
  QTRY_COMPARE_WITH_TIMEOUT(InputChannelWrites(*sim_, 1), 1, kWriteTimeoutMs);
  QCOMPARE(InputChannelWrites(*sim_, 0), 0);

  // Linked: a gain change on CHB is also CHA's.
  chB.SetGain(250);
  QCOMPARE(chA.GetGain(), 250);

  // A new screen starts with every channel in its own group.
  controller_.reset();
  view_ = std::make_unique<CVQ4_8View>();
  controller_ = std::make_unique<ScreenController>(*view_);
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(view_->InputStrip(i).linkChooser->currentIndex(), i);
    QCOMPARE(controller_->Session().Document().Links().InputGroup(i), i);
  }
}

QTEST_MAIN(SettingsLinkTest)
#include "SettingsLinkTest.moc"
