// The screen's state as read out of a device session, and the screen drawing it.
#include <QtTest>

#include "base/LinkTransport.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/OutSelLine.h"
#include "controls/XPStyleButton.h"
#include "screens/ScreenStateBuilder.h"
#include "screens/VQ4_8View.h"
#include "session/DeviceSession.h"

using namespace korvex;

namespace {

// Accepts every frame and never answers.
class SilentTransport : public LinkTransport {
 public:
  // Reports every frame as sent, so ConnectTransport succeeds and the session counts as linked
  // without any answer arriving.
  bool SendFrame(std::span<const std::uint8_t> /*frame*/) override { return true; }
  void Purge() override {}
};

}  // namespace

class ScreenStateBuilderTest : public QObject {
  Q_OBJECT

 private slots:
  void factoryStateOfTheFourByEightFamily();
  void editsOfTheDocumentReachTheState();
  void linkAndProgress();
  void configurationFromTheSession();
};

void ScreenStateBuilderTest::factoryStateOfTheFourByEightFamily() {
  // No transport is connected, so the state comes from the model's factory record alone.
  DeviceSession session(ScreenModel::k4x8);
  const ScreenState state = BuildScreenState(session);
  QCOMPARE(state.configuration, session.ConfigurationCode());
  QVERIFY(!state.linked);
  QCOMPARE(state.inputs[0].name, QStringLiteral("Box_A"));
  QCOMPARE(state.inputs[3].color, QColor(34, 188, 211));
  QCOMPARE(state.outputs[7].name, QStringLiteral("Box_8"));
  QCOMPARE(state.outputs[0].color, QColor(6, 100, 221));
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(state.inputs[i].linkGroup, i);
    QCOMPARE(state.inputs[i].level, 0);
    QVERIFY(!state.inputs[i].on);  // a fresh record is muted until the device says otherwise
  }
  for (int o = 0; o < 8; ++o) {
    QCOMPARE(state.outputs[o].linkGroup, o);
    // Sources 1 is bit 0 only, so each output starts routed from input 0.
    QCOMPARE(state.outputs[o].sources, 1u);
  }
  QCOMPARE(state.inputModeAB, 0);
}

void ScreenStateBuilderTest::editsOfTheDocumentReachTheState() {
  DeviceSession session(ScreenModel::k4x8);
  session.ToggleMute(true, 2);
  session.TogglePolarity(false, 1);
  session.Data().GetOutput(5).SetSource(0b1010);
  session.Document().Links().SetOutputGroup(6, 1);
  session.Modes().digitalCD = true;
  // A channel that is not present is not shown, and its select button draws off.
  session.Data().GetInput(3).SetPresent(0);

  const ScreenState state = BuildScreenState(session);
  QVERIFY(state.outputs[2].on);
  // Output 3 was never toggled, so it keeps the fresh muted state.
  QVERIFY(!state.outputs[3].on);
  QVERIFY(state.inputs[1].inverted);
  QCOMPARE(state.outputs[5].sources, 0b1010u);
  QCOMPARE(state.outputs[6].linkGroup, 1);
  QCOMPARE(state.inputModeCD, 1);
  QVERIFY(!state.inputs[3].shown);
  QVERIFY(!state.generatorTone);
  // The generator tone is on for mode 2 and off for mode 1. The state is rebuilt after each
  // change, because a built ScreenState is a snapshot.
  session.Data().SetGenMode(2);
  QVERIFY(BuildScreenState(session).generatorTone);
  session.Data().SetGenMode(1);
  QVERIFY(!BuildScreenState(session).generatorTone);

  CVQ4_8View view;
  view.Refresh(state);
  QCOMPARE(view.OutputStrip(2).mute->text(), QStringLiteral("On"));
  QCOMPARE(view.OutputStrip(3).mute->text(), QStringLiteral("Mute"));
  QCOMPARE(view.InputStrip(1).polarity->text(), QStringLiteral("POL-"));
  QVERIFY(view.Routing()->Connection(1, 5));
  QVERIFY(view.Routing()->Connection(3, 5));
  QVERIFY(!view.Routing()->Connection(0, 5));
  QVERIFY(!view.InputStrip(3).select->OnOff());
}

void ScreenStateBuilderTest::linkAndProgress() {
  DeviceSession session(ScreenModel::k4x8);
  SilentTransport transport;
  QVERIFY(session.ConnectTransport(transport, 1));
  const ScreenState state = BuildScreenState(session);
  QVERIFY(state.linked);
  QCOMPARE(state.progressLower, 0);
  // The progress bar runs from 0 to one less than the session's range. For example, a range of 44
  // gives an upper bound of 43.
  QCOMPARE(state.progressUpper, session.ProgressRange() - 1);
  QVERIFY(state.progressUpper > 0);
  QCOMPARE(state.progressPosition, session.State().progressPosition);

  CVQ4_8View view;
  view.Refresh(state);
  QCOMPARE(view.ConnectionButton()->text(), QStringLiteral("UnConnect"));
  QCOMPARE(view.ProgressBar()->GetUpper(), state.progressUpper);
  session.Disconnect();
  // Disconnect turns the linked flag off in the next built state.
  QVERIFY(!BuildScreenState(session).linked);
}

void ScreenStateBuilderTest::configurationFromTheSession() {
  DeviceSession session(ScreenModel::k4x8);
  // The configuration set on the session flows into the state, and from there into how many output
  // strips the view shows.
  session.SetConfiguration(0x26);
  const ScreenState state = BuildScreenState(session);
  QCOMPARE(state.configuration, 0x26);
  CVQ4_8View view;
  view.Refresh(state);
  QCOMPARE(view.Routing()->OutputCount(), 6);
  // With six outputs, index 6 (the seventh output) is hidden and index 5 is shown.
  QVERIFY(!view.OutputStrip(6).mute->isVisibleTo(&view));
  QVERIFY(view.OutputStrip(5).mute->isVisibleTo(&view));
}

QTEST_MAIN(ScreenStateBuilderTest)
#include "ScreenStateBuilderTest.moc"
