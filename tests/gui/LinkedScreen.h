// A model screen linked to the virtual processor, for the GUI tests that check what reaches the
// processor. The 4x8 screen links over loopback TCP; the other families' screens link over
// serial only, so their virtual processor is served on a pseudo-terminal.
//
// With a fixture's own screen and controller:
//   sim_ = ServeScreen(*controller_, ScreenModel::k4x8, state);   // null when it cannot start
//   QVERIFY(sim_);
//   QVERIFY(PressConnection(*view_, *controller_));
// or all of it in one object:
//   LinkedScreen linked(ScreenModel::k2x4);
//   QVERIFY(linked.sim && linked.Connect());
#pragma once

#include <QtTest>
#include <memory>

#include "SimServer.h"
#include "controls/XPStyleButton.h"
#include "screens/ModelScreen.h"
#include "screens/ScreenController.h"
#include "screens/ScreenLayout.h"
#include "session/ModelProfile.h"

namespace korvex::testing {

inline constexpr int kScreenLinkTimeoutMs = 20000;

// The processor state a family's screen accepts: its own channel configuration (the virtual
// processor has no 3x6 configuration; its 4x8 one serves three and six channels).
inline SimDeviceState StateFor(ScreenModel model) {
  SimDeviceState state;
  const int code = ProfileFor(model).configurationCode;
  state.configuration = static_cast<std::uint8_t>(
      SimDeviceState::ValidConfiguration(code) ? code : configuration::k4x8);
  return state;
}

// Starts a virtual processor holding `state` the way the screen of `model` reaches one, and
// makes `controller`'s connect dialog choose it. Null (the reason on the test log) when it does
// not start.
inline std::unique_ptr<SimServer> ServeScreen(ScreenController& controller, ScreenModel model,
                                              SimDeviceState state, SimFaults faults = {}) {
  const bool network = ProfileFor(model).networkLink;
  SimServerOptions options;
  options.tcp = network;
  options.pty = !network;
  options.faults = std::move(faults);
  auto sim = std::make_unique<SimServer>(options, std::move(state));
  if (!sim->Start()) {
    qWarning("the virtual processor did not start: %s", sim->Error().c_str());
    return nullptr;
  }
  const QString where = network ? QStringLiteral("127.0.0.1:%1").arg(sim->Port())
                                : QString::fromStdString(sim->PtyPath());
  controller.SetConnectFunction([where, network](ConnectSettings& settings) {
    settings.choice = network ? ConnectChoice::Network : ConnectChoice::Serial;
    (network ? settings.address : settings.portName) = where;
    return true;
  });
  return sim;
}

// Presses "Connection" and waits until the connect reads are answered and the transfer box has
// gone; false when that does not happen within `timeoutMs`.
inline bool PressConnection(ModelScreen& view, ScreenController& controller,
                            int timeoutMs = kScreenLinkTimeoutMs) {
  QTest::mouseClick(view.ConnectionButton(), Qt::LeftButton);
  DeviceSession& session = controller.Session();
  return QTest::qWaitFor(
      [&] { return session.Linked() && session.OutstandingRequests() == 0 && view.isEnabled(); },
      timeoutMs);
}

// A screen of `model`, its controller (messages collected in `messages`) and a virtual
// processor ready to be linked with Connect().
struct LinkedScreen {
  explicit LinkedScreen(ScreenModel model) : LinkedScreen(model, StateFor(model)) {}
  LinkedScreen(ScreenModel model, SimDeviceState state, SimFaults faults = {})
      : view(std::make_unique<ModelScreen>(ScreenLayoutFor(model))),
        controller(std::make_unique<ScreenController>(*view)) {
    view->move(30, 20);
    view->show();
    controller->SetMessageFunction([this](const QString& text) { messages << text; });
    sim = ServeScreen(*controller, model, std::move(state), std::move(faults));
  }
  ~LinkedScreen() {
    controller.reset();
    view.reset();
    if (sim) {
      sim->Stop();
    }
  }
  LinkedScreen(const LinkedScreen&) = delete;
  LinkedScreen& operator=(const LinkedScreen&) = delete;

  [[nodiscard]] bool Connect() { return PressConnection(*view, *controller); }

  std::unique_ptr<ModelScreen> view;
  std::unique_ptr<ScreenController> controller;
  std::unique_ptr<SimServer> sim;
  QStringList messages;
};

}  // namespace korvex::testing
