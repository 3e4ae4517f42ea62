// A model screen linked to the virtual processor, for the GUI tests that check what reaches the
// processor. The 4x8 screen links over loopback TCP; the other families' screens link over
// serial only, so theirs is served on a pseudo-terminal.
//
//   LinkedScreen linked(ScreenModel::k2x4);
//   QVERIFY2(linked.Start(), linked.Error());
//   QVERIFY(linked.Connect());                // "Connection" pressed, connect reads done
//   ... linked.view, linked.controller, linked.sim ...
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

struct LinkedScreen {
  explicit LinkedScreen(ScreenModel model) : LinkedScreen(model, StateFor(model)) {}
  LinkedScreen(ScreenModel model, SimDeviceState state, SimFaults faults = {})
      : tcp(ProfileFor(model).networkLink) {
    SimServerOptions options;
    options.tcp = tcp;
    options.pty = !tcp;
    options.faults = faults;
    sim = std::make_unique<SimServer>(options, std::move(state));
    view = std::make_unique<ModelScreen>(ScreenLayoutFor(model));
    view->move(30, 20);
    view->show();
    controller = std::make_unique<ScreenController>(*view);
    controller->SetMessageFunction([this](const QString& text) { messages << text; });
  }
  ~LinkedScreen() {
    controller.reset();
    view.reset();
    sim->Stop();
  }
  LinkedScreen(const LinkedScreen&) = delete;
  LinkedScreen& operator=(const LinkedScreen&) = delete;

  // Starts the virtual processor and points the screen's connect dialog at it.
  [[nodiscard]] bool Start() {
    if (!sim->Start()) {
      return false;
    }
    const QString where = tcp ? QStringLiteral("127.0.0.1:%1").arg(sim->Port())
                              : QString::fromStdString(sim->PtyPath());
    const bool network = tcp;
    controller->SetConnectFunction([where, network](ConnectSettings& settings) {
      settings.choice = network ? ConnectChoice::Network : ConnectChoice::Serial;
      (network ? settings.address : settings.portName) = where;
      return true;
    });
    return true;
  }
  [[nodiscard]] const char* Error() const { return sim->Error().c_str(); }

  // Presses "Connection" and waits until the connect reads are answered and the transfer box
  // has gone; false when that does not happen in time.
  [[nodiscard]] bool Connect() {
    QTest::mouseClick(view->ConnectionButton(), Qt::LeftButton);
    DeviceSession& session = controller->Session();
    return QTest::qWaitFor(
        [&] { return session.Linked() && session.OutstandingRequests() == 0 && view->isEnabled(); },
        kScreenLinkTimeoutMs);
  }

  bool tcp;
  std::unique_ptr<SimServer> sim;
  std::unique_ptr<ModelScreen> view;
  std::unique_ptr<ScreenController> controller;
  QStringList messages;
};

}  // namespace korvex::testing
