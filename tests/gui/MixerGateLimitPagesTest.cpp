// The mixer, noise gate and limiter pages of the channel windows over a real session's records.
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

#include "ChannelPagesWorld.h"
#include "controls/Fader.h"
#include "controls/NumSpin.h"
#include "editors/LimitPage.h"
#include "editors/MixerPage.h"
#include "editors/NoiseGatePage.h"

using namespace korvex;
using namespace korvex::test;

using Clicks = QList<QPair<int, bool>>;  // input box, ticked after the click
// Registered so that the Clicks column can be added with addColumn and read back with QFETCH;
// QtTest passes row values through QVariant.
Q_DECLARE_METATYPE(Clicks)

class MixerGateLimitPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each _data slot fills the rows for the slot of the same name, and QtTest runs that slot once
  // per row.
  void mixerBoxes_data();
  void mixerBoxes();
  void mixerClickLeavesLinkedOutputsAlone();
  void gateShowsAndClampsThresholds_data();
  void gateShowsAndClampsThresholds();
  void gateFaderEndAndLinkedInputs();
  void limitThresholdScales_data();
  void limitThresholdScales();
  void limitReleaseFollowsTheAttack();
  void limitReleaseStepsFromTheLoadedCode();
  void limitModeEnablesTheCompressorControlsOfLinkedOutputs();
  void limitAutomaticAttackFollowsTheHighPass();
  void limitLinkListGivesListedOutputsTheValue();
};

// --- Mixer -----------------------------------------------------------------------------------

void MixerGateLimitPagesTest::mixerBoxes_data() {
  // configuration 0 keeps the world's own; mask is output 0's source bits before the clicks,
  // expected is the bits after them, and shownInputs is how many input boxes must be visible.
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("configuration");
  QTest::addColumn<int>("mask");
  QTest::addColumn<Clicks>("clicks");
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("shownInputs");
  // Bit 0 is input A. On the 2x4 screen, clicking A when it is the only input leaves it ticked, so
  // 0x1 stays 0x1.
  QTest::newRow("24 keeps the last input")
      << ScreenModel::k2x4 << 0 << 0x1 << Clicks{{0, true}} << 0x1 << 2;
  // Ticking B first gives 0x3, and then unticking A is allowed because B remains, which leaves
  // 0x2.
  QTest::newRow("24 moves to input B")
      << ScreenModel::k2x4 << 0 << 0x1 << Clicks{{1, true}, {0, false}} << 0x2 << 2;
  // The same rule on the 3x6 screen, with input C (0x4) as the only input.
  QTest::newRow("36 keeps the last input")
      << ScreenModel::k3x6 << 0 << 0x4 << Clicks{{2, true}} << 0x4 << 3;
  // The 2x6 and 4x8 screens let the last input go, which leaves a mask of 0.
  QTest::newRow("26 may clear every input")
      << ScreenModel::k2x6 << 0 << 0x1 << Clicks{{0, false}} << 0x0 << 2;
  QTest::newRow("48 may clear every input")
      << ScreenModel::k4x8 << 0x48 << 0x1 << Clicks{{0, false}} << 0x0 << 4;
  // Only the clicked bit changes: input C, hidden in the 2x4 configuration, stays.
  QTest::newRow("48 as 2x4 keeps hidden bits")
      << ScreenModel::k4x8 << 0x24 << 0x5 << Clicks{{1, true}} << 0x7 << 2;
}

// Seeds output 0's source, clicks the boxes in row order, checks each box right after its click,
// and then checks the record, its levels mark and which boxes are visible.
void MixerGateLimitPagesTest::mixerBoxes() {
  QFETCH(ScreenModel, model);
  QFETCH(int, configuration);
  QFETCH(int, mask);
  QFETCH(Clicks, clicks);
  QFETCH(int, expected);
  QFETCH(int, shownInputs);
  World world(model);
  // Only the 4x8 rows set a configuration. They switch it before the record is seeded and before
  // the page is opened.
  if (configuration != 0) {
    world.session.SetConfiguration(configuration);
  }
  CAudio_OutData& record = world.session.Data().GetOutput(0);
  record.SetSource(static_cast<std::uint8_t>(mask));
  // Clears the mark left by SetSource so that the levels mark checked below comes only from the
  // clicks.
  world.session.Data().ClearAllMarks();
  auto* page = world.Open<MixerPage>(Side::Output, 0, ScreenIntent::SourceEditor);
  QVERIFY(page != nullptr);
  for (auto [input, ticked] : clicks) {
    QTest::mouseClick(page->BoxOf(0, input), Qt::LeftButton);
    QCOMPARE(page->BoxOf(0, input)->isChecked(), ticked);
  }
  QCOMPARE(int(record.GetSource()), expected);
  // The mark is set exactly when the clicks changed the value. In "24 keeps the last input", 0x1
  // ends as 0x1, so no mark is expected.
  QCOMPARE(record.GetLevelsChanged() != 0, expected != mask);
  for (int j = 0; j < shownInputs; ++j) {
    QVERIFY(page->BoxOf(0, j)->isVisible());
  }
  // Checked on the 4x8 rows, whose page has boxes up to index 3. Under configuration 0x24, boxes 2
  // and 3 must be hidden.
  if (model == ScreenModel::k4x8) {
    for (int j = shownInputs; j < 4; ++j) {
      QVERIFY(!page->BoxOf(0, j)->isVisible());  // absent in this configuration
    }
  }
}

// Routing does not follow a link group: output 1's source and its box stay as they were.
void MixerGateLimitPagesTest::mixerClickLeavesLinkedOutputsAlone() {
  World world(ScreenModel::k4x8);
  world.session.SelectLinkGroup(true, 1, 0);  // outputs 1 and 2 linked
  auto& data = world.session.Data();
  auto* page = world.Open<MixerPage>(Side::Output, 0, ScreenIntent::SourceEditor);
  // Read before the click, so that the comparison shows output 1 untouched rather than equal to
  // some default.
  const int other = data.GetOutput(1).GetSource();
  QTest::mouseClick(page->BoxOf(0, 3), Qt::LeftButton);
  // 0x9 is output 0's starting bit 0x1 with input D's bit 0x8 added by the click.
  QCOMPARE(int(data.GetOutput(0).GetSource()), 0x9);
  QCOMPARE(int(data.GetOutput(1).GetSource()), other);
  QVERIFY(!page->BoxOf(1, 3)->isChecked());
}

// --- Noise gate ------------------------------------------------------------------------------

void MixerGateLimitPagesTest::gateShowsAndClampsThresholds_data() {
  // code is the threshold the record must hold afterwards. The rows fit one dB per code from -120
  // at code 0, so 120 shows 0.0 and 130 shows 10.0.
  QTest::addColumn<QString>("typed");  // empty: only show `code`
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("shown");
  QTest::newRow("lowest") << QString() << 0 << "-120.0";
  QTest::newRow("0 dBu") << QString() << 120 << "0.0";
  QTest::newRow("highest") << QString() << 130 << "10.0";
  // Typed values outside the range are clamped to the end codes: -200 gives 0 and 50 gives 130.
  QTest::newRow("below the range") << "-200" << 0 << "-120.0";
  QTest::newRow("above the range") << "50" << 130 << "10.0";
  // -3.5 dBu is code 116.5. It is cut to 116, which shows as -4.0.
  QTest::newRow("fraction cut to the step below") << "-3.5" << 116 << "-4.0";
}

// Show rows seed the record before the page opens. Clamp rows type into the open page instead.
// Either way, the record, the field and the fader must agree.
void MixerGateLimitPagesTest::gateShowsAndClampsThresholds() {
  QFETCH(QString, typed);
  QFETCH(int, code);
  QFETCH(QString, shown);
  World world(ScreenModel::k4x8);
  CAudio_InData& record = world.session.Data().GetInput(1);
  if (typed.isEmpty()) {
    record.SetGateThreshold(static_cast<std::uint8_t>(code));
  }
  auto* page = world.Open<NoiseGatePage>(Side::Input, 1, ScreenIntent::NoiseGateEditor);
  QVERIFY(page != nullptr);
  if (!typed.isEmpty()) {
    Type(page->FieldOf(1), typed);
  }
  // For clamp rows this proves that the clamped code, not the typed number, reached the record.
  QCOMPARE(int(record.GetGateThreshold()), code);
  QCOMPARE(page->FieldOf(1)->text(), shown);
  QCOMPARE(page->FaderOf(1)->Code(), code);
}

// Pressing Down at the bottom end writes nothing and sets no gate mark. PageUp moves 13 codes, and
// the result is copied to the linked input.
void MixerGateLimitPagesTest::gateFaderEndAndLinkedInputs() {
  World world(ScreenModel::k4x8);
  auto& data = world.session.Data();
  world.session.SelectLinkGroup(false, 2, 0);  // inputs A and C linked
  data.GetInput(0).SetGateThreshold(0);
  // Clears the marks from the setup so that GetGateChanged counts only the key presses.
  data.ClearAllMarks();
  auto* page = world.Open<NoiseGatePage>(Side::Input, 0, ScreenIntent::NoiseGateEditor);
  QTest::keyClick(page->FaderOf(0), Qt::Key_Down);  // at -120 dBu already
  QCOMPARE(int(data.GetInput(0).GetGateThreshold()), 0);
  QCOMPARE(data.GetInput(0).GetGateChanged(), 0);

  // Moving from code 0 to 13 is -107 dBu, which is what linked input C must show too.
  QTest::keyClick(page->FaderOf(0), Qt::Key_PageUp);  // 13 steps
  QCOMPARE(int(data.GetInput(0).GetGateThreshold()), 13);
  QCOMPARE(data.GetInput(0).GetGateChanged(), 1);
  QCOMPARE(int(data.GetInput(2).GetGateThreshold()), 13);
  QCOMPARE(page->FaderOf(2)->Code(), 13);
  QCOMPARE(page->FieldOf(2)->text(), QStringLiteral("-107.0"));
  // Input B is outside the group and keeps code 120.
  QCOMPARE(page->FaderOf(1)->Code(), 120);  // not linked: the default 0 dBu
}

// --- Limiter ---------------------------------------------------------------------------------

void MixerGateLimitPagesTest::limitThresholdScales_data() {
  // The same code is shown on a different dB scale for each family.
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("shown");
  // The 2x4 rows fit code/10 - 25 (500 gives 25.0, 250 gives 0.0), while the 4x8 rows fit code/10
  // - 30 (500 gives 20.0, 250 gives -5.0).
  QTest::newRow("24 top") << ScreenModel::k2x4 << 500 << "25.0";
  QTest::newRow("24 middle") << ScreenModel::k2x4 << 250 << "0.0";
  QTest::newRow("36 bottom") << ScreenModel::k3x6 << 0 << "-25.0";
  QTest::newRow("48 top") << ScreenModel::k4x8 << 500 << "20.0";
  QTest::newRow("48 middle") << ScreenModel::k4x8 << 250 << "-5.0";
}

void MixerGateLimitPagesTest::limitThresholdScales() {
  QFETCH(ScreenModel, model);
  QFETCH(int, code);
  QFETCH(QString, shown);
  World world(model);
  // Set before the page opens, so the text comes from the page's first read of the record.
  world.session.Data().GetOutput(0).SetThreshold(code);
  auto* page = world.Open<LimitPage>(Side::Output, 0, ScreenIntent::LimitEditor);
  QVERIFY(page != nullptr);
  QCOMPARE(page->FieldOf(0, LimitPage::kThreshold)->text(), shown);
}

// The release is shown as a multiple of the attack, with the milliseconds being that multiple
// times the attack time. With attack code 6 (0.9 ms) and release code 0, it shows 2X (1.8ms).
void MixerGateLimitPagesTest::limitReleaseFollowsTheAttack() {
  World world(ScreenModel::k2x4);
  CAudio_OutData& record = world.session.Data().GetOutput(1);
  record.SetAttack(6);  // 0.9 ms
  record.SetRelease(0);
  auto* page = world.Open<LimitPage>(Side::Output, 1, ScreenIntent::LimitEditor);
  NumEdit* attack = page->FieldOf(1, LimitPage::kAttack);
  NumEdit* release = page->FieldOf(1, LimitPage::kRelease);
  QCOMPARE(attack->text(), QStringLiteral("0.9"));
  QCOMPARE(release->text(), QStringLiteral("2X (1.8ms)"));
  QVERIFY(release->isReadOnly());

  // The stepped code is polled with QTRY_COMPARE, while typed values below are compared right
  // away.
  page->SpinOf(1, LimitPage::kAttack)->Step(+1);
  QTRY_COMPARE(int(record.GetAttack()), 7);
  QCOMPARE(attack->text(), QStringLiteral("1"));
  QCOMPARE(release->text(), QStringLiteral("2X (2ms)"));

  // Attack codes are not milliseconds: 6 is 0.9, 7 is 1, 16 is 10 and 56 is 50.
  Type(attack, QStringLiteral("10"));
  QCOMPARE(int(record.GetAttack()), 16);
  QCOMPARE(release->text(), QStringLiteral("2X (20ms)"));
  // Stepping the read-only release field's spin is the way its code changes. Code 1 gives 4X, so
  // with a 10 ms attack it shows 40ms.
  page->SpinOf(1, LimitPage::kRelease)->Step(+1);
  QTRY_COMPARE(int(record.GetRelease()), 1);
  QCOMPARE(release->text(), QStringLiteral("4X (40ms)"));
  // A new attack rescales the shown release (4 × 20 = 80ms) without touching the release code.
  Type(attack, QStringLiteral("20"));
  QCOMPARE(release->text(), QStringLiteral("4X (80ms)"));
  QCOMPARE(int(record.GetRelease()), 1);
}

// The step starts from the loaded code 5 (32X, 32 × 50 ms = 1600ms) and goes down to 4, which is
// 16X (800ms).
void MixerGateLimitPagesTest::limitReleaseStepsFromTheLoadedCode() {
  World world(ScreenModel::k4x8);
  CAudio_OutData& record = world.session.Data().GetOutput(0);
  record.SetAttack(56);  // 50 ms
  record.SetRelease(5);
  auto* page = world.Open<LimitPage>(Side::Output, 0, ScreenIntent::LimitEditor);
  QCOMPARE(page->FieldOf(0, LimitPage::kRelease)->text(), QStringLiteral("32X (1600ms)"));
  page->SpinOf(0, LimitPage::kRelease)->Step(-1);
  QTRY_COMPARE(int(record.GetRelease()), 4);
  QCOMPARE(page->FieldOf(0, LimitPage::kRelease)->text(), QStringLiteral("16X (800ms)"));
}

// Output 4 (index 3) is linked to output 1, which is in compressor mode. Index 3's ratio list is
// checked before the mode changes.
void MixerGateLimitPagesTest::limitModeEnablesTheCompressorControlsOfLinkedOutputs() {
  World world(ScreenModel::k4x8);
  auto& data = world.session.Data();
  data.GetOutput(0).SetCompressor(1);
  world.session.SelectLinkGroup(true, 3, 0);  // output 4 joins output 1
  auto* page = world.Open<LimitPage>(Side::Output, 0, ScreenIntent::LimitEditor);
  QVERIFY(page->RatioList(3)->isEnabled());
  QCOMPARE(page->ModeList(0)->currentText(), QStringLiteral("compressor"));

  // Moving up one entry selects "limit". Both linked outputs get code 0 and lose their ratio and
  // clip-limit controls.
  QTest::keyClick(page->ModeList(0), Qt::Key_Up);  // "limit"
  QCOMPARE(data.GetOutput(0).GetCompressor(), 0);
  QCOMPARE(data.GetOutput(3).GetCompressor(), 0);
  for (int o : {0, 3}) {
    QVERIFY(!page->RatioList(o)->isEnabled());
    QVERIFY(!page->FieldOf(o, LimitPage::kClipLimit)->isEnabled());
    QVERIFY(!page->SpinOf(o, LimitPage::kClipLimit)->isEnabled());
    QCOMPARE(page->ModeList(o)->currentText(), QStringLiteral("limit"));
  }
  // Output 2 is outside the group, so its ratio list follows only its own compressor value.
  QVERIFY(page->RatioList(1)->isEnabled() == (data.GetOutput(1).GetCompressor() != 0));

  // A change made on the linked output spreads back to output 1 as well.
  QTest::keyClick(page->ModeList(3), Qt::Key_Down);  // "compressor" from the linked output
  for (int o : {0, 3}) {
    QVERIFY(page->RatioList(o)->isEnabled());
    QVERIFY(page->FieldOf(o, LimitPage::kClipLimit)->isEnabled());
  }
}

void MixerGateLimitPagesTest::limitAutomaticAttackFollowsTheHighPass() {
  World world(ScreenModel::k4x8);
  auto& data = world.session.Data();
  CAudio_OutData& record = data.GetOutput(2);
  record.GetHighPass().SetFrequency(80);
  record.SetAttack(56);
  record.SetRelease(0);
  // Clears the setup marks so that GetLimiterChanged reflects only the list keys.
  data.ClearAllMarks();
  auto* page = world.Open<LimitPage>(Side::Output, 2, ScreenIntent::LimitEditor);
  QCOMPARE(page->TimeList(2)->currentText(), QStringLiteral("manual"));

  // Up on the entry that is already selected changes nothing and sets no limiter mark.
  QTest::keyClick(page->TimeList(2), Qt::Key_Up);  // already "manual": nothing
  QCOMPARE(record.GetLimiterChanged(), 0);

  // In "auto", the shown times come from the high-pass frequency: 80 Hz shows an 8 ms attack and
  // 16X (128ms).
  QTest::keyClick(page->TimeList(2), Qt::Key_Down);  // "auto"
  QCOMPARE(record.GetAutoTime(), 1);
  QCOMPARE(page->FieldOf(2, LimitPage::kAttack)->text(), QStringLiteral("8"));
  QCOMPARE(page->FieldOf(2, LimitPage::kRelease)->text(), QStringLiteral("16X (128ms)"));
  QVERIFY(!page->FieldOf(2, LimitPage::kAttack)->isEnabled());
  QCOMPARE(int(record.GetAttack()), 56);  // the manual values stay in the record
  QCOMPARE(int(record.GetRelease()), 0);

  record.GetHighPass().SetFrequency(1200);
  // The record was edited directly, so the windows are told that output 2's high-pass changed. At
  // 1200 Hz the automatic attack becomes 0.5.
  world.windows.HighPassChanged(2);
  QCOMPARE(page->FieldOf(2, LimitPage::kAttack)->text(), QStringLiteral("0.5"));
  QCOMPARE(page->FieldOf(2, LimitPage::kRelease)->text(), QStringLiteral("16X (8.0ms)"));

  // Back in "manual", the stored codes show again: attack 56 is 50, and release 0 is 2X (2 × 50 =
  // 100ms).
  QTest::keyClick(page->TimeList(2), Qt::Key_Up);  // back to "manual"
  QCOMPARE(page->FieldOf(2, LimitPage::kAttack)->text(), QStringLiteral("50"));
  QCOMPARE(page->FieldOf(2, LimitPage::kRelease)->text(), QStringLiteral("2X (100ms)"));
  QVERIFY(page->FieldOf(2, LimitPage::kAttack)->isEnabled());
}

void MixerGateLimitPagesTest::limitLinkListGivesListedOutputsTheValue() {
  World world(ScreenModel::k2x6);
  // Outputs 0 and 4 go on the editable link list, and output 1 stays off it.
  world.windows.EditableLinks().SetLinked(true, 0, true);
  world.windows.EditableLinks().SetLinked(true, 4, true);
  auto& data = world.session.Data();
  auto* page = world.Open<LimitPage>(Side::Output, 0, ScreenIntent::LimitEditor);
  Type(page->FieldOf(0, LimitPage::kThreshold), QStringLiteral("-10"));
  // On the 2x6 screen, -10 dB is code 150 (150/10 - 25), and 5 dB below is code 300.
  QCOMPARE(data.GetOutput(0).GetThreshold(), 150);
  QCOMPARE(data.GetOutput(4).GetThreshold(), 150);
  QCOMPARE(page->FieldOf(4, LimitPage::kThreshold)->text(), QStringLiteral("-10.0"));
  QVERIFY(data.GetOutput(1).GetThreshold() != 150);
  // An unlisted output changes alone.
  Type(page->FieldOf(1, LimitPage::kThreshold), QStringLiteral("5"));
  QCOMPARE(data.GetOutput(1).GetThreshold(), 300);
  QCOMPARE(data.GetOutput(0).GetThreshold(), 150);
}

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because this
// Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(MixerGateLimitPagesTest)
#include "MixerGateLimitPagesTest.moc"
