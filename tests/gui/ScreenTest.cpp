// The 4x8 model screen: strips shown per configuration, drawing from a state, intents out.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "controls/GradientProgressCtrl.h"
#include "controls/OutSelLine.h"
#include "controls/SLamp.h"
#include "controls/XPStyleButton.h"
#include "screens/VQ2_4View.h"
#include "screens/VQ2_6View.h"
#include "screens/VQ4_8View.h"

using namespace korvex;

// Registers Side and ScreenIntent with Qt's meta-type system, so QSignalSpy can store them in
// QVariant and the tests can read them back with value<>().
Q_DECLARE_METATYPE(korvex::Side)
Q_DECLARE_METATYPE(korvex::ScreenIntent)

namespace {

// True only when every widget of the strip would be visible once the view is shown. isVisibleTo
// does not require the view itself to be on screen. A strip with no widgets passes.
bool StripShown(const ModelScreen& view, const ModelScreen::Strip& strip) {
  for (QWidget* widget : strip.Widgets()) {
    if (!widget->isVisibleTo(&view)) {
      return false;
    }
  }
  return true;
}

// This is not the negation of StripShown: a strip with some widgets visible and some hidden fails
// both checks, and an empty strip passes both.
bool StripHidden(const ModelScreen& view, const ModelScreen::Strip& strip) {
  for (QWidget* widget : strip.Widgets()) {
    if (widget->isVisibleTo(&view)) {
      return false;
    }
  }
  return true;
}

// The chooser's item texts, in their index order.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) {
    items << box->itemText(i);
  }
  return items;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // Counts paint events since the filter was installed.
  int paints = 0;

 protected:
  // Returning false lets every event, paints included, reach the watched widget as usual.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
};

// Default state with only the configuration code changed.
ScreenState WithConfiguration(int code) {
  ScreenState state = ScreenState::Defaults();
  state.configuration = code;
  return state;
}

}  // namespace

class ScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutPerConfiguration_data();
  void layoutPerConfiguration();
  void stripsDrawFromState();
  void routingFollowsSources();
  void linkAndProgressFromState();
  void refreshEmitsNoIntents();
  void refreshRepaintsOnlyWhatChanged();
  void intentsLeaveAsSignals();
  void unavailableIntentsAreDisabledWithTooltip();
  void deviceMenuAsksForConfigurations();
  void generatorToneLocksInputButtons();
  void familyLayouts_data();
  void familyLayouts();
  void smallFamilyDialogButtonsAskForTheirDialogs();
  void mismatchSaysUnConnected();
};

// Each row gives a configuration code, how many input and output strips it shows, and the link
// chooser entries it offers. For example, 0x26 gives 2 inputs and 6 outputs, with six output
// links.
void ScreenTest::layoutPerConfiguration_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("inputs");
  QTest::addColumn<int>("outputs");
  QTest::addColumn<QStringList>("inputLinks");
  QTest::addColumn<QStringList>("outputLinks");
  QTest::newRow("0x24") << 0x24 << 2 << 4 << QStringList{"Link A", "Link B"}
                        << QStringList{"Link 1", "Link 2", "Link 3", "Link 4"};
  QTest::newRow("0x26") << 0x26 << 2 << 6 << QStringList{"Link A", "Link B"}
                        << QStringList{"Link 1", "Link 2", "Link 3", "Link 4", "Link 5", "Link 6"};
  QTest::newRow("0x48") << 0x48 << 4 << 8 << QStringList{"Link A", "Link B", "Link C", "Link D"}
                        << QStringList{"Link 1", "Link 2", "Link 3", "Link 4",
                                       "Link 5", "Link 6", "Link 7", "Link 8"};
}

void ScreenTest::layoutPerConfiguration() {
  QFETCH(int, code);
  QFETCH(int, inputs);
  QFETCH(int, outputs);
  QFETCH(QStringList, inputLinks);
  QFETCH(QStringList, outputLinks);
  CVQ4_8View view;
  // Start from a different layout so that every change is really made.
  view.Refresh(WithConfiguration(code == 0x48 ? 0x24 : 0x48));
  // The second refresh switches to the code under test.
  view.Refresh(WithConfiguration(code));
  // Strips below the count must be fully shown and the rest fully hidden. For 0x24 that means
  // inputs 0 and 1 shown, and inputs 2 and 3 hidden.
  for (int i = 0; i < 4; ++i) {
    QVERIFY2(
        i < inputs ? StripShown(view, view.InputStrip(i)) : StripHidden(view, view.InputStrip(i)),
        qPrintable(QStringLiteral("input %1").arg(i)));
  }
  for (int o = 0; o < 8; ++o) {
    QVERIFY2(o < outputs ? StripShown(view, view.OutputStrip(o))
                         : StripHidden(view, view.OutputStrip(o)),
             qPrintable(QStringLiteral("output %1").arg(o)));
  }
  // The CD mode chooser and its label belong to inputs C and D, so they show only in the
  // four-input layout. The AB chooser always shows.
  QCOMPARE(view.ModeChooserCD()->isVisibleTo(&view), inputs == 4);
  QCOMPARE(view.ModeLabelCD()->isVisibleTo(&view), inputs == 4);
  QVERIFY(view.ModeChooserAB()->isVisibleTo(&view));
  QCOMPARE(view.Routing()->InputCount(), inputs);
  QCOMPARE(view.Routing()->OutputCount(), outputs);
  // Each link chooser offers exactly one entry per channel of the configuration, so 0x24 lists
  // Link 1 to Link 4 for outputs.
  QCOMPARE(Items(view.InputStrip(0).linkChooser), inputLinks);
  QCOMPARE(Items(view.OutputStrip(0).linkChooser), outputLinks);
  // Buttons that are always there and those that never show on this screen.
  QVERIFY(view.ConnectionButton()->isVisibleTo(&view));
  // The Configuration button always shows here, while the SignalGen, Password and AllProgram
  // buttons never do on this screen.
  QVERIFY(view.DialogButton(ScreenIntent::Configuration)->isVisibleTo(&view));
  QVERIFY(!view.DialogButton(ScreenIntent::SignalGen)->isVisibleTo(&view));
  QVERIFY(!view.DialogButton(ScreenIntent::Password)->isVisibleTo(&view));
  QVERIFY(!view.DialogButton(ScreenIntent::AllProgram)->isVisibleTo(&view));
}

void ScreenTest::stripsDrawFromState() {
  CVQ4_8View view;
  ScreenState state = ScreenState::Defaults();
  state.inputs[1].name = QStringLiteral("Subwoofer-L");
  state.inputs[1].on = false;
  state.inputs[1].level = 19;
  state.outputs[6].inverted = true;
  state.outputs[6].level = 9;
  state.outputs[2].shown = false;
  view.Refresh(state);

  const CVQ4_8View::Strip& inB = view.InputStrip(1);
  // Only the first eight characters of a name are shown: "Subwoofer-L" becomes "Subwoofe".
  QCOMPARE(inB.name->text(), QStringLiteral("Subwoofe"));
  // The name field is display only.
  QVERIFY(!inB.name->isEnabled());
  QCOMPARE(inB.mute->text(), QStringLiteral("Mute"));
  // A muted channel shows "Mute" with its button pressed, and lamp segment 8 lit.
  QVERIFY(inB.mute->Pressed());
  QVERIFY(inB.lamp->Segment(8));  // muted
  QCOMPARE(inB.lamp->LitCount(), 5);
  QCOMPARE(inB.polarity->text(), QStringLiteral("POL+"));
  QCOMPARE(inB.select->OnColor(), QColor(153, 0, 153));

  const CVQ4_8View::Strip& out7 = view.OutputStrip(6);
  QCOMPARE(out7.mute->text(), QStringLiteral("On"));
  QVERIFY(!out7.mute->Pressed());
  QCOMPARE(out7.polarity->text(), QStringLiteral("POL-"));
  QCOMPARE(out7.lamp->LitCount(), 8);
  QVERIFY(!out7.lamp->Segment(8));
  QCOMPARE(out7.name->text(), QStringLiteral("Box_7"));

  // Output 2 is not shown, so its select button draws off, while output 3 is on with its own
  // colour.
  QVERIFY(!view.OutputStrip(2).select->OnOff());
  QVERIFY(view.OutputStrip(3).select->OnOff());
  QCOMPARE(view.OutputStrip(0).select->OnColor(), QColor(6, 100, 221));

  // Unmuting and a new level redraw the same controls.
  state.inputs[1].on = true;
  // Level 0 lights no segments, and the same strip controls are reused rather than rebuilt.
  state.inputs[1].level = 0;
  view.Refresh(state);
  QCOMPARE(inB.mute->text(), QStringLiteral("On"));
  QCOMPARE(inB.lamp->LitCount(), 0);
}

void ScreenTest::routingFollowsSources() {
  CVQ4_8View view;
  ScreenState state = ScreenState::Defaults();
  // All sources are cleared first, so only the bits set below draw lines.
  for (ChannelState& output : state.outputs) {
    output.sources = 0;
  }
  // 0b0011 feeds output 0 from inputs 0 and 1, so the drawn lines are (input, output) pairs (0,0)
  // and (1,0).
  state.outputs[0].sources = 0b0011;
  state.outputs[4].sources = 0b0100;
  state.outputs[7].sources = 0b1000;
  view.Refresh(state);
  using Lines = std::vector<std::pair<int, int>>;
  QCOMPARE(view.Routing()->DrawnLines(), (Lines{{0, 0}, {1, 0}, {2, 4}, {3, 7}}));
  // Configuration 0x24 has 2 inputs and 4 outputs, so the lines from input 2 to output 4 and from
  // input 3 to output 7 fall away, and only the two to output 0 remain.
  state.configuration = 0x24;
  view.Refresh(state);
  QCOMPARE(view.Routing()->DrawnLines(), (Lines{{0, 0}, {1, 0}}));
  // The lines meet the middle of input EQ buttons and output Source buttons.
  const QWidget* eq = view.InputStrip(1).editors.at(ScreenIntent::EqEditor);
  const QWidget* source = view.OutputStrip(0).editors.at(ScreenIntent::SourceEditor);
  const int routingTop = view.Routing()->y();
  // Anchors are in the routing widget's own coordinates, hence the subtraction of its top. For
  // example, a button at y 200 with height 20, and routing at y 150, give 200 + 10 − 150 = 60.
  QCOMPARE(view.Routing()->InputAnchor(1).y(), eq->y() + eq->height() / 2 - routingTop);
  QCOMPARE(view.Routing()->OutputAnchor(0).y(), source->y() + source->height() / 2 - routingTop);
}

void ScreenTest::linkAndProgressFromState() {
  CVQ4_8View view;
  ScreenState state = ScreenState::Defaults();
  state.inputs[2].linkGroup = 0;
  // Output 5 in group 4 shows "Link 5", the same entry as output 4, whose default group is its own
  // index 4.
  state.outputs[5].linkGroup = 4;
  // CD mode 1 shows "Digital", while AB keeps the default 0 and shows "Analog".
  state.inputModeCD = 1;
  state.linked = true;
  state.progressUpper = 43;
  state.progressPosition = 12;
  view.Refresh(state);
  QCOMPARE(view.InputStrip(2).linkChooser->currentText(), QStringLiteral("Link A"));
  QCOMPARE(view.OutputStrip(5).linkChooser->currentText(), QStringLiteral("Link 5"));
  QCOMPARE(view.OutputStrip(4).linkChooser->currentText(), QStringLiteral("Link 5"));
  QCOMPARE(view.ModeChooserAB()->currentText(), QStringLiteral("Analog"));
  QCOMPARE(view.ModeChooserCD()->currentText(), QStringLiteral("Digital"));
  QCOMPARE(view.ConnectionButton()->text(), QStringLiteral("UnConnect"));
  QVERIFY(view.ConnectionButton()->Pressed());
  QCOMPARE(view.ProgressBar()->GetUpper(), 43);
  QCOMPARE(view.ProgressBar()->GetPos(), 12);

  state.linked = false;
  state.progressPosition = 0;
  view.Refresh(state);
  QCOMPARE(view.ConnectionButton()->text(), QStringLiteral("Connection"));
  QVERIFY(!view.ConnectionButton()->Pressed());
  QCOMPARE(view.ProgressBar()->GetPos(), 0);
}

void ScreenTest::refreshEmitsNoIntents() {
  CVQ4_8View view;
  // Every intent is enabled first, so the choosers are live and any emission caused by setting
  // their index during Refresh would be caught.
  for (int k = 0; k < kScreenIntentCount; ++k) {
    view.SetAvailable(static_cast<ScreenIntent>(k), true);
  }
  QSignalSpy links(&view, &CVQ4_8View::linkGroupRequested);
  QSignalSpy modes(&view, &CVQ4_8View::inputModeRequested);
  ScreenState state = ScreenState::Defaults();
  state.outputs[1].linkGroup = 0;
  state.inputModeAB = 1;
  // Changing the configuration rebuilds the chooser entries. Neither refresh may send a link or
  // mode request back out.
  state.configuration = 0x26;
  view.Refresh(state);
  state.configuration = 0x48;
  view.Refresh(state);
  QCOMPARE(links.count(), 0);
  QCOMPARE(modes.count(), 0);
}

void ScreenTest::refreshRepaintsOnlyWhatChanged() {
  CVQ4_8View view;
  view.show();
  // The view must be exposed before paint events are delivered at all.
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  ScreenState state = ScreenState::Defaults();
  view.Refresh(state);
  // Pending paints from the first refresh are flushed before the counters are installed, so they
  // do not count.
  QCoreApplication::processEvents();
  PaintCounter quietLamp;
  PaintCounter changedLamp;
  PaintCounter muteButton;
  PaintCounter routing;
  view.InputStrip(0).lamp->installEventFilter(&quietLamp);
  view.OutputStrip(3).lamp->installEventFilter(&changedLamp);
  view.OutputStrip(3).mute->installEventFilter(&muteButton);
  view.Routing()->installEventFilter(&routing);

  // The meter poll refreshes the screen every few ticks with mostly the same state.
  view.Refresh(state);
  // Repeating an identical state must repaint none of the watched widgets.
  QCoreApplication::processEvents();
  QCOMPARE(quietLamp.paints + changedLamp.paints + muteButton.paints + routing.paints, 0);

  // Changing only output 3's level repaints its lamp, but neither its mute button nor the routing.
  state.outputs[3].level = 5;
  view.Refresh(state);
  QCoreApplication::processEvents();
  QVERIFY(changedLamp.paints > 0);
  QCOMPARE(muteButton.paints, 0);
  QCOMPARE(routing.paints, 0);
}

void ScreenTest::intentsLeaveAsSignals() {
  CVQ4_8View view;
  // Intents start disabled, and a disabled control emits nothing (see
  // unavailableIntentsAreDisabledWithTooltip), so all are enabled here.
  for (int k = 0; k < kScreenIntentCount; ++k) {
    view.SetAvailable(static_cast<ScreenIntent>(k), true);
  }
  QSignalSpy mutes(&view, &CVQ4_8View::muteRequested);
  QSignalSpy polarities(&view, &CVQ4_8View::polarityRequested);
  QSignalSpy selects(&view, &CVQ4_8View::channelSelectRequested);
  QSignalSpy editors(&view, &CVQ4_8View::editorRequested);
  QSignalSpy dialogs(&view, &CVQ4_8View::dialogRequested);
  QSignalSpy connects(&view, &CVQ4_8View::connectionRequested);
  QSignalSpy links(&view, &CVQ4_8View::linkGroupRequested);
  QSignalSpy modes(&view, &CVQ4_8View::inputModeRequested);

  view.OutputStrip(3).mute->click();
  QCOMPARE(mutes.count(), 1);
  // Mute signals carry the side first, then the channel index.
  QCOMPARE(mutes[0][0].value<Side>(), Side::Output);
  QCOMPARE(mutes[0][1].toInt(), 3);

  view.InputStrip(2).polarity->click();
  QCOMPARE(polarities[0][0].value<Side>(), Side::Input);
  QCOMPARE(polarities[0][1].toInt(), 2);

  view.OutputStrip(7).select->click();
  QCOMPARE(selects[0][1].toInt(), 7);

  // Editor signals carry side, index and the editor's intent. The first click comes from input 0
  // and the second from output 5.
  view.InputStrip(0).editors.at(ScreenIntent::NoiseGateEditor)->click();
  view.OutputStrip(5).editors.at(ScreenIntent::LimitEditor)->click();
  QCOMPARE(editors.count(), 2);
  QCOMPARE(editors[0][2].value<ScreenIntent>(), ScreenIntent::NoiseGateEditor);
  QCOMPARE(editors[1][0].value<Side>(), Side::Output);
  QCOMPARE(editors[1][1].toInt(), 5);
  QCOMPARE(editors[1][2].value<ScreenIntent>(), ScreenIntent::LimitEditor);

  view.DialogButton(ScreenIntent::Copy)->click();
  QCOMPARE(dialogs[0][0].value<ScreenIntent>(), ScreenIntent::Copy);
  view.ConnectionButton()->click();
  QCOMPARE(connects.count(), 1);

  // A user change of output 2's chooser to index 0 emits (side, channel 2, group 0).
  view.OutputStrip(2).linkChooser->setCurrentIndex(0);
  QCOMPARE(links.count(), 1);
  QCOMPARE(links[0][0].value<Side>(), Side::Output);
  QCOMPARE(links[0][1].toInt(), 2);
  QCOMPARE(links[0][2].toInt(), 0);

  view.ModeChooserCD()->setCurrentIndex(1);
  QCOMPARE(modes.count(), 1);
  // Both arguments of the mode request are 1 for index 1 of the CD chooser.
  QCOMPARE(modes[0][0].toInt(), 1);
  QCOMPARE(modes[0][1].toInt(), 1);
}

void ScreenTest::unavailableIntentsAreDisabledWithTooltip() {
  CVQ4_8View view;
  // Only Mute is available, so every other control starts disabled.
  view.SetAvailable(ScreenIntent::Mute, true);
  QSignalSpy editors(&view, &CVQ4_8View::editorRequested);
  QAbstractButton* eq = view.OutputStrip(0).editors.at(ScreenIntent::EqEditor);
  QVERIFY(!eq->isEnabled());
  // A disabled control carries the view's kNotAvailable tooltip, and clicking it emits nothing.
  QCOMPARE(eq->toolTip(), QString::fromLatin1(CVQ4_8View::kNotAvailable));
  eq->click();
  QCOMPARE(editors.count(), 0);
  QVERIFY(view.OutputStrip(0).mute->isEnabled());
  QVERIFY(view.OutputStrip(0).mute->toolTip().isEmpty());
  QVERIFY(!view.InputStrip(0).linkChooser->isEnabled());
  QVERIFY(!view.DialogButton(ScreenIntent::DataView)->isEnabled());
  // Availability can be granted and withdrawn later, and the tooltip clears once a control is
  // enabled.
  view.SetAvailable(ScreenIntent::EqEditor, true);
  QVERIFY(eq->isEnabled());
  QVERIFY(eq->toolTip().isEmpty());
  view.SetAvailable(ScreenIntent::Mute, false);
  QVERIFY(!view.OutputStrip(0).mute->isEnabled());
}

void ScreenTest::deviceMenuAsksForConfigurations() {
  CVQ4_8View view;
  QSignalSpy configurations(&view, &CVQ4_8View::configurationRequested);
  const QList<QAction*> actions = view.DeviceMenu()->actions();
  // Three actions, triggered in order, must request configurations 0x24, 0x26 and 0x48 in that
  // order.
  QCOMPARE(actions.size(), 3);
  QCOMPARE(actions[0]->text(), QStringLiteral("DSP1"));
  QCOMPARE(actions[2]->text(), QStringLiteral("DSP3"));
  for (QAction* action : actions) {
    action->trigger();
  }
  QCOMPARE(configurations.count(), 3);
  QCOMPARE(configurations[0][0].toInt(), 0x24);
  QCOMPARE(configurations[1][0].toInt(), 0x26);
  QCOMPARE(configurations[2][0].toInt(), 0x48);
}

void ScreenTest::generatorToneLocksInputButtons() {
  CVQ4_8View view;
  for (int k = 0; k < kScreenIntentCount; ++k) {
    view.SetAvailable(static_cast<ScreenIntent>(k), true);
  }
  ScreenState state = ScreenState::Defaults();
  // With the generator tone on, input select, mute, polarity, gain, delay and EQ lock. The noise
  // gate editor, the link chooser and every output control stay usable.
  state.generatorTone = true;
  view.Refresh(state);
  for (int i = 0; i < 4; ++i) {
    const CVQ4_8View::Strip& strip = view.InputStrip(i);
    QVERIFY(!strip.select->isEnabled());
    QVERIFY(!strip.mute->isEnabled());
    QVERIFY(!strip.polarity->isEnabled());
    QVERIFY(!strip.editors.at(ScreenIntent::GainEditor)->isEnabled());
    QVERIFY(!strip.editors.at(ScreenIntent::DelayEditor)->isEnabled());
    QVERIFY(!strip.editors.at(ScreenIntent::EqEditor)->isEnabled());
    QVERIFY(strip.editors.at(ScreenIntent::NoiseGateEditor)->isEnabled());
    QVERIFY(strip.linkChooser->isEnabled());
  }
  QVERIFY(view.OutputStrip(0).mute->isEnabled());
  QVERIFY(view.OutputStrip(0).select->isEnabled());
  state.generatorTone = false;
  // Turning the tone off enables the locked input controls again.
  view.Refresh(state);
  QVERIFY(view.InputStrip(2).mute->isEnabled());
  QVERIFY(view.InputStrip(2).editors.at(ScreenIntent::EqEditor)->isEnabled());
}

// Each row gives a model, its strip counts, and the texts of its shown dialog buttons from top to
// bottom, compared exactly as written.
void ScreenTest::familyLayouts_data() {
  QTest::addColumn<int>("model");
  QTest::addColumn<int>("inputs");
  QTest::addColumn<int>("outputs");
  QTest::addColumn<QStringList>("shownButtons");
  QTest::newRow("2x4") << int(ScreenModel::k2x4) << 2 << 4
                       << QStringList{"Program", "Ch_Setup", "Copy", "All Program", "Device"};
  QTest::newRow("2x6") << int(ScreenModel::k2x6) << 2 << 6
                       << QStringList{"Program",      "Ch_Setup", "Copy",   "All Program",
                                      "Data Display", "PassWord", "Device", "Signal Gen"};
  QTest::newRow("3x6") << int(ScreenModel::k3x6) << 3 << 6
                       << QStringList{"Program", "Ch_Setup", "Copy", "All Program", "Device"};
  QTest::newRow("4x8") << int(ScreenModel::k4x8) << 4 << 8
                       << QStringList{"Data View", "Program", "Ch Setup",
                                      "Copy",      "System",  "Device"};
}

void ScreenTest::familyLayouts() {
  QFETCH(int, model);
  QFETCH(int, inputs);
  QFETCH(int, outputs);
  QFETCH(QStringList, shownButtons);
  // Only the 4x8 layout has a noise gate editor per input, link choosers, a progress bar, the AB
  // mode chooser, a device menu and a link box.
  const bool fourByEight = static_cast<ScreenModel>(model) == ScreenModel::k4x8;
  ModelScreen view(ScreenLayoutFor(static_cast<ScreenModel>(model)));
  QCOMPARE(view.InputStripCount(), inputs);
  QCOMPARE(view.OutputStripCount(), outputs);
  for (int i = 0; i < inputs; ++i) {
    QVERIFY(StripShown(view, view.InputStrip(i)));
    // std::map::count is 0 or 1, and size_t{fourByEight} turns the flag into the same 0 or 1.
    QCOMPARE(view.InputStrip(i).editors.count(ScreenIntent::NoiseGateEditor), size_t{fourByEight});
    QCOMPARE(view.InputStrip(i).linkChooser != nullptr, fourByEight);
  }
  for (int o = 0; o < outputs; ++o) {
    QVERIFY(StripShown(view, view.OutputStrip(o)));
  }
  QCOMPARE(view.Routing()->InputCount(), inputs);
  QCOMPARE(view.Routing()->OutputCount(), outputs);
  QCOMPARE(view.ProgressBar() != nullptr, fourByEight);
  QCOMPARE(view.ModeChooserAB() != nullptr, fourByEight);
  QCOMPARE(view.DeviceMenu() != nullptr, fourByEight);
  QCOMPARE(view.LinkBox() != nullptr, fourByEight);

  // The shown dialog buttons in column order; the others exist but never show.
  std::vector<const QAbstractButton*> column;
  // Every layout row has a button, shown or not, and its visibility must match the row's shown
  // flag.
  for (const DialogButtonRow& row : view.Layout().dialogButtons) {
    const XPStyleButton* button = view.DialogButton(row.intent);
    QVERIFY(button != nullptr);
    QCOMPARE(button->isVisibleTo(&view), row.shown);
    if (row.shown) {
      column.push_back(button);
    }
  }
  // Sorting the shown buttons by y gives their top-to-bottom column order for the text comparison.
  std::sort(column.begin(), column.end(),
            [](const QAbstractButton* a, const QAbstractButton* b) { return a->y() < b->y(); });
  QStringList texts;
  for (const QAbstractButton* button : column) {
    texts << button->text();
  }
  QCOMPARE(texts, shownButtons);

  // Every shown control lies on the screen and clear of every other one.
  QList<QWidget*> shown;
  // Only direct children of the view are checked. Widgets nested inside them are not.
  for (QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isVisibleTo(&view)) {
      shown << child;
    }
  }
  // A layout must show more than eight controls per input, for example more than 32 for 4x8.
  QVERIFY(shown.size() > 8 * inputs);
  for (qsizetype a = 0; a < shown.size(); ++a) {
    QVERIFY2(view.rect().contains(shown[a]->geometry()), qPrintable(shown[a]->objectName()));
    // Each pair of shown controls is checked once, so no two may overlap.
    for (qsizetype b = a + 1; b < shown.size(); ++b) {
      QVERIFY2(!shown[a]->geometry().intersects(shown[b]->geometry()),
               qPrintable(QStringLiteral("%1 / %2")
                              .arg(shown[a]->metaObject()->className())
                              .arg(shown[b]->metaObject()->className())));
    }
  }
  // Each input row sits level with the outputs it is drawn beside.
  const int share = outputs / inputs;
  // share is the number of outputs per input, using integer division. For 2x6, share is 3, so
  // input 1's middle must lie below the top of output 3's mute button and above the bottom of
  // output 5's.
  for (int i = 0; i < inputs; ++i) {
    const int inputMiddle = view.InputStrip(i).mute->geometry().center().y();
    QVERIFY(inputMiddle > view.OutputStrip(i * share).mute->y());
    QVERIFY(inputMiddle < view.OutputStrip((i + 1) * share - 1).mute->geometry().bottom());
  }
}

void ScreenTest::smallFamilyDialogButtonsAskForTheirDialogs() {
  // On this smaller screen, the Device button asks for a dialog instead of a configuration, and
  // there is no Configuration button at all.
  CVQ2_6View view;
  for (int k = 0; k < kScreenIntentCount; ++k) {
    view.SetAvailable(static_cast<ScreenIntent>(k), true);
  }
  QSignalSpy dialogs(&view, &ModelScreen::dialogRequested);
  QSignalSpy configurations(&view, &ModelScreen::configurationRequested);
  for (ScreenIntent intent : {ScreenIntent::Device, ScreenIntent::Password, ScreenIntent::SignalGen,
                              ScreenIntent::DataView}) {
    // A real mouse click, so each button must be both enabled and able to receive input.
    QTest::mouseClick(view.DialogButton(intent), Qt::LeftButton);
  }
  QCOMPARE(dialogs.count(), 4);
  QCOMPARE(dialogs[0][0].value<ScreenIntent>(), ScreenIntent::Device);
  QCOMPARE(dialogs[1][0].value<ScreenIntent>(), ScreenIntent::Password);
  QCOMPARE(dialogs[2][0].value<ScreenIntent>(), ScreenIntent::SignalGen);
  QCOMPARE(dialogs[3][0].value<ScreenIntent>(), ScreenIntent::DataView);
  QCOMPARE(configurations.count(), 0);
  QVERIFY(view.DialogButton(ScreenIntent::Configuration) == nullptr);
}

void ScreenTest::mismatchSaysUnConnected() {
  CVQ2_4View view;
  ScreenState state = ScreenState::Defaults();
  // A device mismatch shows "UnConnected" with the button released.
  state.deviceMismatch = true;
  view.Refresh(state);
  QCOMPARE(view.ConnectionButton()->text(), QStringLiteral("UnConnected"));
  QVERIFY(!view.ConnectionButton()->Pressed());
  state.linked = true;  // a new link
  state.deviceMismatch = false;
  view.Refresh(state);
  QCOMPARE(view.ConnectionButton()->text(), QStringLiteral("UnConnect"));
}

QTEST_MAIN(ScreenTest)
#include "ScreenTest.moc"
