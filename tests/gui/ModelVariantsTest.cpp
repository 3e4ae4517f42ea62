// The 2x4, 2x6 and 3x6 screens linked over a pseudo-terminal to the virtual processor in their
// configuration (these screens link over serial only), and the families switched in the one
// main window.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "LinkedScreen.h"
#include "SimServer.h"
#include "app/KorvexLink.h"
#include "app/MainFrm.h"
#include "base/Frame.h"
#include "controls/OutSelLine.h"
#include "controls/SLamp.h"
#include "controls/XPStyleButton.h"
#include "link/ConnectDlg.h"
#include "link/DisplayDlg.h"
#include "screens/ModelScreen.h"
#include "screens/ScreenController.h"
#include "screens/VQ2_6View.h"

using namespace korvex;
using korvex::testing::PressConnection;
using korvex::testing::ServeScreen;

namespace {

// Passed in place of the header's 20000 ms default, and also used as the wait for give-up
// messages.
constexpr int kLinkTimeoutMs = 30000;
// Messages are compared as whole strings, padding spaces included.
constexpr const char* kGiveUp = "Unable to Open COM-Port";
constexpr const char* kDeviceError = "    Device is error!    ";

// command, address, slot, block, index, parameter of a request.
using Header = std::array<int, 6>;

// Reads two hex digits every three characters, so "0A 1B" gives {0x0A, 0x1B}. A lone trailing
// digit is not read, and a non-hex pair makes std::stoi throw.
std::vector<std::uint8_t> Bytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 3) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
  }
  return bytes;
}

// The requests the processor received, in order, without the level-meter polls.
std::vector<Header> Requests(SimServer& sim) {
  std::vector<Header> headers;
  for (const std::string& line : sim.Log().Lines("rx")) {
    const std::vector<std::uint8_t> frame = Bytes(line.substr(3));
    if (frame.size() < 7) {
      continue;
    }
    const Header header{frame[1], frame[2], frame[3], frame[4], frame[5], frame[6]};
    if (header[0] == command::kRead && header[3] == block::kSystem && header[4] == item::kLevels) {
      continue;
    }
    headers.push_back(header);
  }
  return headers;
}

// What a screen reads when it links: the 31 program names, its system items, then every input
// and output with parameter 0 (decoded as live settings).
std::vector<Header> ConnectReads(const std::vector<int>& items, int inputs, int outputs) {
  std::vector<Header> headers;
  for (int slot = 0; slot <= 30; ++slot) {
    headers.push_back({command::kRead, 1, slot, block::kSystem, item::kProgramName, 0});
  }
  for (int systemItem : items) {
    headers.push_back({command::kRead, 1, 0, block::kSystem, systemItem, 0});
  }
  for (int i = 0; i < inputs; ++i) {
    headers.push_back({command::kRead, 1, 0, block::kInput, i, 0});
  }
  for (int o = 0; o < outputs; ++o) {
    headers.push_back({command::kRead, 1, 0, block::kOutput, o, 0});
  }
  return headers;
}

// Fills the field with spaces first, so a shorter name ends in spaces instead of earlier
// characters. No terminator is written.
void SetName(OutputPayload& channel, const char* name) {
  std::fill_n(channel.begin() + layout::kOutName, layout::kNameSize, ' ');
  std::copy_n(name, std::strlen(name), channel.begin() + layout::kOutName);
}

}  // namespace

// Registered so that ScreenModel can be a QtTest data column.
Q_DECLARE_METATYPE(korvex::ScreenModel)

class ModelVariantsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this after every test function. The controller, built over the view, goes first;
  // the server is stopped last.
  void cleanup();
  void connectReadsTheFamilysItemsAndChannels_data();
  void connectReadsTheFamilysItemsAndChannels();
  void muteAndPolarityReachTheProcessor_data();
  void muteAndPolarityReachTheProcessor();
  void silentProcessorGivesUpPerFamily_data();
  void silentProcessorGivesUpPerFamily();
  void otherConfigurationEndsTheLinkOnce_data();
  void otherConfigurationEndsTheLinkOnce();
  void connectDialogOffersNoNetwork();
  void virtualProcessorLinksOverItsPty();
  void switchingFamiliesLeavesNothingBehind();

 private:
  void Open(ScreenModel model, SimDeviceState state, SimFaults faults = {});
  void ConnectAndWait();
  [[nodiscard]] DeviceSession& Session() { return controller_->Session(); }

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<ModelScreen> view_;
  std::unique_ptr<ScreenController> controller_;
  QStringList messages_;
};

void ModelVariantsTest::cleanup() {
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
  messages_.clear();
}

void ModelVariantsTest::Open(ScreenModel model, SimDeviceState state, SimFaults faults) {
  view_ = std::make_unique<ModelScreen>(ScreenLayoutFor(model));
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetMessageFunction([this](const QString& text) { messages_ << text; });
  // These screens link over serial: the virtual processor is served on a pseudo-terminal.
  sim_ = ServeScreen(*controller_, model, std::move(state), std::move(faults));
  QVERIFY(sim_ != nullptr);
  // A non-empty pty path shows that the server was started for a serial link, as these families
  // need.
  QVERIFY(!sim_->PtyPath().empty());
}

void ModelVariantsTest::ConnectAndWait() {
  QVERIFY(PressConnection(*view_, *controller_, kLinkTimeoutMs));
}

// items are the system items each family reads after the program names. The 3x6 row is served with
// the 4x8 configuration and reads fewer items.
void ModelVariantsTest::connectReadsTheFamilysItemsAndChannels_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("configuration");
  QTest::addColumn<std::vector<int>>("items");
  QTest::addColumn<int>("inputs");
  QTest::addColumn<int>("outputs");
  QTest::newRow("2x4") << ScreenModel::k2x4 << int(configuration::k2x4)
                       << std::vector<int>{1, 16, 20, 22} << 2 << 4;
  QTest::newRow("2x6") << ScreenModel::k2x6 << int(configuration::k2x6)
                       << std::vector<int>{1, 16, 17, 20, 22} << 2 << 6;
  // The virtual processor has no 3x6 configuration; its 4x8 one serves three and six channels.
  QTest::newRow("3x6") << ScreenModel::k3x6 << int(configuration::k4x8)
                       << std::vector<int>{1, 16, 20} << 3 << 6;
}

void ModelVariantsTest::connectReadsTheFamilysItemsAndChannels() {
  QFETCH(ScreenModel, model);
  QFETCH(int, configuration);
  QFETCH(std::vector<int>, items);
  QFETCH(int, inputs);
  QFETCH(int, outputs);
  // The last output is named "Sub" and switched off. Output 0 takes inputs A and B (0x03), output
  // 1 takes only B (0x02), and the last input's polarity byte is set.
  SimDeviceState state;
  state.configuration = static_cast<std::uint8_t>(configuration);
  SetName(state.live.outputs[static_cast<std::size_t>(outputs - 1)], "Sub");
  state.live.outputs[static_cast<std::size_t>(outputs - 1)][layout::kOutOn] = 0;
  state.live.outputs[0][layout::kOutSource] = 0x03;
  state.live.outputs[1][layout::kOutSource] = 0x02;
  state.live.inputs[static_cast<std::size_t>(inputs - 1)][layout::kInOn + 1] = 1;  // inverted
  state.temperature = 31;
  Open(model, state);
  ConnectAndWait();
  // The link timer must be running once the connect reads are answered.
  QVERIFY(controller_->LinkTimerActive());

  const std::vector<Header> expected = ConnectReads(items, inputs, outputs);
  std::vector<Header> received = Requests(*sim_);
  // Later requests may follow the connect reads, so only the first expected.size() requests are
  // compared.
  QVERIFY(received.size() >= expected.size());
  received.resize(expected.size());
  QCOMPARE(received, expected);

  QCOMPARE(view_->ConnectionButton()->text(), QStringLiteral("UnConnect"));
  const ModelScreen::Strip& last = view_->OutputStrip(outputs - 1);
  QCOMPARE(last.name->text(), QStringLiteral("Sub"));
  QCOMPARE(last.mute->text(), QStringLiteral("Mute"));
  QCOMPARE(view_->OutputStrip(0).mute->text(), QStringLiteral("On"));
  QCOMPARE(view_->InputStrip(inputs - 1).polarity->text(), QStringLiteral("POL-"));
  QCOMPARE(view_->InputStrip(0).polarity->text(), QStringLiteral("POL+"));
  using Lines = std::vector<std::pair<int, int>>;
  const Lines routes = view_->Routing()->DrawnLines();
  // The pairs are checked as (input, output): B feeds output 0 through 0x03, and A does not feed
  // output 1 because its source is 0x02.
  QVERIFY(std::find(routes.begin(), routes.end(), std::pair{1, 0}) != routes.end());
  QVERIFY(std::find(routes.begin(), routes.end(), std::pair{0, 1}) == routes.end());
  // Item 22 (temperature) is what brings the device settings in; the 3x6 screen does not read it.
  const bool readsTemperature = std::find(items.begin(), items.end(), 22) != items.end();
  // Only families that read item 22 receive the 31 set in the state.
  QCOMPARE(Session().Data().GetTemperature() == 31, readsTemperature);
  // The lamps light some time after linking, so they are polled for up to 5 s.
  QTRY_VERIFY_WITH_TIMEOUT(view_->InputStrip(inputs - 1).lamp->LitCount() > 0, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(view_->OutputStrip(0).lamp->LitCount() > 0, 5000);
}

void ModelVariantsTest::muteAndPolarityReachTheProcessor_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::newRow("2x4") << ScreenModel::k2x4;
  QTest::newRow("2x6") << ScreenModel::k2x6;
  QTest::newRow("3x6") << ScreenModel::k3x6;
}

// Mutes the last input and inverts the last output on each serial family. It then waits for the
// processor's state to show both, with input 0 left on and no messages.
void ModelVariantsTest::muteAndPolarityReachTheProcessor() {
  QFETCH(ScreenModel, model);
  Open(model, {});
  ConnectAndWait();
  const int lastInput = view_->InputStripCount() - 1;
  const int lastOutput = view_->OutputStripCount() - 1;
  QTest::mouseClick(view_->InputStrip(lastInput).mute, Qt::LeftButton);
  QTest::mouseClick(view_->OutputStrip(lastOutput).polarity, Qt::LeftButton);
  QCOMPARE(view_->InputStrip(lastInput).mute->text(), QStringLiteral("Mute"));
  QCOMPARE(view_->OutputStrip(lastOutput).polarity->text(), QStringLiteral("POL-"));
  const auto in = static_cast<std::size_t>(lastInput);
  const auto out = static_cast<std::size_t>(lastOutput);
  // A kInOn byte of 0 means muted, and the byte after kOutOn is the polarity, with 1 meaning
  // inverted.
  QTRY_COMPARE_WITH_TIMEOUT(int{sim_->State().live.inputs[in][layout::kInOn]}, 0, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(int{sim_->State().live.outputs[out][layout::kOutOn + 1]}, 1, 5000);
  QCOMPARE(int{sim_->State().live.inputs[0][layout::kInOn]}, 1);
  QVERIFY(messages_.isEmpty());
}

void ModelVariantsTest::silentProcessorGivesUpPerFamily_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("sends");  // of the first request before the screen gives up
  // 2x4 and 3x6 send the first request twice before giving up, while 2x6 sends it once.
  QTest::newRow("2x4: resent at 20, given up after 40") << ScreenModel::k2x4 << 2;
  QTest::newRow("2x6: never resent, given up after 10") << ScreenModel::k2x6 << 1;
  QTest::newRow("3x6: resent at 20, given up after 40") << ScreenModel::k3x6 << 2;
}

void ModelVariantsTest::silentProcessorGivesUpPerFamily() {
  QFETCH(ScreenModel, model);
  QFETCH(int, sends);
  SimFaults faults;
  faults.silent = true;
  Open(model, {}, faults);
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  // Linked turns true right after the click, before any reply. The give-up clears it again.
  QTRY_VERIFY_WITH_TIMEOUT(Session().Linked(), 5000);
  QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{QString::fromLatin1(kGiveUp)}, kLinkTimeoutMs);
  QVERIFY(!Session().Linked());
  QVERIFY(!controller_->LinkTimerActive());
  QCOMPARE(view_->ConnectionButton()->text(), QStringLiteral("Connection"));
  const Header firstName{command::kRead, 1, 0, block::kSystem, item::kProgramName, 0};
  const std::vector<Header> received = Requests(*sim_);
  QCOMPARE(std::count(received.begin(), received.end(), firstName), std::ptrdiff_t{sends});
  // The screen never moves past the first request, so every received request is a resend of it.
  QCOMPARE(received.size(), std::size_t(sends));  // nothing after the first request
}

void ModelVariantsTest::otherConfigurationEndsTheLinkOnce_data() {
  QTest::addColumn<int>("dropFirst");
  // The processor reports 0x48 on its own after its first reply: right behind it on the line,
  // or in the place of a reply that was lost.
  QTest::newRow("report right behind the first reply") << 0;
  // dropFirst 1 loses the first reply, so the configuration report arrives where that reply should
  // be.
  QTest::newRow("report in the place of a lost reply") << 1;
}

void ModelVariantsTest::otherConfigurationEndsTheLinkOnce() {
  QFETCH(int, dropFirst);
  SimDeviceState state;
  state.configuration = configuration::k4x8;
  SimFaults faults;
  faults.dropFirst = dropFirst;
  // The 4x8 configuration is reported after one reply, which the 2x4 screen must treat as a device
  // error.
  faults.reportConfigAfter = 1;
  Open(ScreenModel::k2x4, state, faults);
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{QString::fromLatin1(kDeviceError)},
                            kLinkTimeoutMs);
  QVERIFY(!Session().Linked());
  QVERIFY(!controller_->LinkTimerActive());
  // The session keeps the 2x4 screen's own code, 0x24, and does not take up the reported one.
  QCOMPARE(Session().ConfigurationCode(), 0x24);
  // After a device error the button reads "UnConnected", unlike the "Connection" shown after a
  // give-up.
  QCOMPARE(view_->ConnectionButton()->text(), QStringLiteral("UnConnected"));
  QTRY_VERIFY(view_->isEnabled());
  // Once only, and the screen goes on working unlinked.
  QTest::qWait(500);
  QCOMPARE(messages_.size(), 1);
  const int wasOn = Session().Data().GetOutput(2).GetOn();
  QTest::mouseClick(view_->OutputStrip(2).mute, Qt::LeftButton);
  // With no link, the click toggles only the local record and the button text.
  QCOMPARE(int{Session().Data().GetOutput(2).GetOn()}, wasOn != 0 ? 0 : 1);
  QCOMPARE(view_->OutputStrip(2).mute->text(),
           wasOn != 0 ? QStringLiteral("Mute") : QStringLiteral("On"));
}

// The dialog shows its network part until HideNetwork is called. After that, only the serial and
// virtual-processor buttons remain, and AcceptNetwork does not accept the dialog.
void ModelVariantsTest::connectDialogOffersNoNetwork() {
  CConnectDlg dialog({}, QString(), QString());
  QVERIFY(dialog.NetworkShown());
  dialog.HideNetwork();
  QVERIFY(!dialog.NetworkShown());
  QVERIFY(dialog.AddressField()->isHidden());
  QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("networkOk"))->isHidden());
  QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("serialOk"))->isHidden());
  QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("virtualOk"))->isHidden());
  dialog.AcceptNetwork();  // even when called directly, no network choice is made
  QVERIFY(dialog.result() != QDialog::Accepted);
}

// Choosing the virtual processor serves it on a pseudo-terminal (port 0, a /dev/ path) in the 2x6
// configuration, and the session links in serial mode.
void ModelVariantsTest::virtualProcessorLinksOverItsPty() {
  CVQ2_6View view;
  ScreenController controller(view);
  controller.SetMessageFunction([this](const QString& text) { messages_ << text; });
  ConnectSettings settings;
  settings.choice = ConnectChoice::VirtualProcessor;
  controller.Connect(settings);
  DeviceSession& session = controller.Session();
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kLinkTimeoutMs);
  SimServer* sim = controller.VirtualProcessor();
  QVERIFY(sim != nullptr);
  QVERIFY(sim->Port() == 0 && sim->PtyPath().starts_with("/dev/"));
  QCOMPARE(int{sim->State().configuration}, int{configuration::k2x6});
  QCOMPARE(session.State().mode, LinkMode::Serial);
  QVERIFY(messages_.isEmpty());
}

// Each visit links the current screen and then opens the next family. The old screen and
// controller must be gone, and the new link timer must be stopped. Top-level windows must match
// the count taken on that family's first visit.
void ModelVariantsTest::switchingFamiliesLeavesNothingBehind() {
  QTemporaryDir work;
  CKorvexLinkApp app;
  app.Start(UserFolders{QDir(work.path()), QDir(work.path())});
  CMainFrame& frame = app.MainFrame();
  // Windows (frame, menus, transfer box, popups) per family, counted on the first visit.
  std::map<ScreenModel, qsizetype> windows;
  // Every family is visited twice, each time after a different neighbour.
  const std::array<ScreenModel, 8> order{ScreenModel::k2x4, ScreenModel::k2x6, ScreenModel::k3x6,
                                         ScreenModel::k4x8, ScreenModel::k3x6, ScreenModel::k2x4,
                                         ScreenModel::k2x6, ScreenModel::k4x8};
  for (ScreenModel model : order) {
    // Each screen linked to its virtual processor, so that its link timer runs when it goes.
    ScreenController* controller = app.Controller();
    QVERIFY(controller != nullptr);
    ConnectSettings settings;
    settings.choice = ConnectChoice::VirtualProcessor;
    controller->Connect(settings);
    QTRY_VERIFY_WITH_TIMEOUT(controller->Session().Linked() && controller->LinkTimerActive(),
                             kLinkTimeoutMs);
    QPointer<ModelScreen> before = frame.Screen();
    QPointer<ScreenController> beforeController = controller;
    QVERIFY(frame.OpenModel(model));
    // QPointer goes null when its object is deleted, so these checks prove that the old screen and
    // controller were destroyed.
    QVERIFY(before.isNull());
    QVERIFY(beforeController.isNull());
    QCOMPARE(frame.Screen()->Model(), model);
    QCOMPARE(app.Controller()->Session().Profile().model, model);
    QVERIFY(!app.Controller()->LinkTimerActive());
    QCOMPARE(frame.findChildren<ModelScreen*>().size(), 1);
    // Objects scheduled with deleteLater are gone only once their deferred-delete events have been
    // sent, so the count is taken after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype now = QApplication::topLevelWidgets().size();
    // try_emplace stores the count on a family's first visit and returns the stored one on later
    // visits, so any window left behind shows as a larger count.
    QCOMPARE(windows.try_emplace(model, now).first->second, now);
    // The title names the new screen's program, unchanged.
    QCOMPARE(frame.windowTitle(),
             QStringLiteral("%1[*] - Sonvale Tonarix")
                 .arg(QString::fromStdString(app.Controller()->Session().DocumentName())));
    // Opening a family must not mark the window as modified.
    QVERIFY(!frame.isWindowModified());
  }
}

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is declared
// in the .cpp.
QTEST_MAIN(ModelVariantsTest)
#include "ModelVariantsTest.moc"
