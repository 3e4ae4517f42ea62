// The block pages of the channel windows, built from their rows over a real session's data set:
// faders, typed entries, distances and temperature, linked columns.
#include <QtTest>

#include "ChannelPagesWorld.h"
#include "controls/Fader.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "editors/ChannelWindows.h"
#include "editors/DelayPage.h"
#include "editors/GainPage.h"
#include "session/DeviceSession.h"

using namespace korvex;

using namespace korvex::test;

// Each test builds a World for one screen model and opens pages through it, so every edit goes
// into that session's data set.
class ChannelPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void gainFaderKeys_data();
  void gainFaderKeys();
  void gainTypedValuesAreClampedToTheNearestCode_data();
  void gainTypedValuesAreClampedToTheNearestCode();
  void gainEditsTheColumnTypedInNotTheSelectedOne();
  void gainLinkedColumnsFollowOnlyWhereTheRowSaysSo();
  void delayTypedDistanceGivesTheCode_data();
  void delayTypedDistanceGivesTheCode();
  void delayShowsEveryScaleAndFaderEnd_data();
  void delayShowsEveryScaleAndFaderEnd();
  void temperatureChangesEveryDistanceButNoDelay();
  void fourByEightDelayHidesTheTemperature();
  void enterAndEscapeCommitAndKeepTheWindow();
};

// --- Gain ------------------------------------------------------------------------------------

void ChannelPagesTest::gainFaderKeys_data() {
  // offset turns a code into the dB text: the field shows code × 0.1 − offset. Code 459 on 48In is
  // 5.9, and code 560 on 24 is 20.0.
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<Side>("side");
  QTest::addColumn<int>("start");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<int>("expected");
  QTest::addColumn<double>("offset");
  // 48InGainDlg: 0 .. 460; Dsp48OutGainDlg: 0 .. 550; Dsp24GainDlg: 0 .. 560 (pages of 56).
  QTest::newRow("48In up at the top")
      << ScreenModel::k4x8 << Side::Input << 460 << Qt::Key_Up << 460 << 40.0;
  QTest::newRow("48In down at the bottom")
      << ScreenModel::k4x8 << Side::Input << 0 << Qt::Key_Down << 0 << 40.0;
  QTest::newRow("48In down one") << ScreenModel::k4x8 << Side::Input << 460 << Qt::Key_Down << 459
                                 << 40.0;
  QTest::newRow("48Out up to the top")
      << ScreenModel::k4x8 << Side::Output << 549 << Qt::Key_Up << 550 << 40.0;
  QTest::newRow("48Out down at the bottom")
      << ScreenModel::k4x8 << Side::Output << 0 << Qt::Key_Down << 0 << 40.0;
  // Page steps: on 48Out, 550 − 55 gives 495. On 24, 530 + 56 would pass 560, so the fader stops
  // at 560.
  QTest::newRow("48Out page down")
      << ScreenModel::k4x8 << Side::Output << 550 << Qt::Key_PageDown << 495 << 40.0;
  QTest::newRow("24 page up stops at the top")
      << ScreenModel::k2x4 << Side::Input << 530 << Qt::Key_PageUp << 560 << 36.0;
  QTest::newRow("24 home") << ScreenModel::k2x4 << Side::Input << 300 << Qt::Key_Home << 0 << 36.0;
  QTest::newRow("24 end") << ScreenModel::k2x4 << Side::Input << 300 << Qt::Key_End << 560 << 36.0;
}

void ChannelPagesTest::gainFaderKeys() {
  QFETCH(ScreenModel, model);
  QFETCH(Side, side);
  QFETCH(int, start);
  QFETCH(Qt::Key, key);
  QFETCH(int, expected);
  QFETCH(double, offset);
  World world(model);
  auto& data = world.session.Data();
  auto setGain = [&](int code) {
    side == Side::Input ? data.GetInput(0).SetGain(code) : data.GetOutput(0).SetGain(code);
  };
  auto gain = [&] {
    return side == Side::Input ? data.GetInput(0).GetGain() : data.GetOutput(0).GetGain();
  };
  auto marked = [&] {
    return side == Side::Input ? data.GetInput(0).GetLevelsChanged()
                               : data.GetOutput(0).GetLevelsChanged();
  };
  // Gain is set and marks cleared before the page opens, so the page starts at start and any mark
  // comes only from the key press.
  setGain(start);
  data.ClearAllMarks();
  auto* page = world.Open<GainPage>(side, 0, ScreenIntent::GainEditor);
  QVERIFY(page != nullptr);
  QCOMPARE(page->FaderOf(0)->Code(), start);

  QTest::keyClick(page->FaderOf(0), key);
  QCOMPARE(gain(), expected);
  QCOMPARE(page->FaderOf(0)->Code(), expected);
  QCOMPARE(page->FieldOf(0)->text(), Decimal(expected * 0.1 - offset, 1));
  QCOMPARE(marked() != 0, expected != start);  // no setter at an end
}

void ChannelPagesTest::gainTypedValuesAreClampedToTheNearestCode_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("shown");
  // Typed dB becomes code (dB + 36) × 10 on 24 and (dB + 40) × 10 on 48, rounded to the nearest
  // code and clamped. "-3.5" gives 325, "1.04" gives 370.4 and so 370, shown as 1.0, and "9" on 48
  // clamps to 460, shown as 6.0.
  QTest::newRow("24: above the top") << ScreenModel::k2x4 << "25" << 560 << "20.0";
  QTest::newRow("24: the bottom") << ScreenModel::k2x4 << "-36" << 0 << "-36.0";
  QTest::newRow("24: a tenth") << ScreenModel::k2x4 << "-3.5" << 325 << "-3.5";
  QTest::newRow("24: between two codes") << ScreenModel::k2x4 << "1.04" << 370 << "1.0";
  QTest::newRow("48: below the bottom") << ScreenModel::k4x8 << "-50" << 0 << "-40.0";
  QTest::newRow("48: above the top") << ScreenModel::k4x8 << "9" << 460 << "6.0";
}

void ChannelPagesTest::gainTypedValuesAreClampedToTheNearestCode() {
  QFETCH(ScreenModel, model);
  QFETCH(QString, typed);
  QFETCH(int, code);
  QFETCH(QString, shown);
  World world(model);
  auto* page = world.Open<GainPage>(Side::Input, 0, ScreenIntent::GainEditor);
  QVERIFY(page != nullptr);
  Type(page->FieldOf(0), typed);
  // After typing, the field shows the chosen code's text, not the characters that were typed.
  QCOMPARE(page->FieldOf(0)->text(), shown);
  QCOMPARE(world.session.Data().GetInput(0).GetGain(), code);
  QCOMPARE(page->FaderOf(0)->Code(), code);
}

void ChannelPagesTest::gainEditsTheColumnTypedInNotTheSelectedOne() {
  World world(ScreenModel::k2x4);
  auto& data = world.session.Data();
  const int gainA = data.GetInput(0).GetGain();
  auto* page = world.Open<GainPage>(Side::Input, 0, ScreenIntent::GainEditor);
  QCOMPARE(page->Highlighted(), 0);
  Type(page->FieldOf(1), QStringLiteral("-10"));
  // On 24, "-10" gives (−10 + 36) × 10 = 260, written to input 1 even though input 0 stays
  // highlighted.
  QCOMPARE(data.GetInput(1).GetGain(), 260);
  QCOMPARE(data.GetInput(0).GetGain(), gainA);
  // A click on a column's frame chooses that channel.
  QTest::mouseClick(page->Frame(1), Qt::LeftButton, {}, QPoint(4, 30));
  QCOMPARE(world.windows.CurrentSelection(Side::Input).channel, 1);
  QCOMPARE(page->Highlighted(), 1);
}

void ChannelPagesTest::gainLinkedColumnsFollowOnlyWhereTheRowSaysSo() {
  // 48InGainDlg: input B in input A's link group follows A's fader at once.
  World world(ScreenModel::k4x8);
  world.session.SelectLinkGroup(false, 1, 0);
  auto* page = world.Open<GainPage>(Side::Input, 0, ScreenIntent::GainEditor);
  const int before = page->FaderOf(0)->Code();
  // One step down on A moves B's data, fader and field together, while the channel at index 2 is
  // outside the group and keeps its code.
  QTest::keyClick(page->FaderOf(0), Qt::Key_Down);
  QCOMPARE(world.session.Data().GetInput(1).GetGain(), before - 1);
  QCOMPARE(page->FaderOf(1)->Code(), before - 1);
  QCOMPARE(page->FieldOf(1)->text(), Decimal((before - 1) * 0.1 - 40.0, 1));
  QCOMPARE(page->FaderOf(2)->Code(), before);  // not linked
}

// --- Delay -----------------------------------------------------------------------------------

void ChannelPagesTest::delayTypedDistanceGivesTheCode_data() {
  // field chooses which entry of channel 1 gets the typed text: time, metres or feet.
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<Side>("side");
  QTest::addColumn<int>("celsius");
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("code");
  // c = 331 + 0.6 T m/s; feet = metres x 3.28.
  // 20 C: 3.3 m is 9.621 ms; code 458 (9.618 ms) shows 3.299 m, code 459 3.306 m.
  QTest::newRow("coarse metres") << ScreenModel::k2x4 << Side::Input << 20
                                 << int(DelayPage::kMetres) << "3.3" << 458;
  // 20 C: "3.4" is exactly the text of code 476 (10 ms, 3.43 m), which wins.
  QTest::newRow("coarse metres shown")
      << ScreenModel::k2x4 << Side::Input << 20 << int(DelayPage::kMetres) << "3.4" << 476;
  // 20 C: 11.25 ft is 9.9996 ms, nearest coarse code 476 (10 ms).
  QTest::newRow("coarse feet") << ScreenModel::k2x4 << Side::Output << 20 << int(DelayPage::kFeet)
                               << "11.25" << 476;
  // 25 C: 0.346 m is exactly 1 ms = fine code 96.
  QTest::newRow("fine metres") << ScreenModel::k4x8 << Side::Input << 25 << int(DelayPage::kMetres)
                               << "0.346" << 96;
  // 25 C: 1.1349 ft is 1.00003 ms: code 96.
  QTest::newRow("fine feet") << ScreenModel::k4x8 << Side::Output << 25 << int(DelayPage::kFeet)
                             << "1.1349" << 96;
  // "2000" ms is above the fine scale's top, so the code clamps to 52800, which
  // delayShowsEveryScaleAndFaderEnd shows as 1000.0000.
  QTest::newRow("fine time clamped")
      << ScreenModel::k4x8 << Side::Input << 25 << int(DelayPage::kTime) << "2000" << 52800;
  // Above code 476 the coarse rows step one code per whole ms: 476 is 10 ms, 486 is 20 ms and 1465
  // is 999 ms.
  QTest::newRow("coarse time in whole ms")
      << ScreenModel::k2x4 << Side::Input << 25 << int(DelayPage::kTime) << "20" << 486;
}

void ChannelPagesTest::delayTypedDistanceGivesTheCode() {
  QFETCH(ScreenModel, model);
  QFETCH(Side, side);
  QFETCH(int, celsius);
  QFETCH(int, field);
  QFETCH(QString, typed);
  QFETCH(int, code);
  World world(model);
  // The temperature is set before the page opens, so the distance entries convert with it.
  world.session.Data().SetTemperature(celsius);
  auto* page = world.Open<DelayPage>(side, 1, ScreenIntent::DelayEditor);
  QVERIFY(page != nullptr);
  Type(page->FieldOf(1, static_cast<DelayPage::Field>(field)), typed);
  const auto& data = world.session.Data();
  QCOMPARE(side == Side::Input ? data.GetInput(1).GetDelay() : data.GetOutput(1).GetDelay(), code);
  QCOMPARE(page->FaderOf(1)->Code(), code);
  // Whichever entry was typed into, the time entry ends up with the scale's own text for the
  // stored code.
  QCOMPARE(page->FieldOf(1, DelayPage::kTime)->text(),
           QString::fromStdString(*page->FieldOf(1, DelayPage::kTime)->Scale().Text(code)));
}

void ChannelPagesTest::delayShowsEveryScaleAndFaderEnd_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("time");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<int>("after");
  // Each row gives a code, its time text, a key and the code after that key press. At either end
  // the code stays where it is.
  QTest::newRow("coarse last small step")
      << ScreenModel::k2x4 << 475 << "9.975" << Qt::Key_Up << 476;
  QTest::newRow("coarse first whole ms")
      << ScreenModel::k2x4 << 476 << "10.0" << Qt::Key_Down << 475;
  QTest::newRow("coarse top") << ScreenModel::k2x4 << 1465 << "999.0" << Qt::Key_Up << 1465;
  QTest::newRow("coarse bottom") << ScreenModel::k2x6 << 0 << "0.000" << Qt::Key_Down << 0;
  QTest::newRow("fine 100 ms") << ScreenModel::k4x8 << 9600 << "100.0000" << Qt::Key_Up << 9601;
  QTest::newRow("fine top") << ScreenModel::k4x8 << 52800 << "1000.0000" << Qt::Key_Up << 52800;
  QTest::newRow("fine bottom") << ScreenModel::k4x8 << 0 << "0.0000" << Qt::Key_Down << 0;
}

void ChannelPagesTest::delayShowsEveryScaleAndFaderEnd() {
  QFETCH(ScreenModel, model);
  QFETCH(int, code);
  QFETCH(QString, time);
  QFETCH(Qt::Key, key);
  QFETCH(int, after);
  World world(model);
  auto& record = world.session.Data().GetInput(0);
  record.SetDelay(code);
  // Marks are cleared after SetDelay, so the mark checked below comes only from the key press: set
  // where the code moved, clear at an end.
  world.session.Data().ClearAllMarks();
  auto* page = world.Open<DelayPage>(Side::Input, 0, ScreenIntent::DelayEditor);
  QCOMPARE(page->FieldOf(0, DelayPage::kTime)->text(), time);
  QCOMPARE(page->FaderOf(0)->Code(), code);
  QTest::keyClick(page->FaderOf(0), key);
  QCOMPARE(record.GetDelay(), after);
  QCOMPARE(record.GetLevelsChanged() != 0, after != code);
}

void ChannelPagesTest::temperatureChangesEveryDistanceButNoDelay() {
  World world(ScreenModel::k2x4);
  auto& data = world.session.Data();
  data.SetTemperature(20);
  data.GetInput(0).SetDelay(476);   // 10 ms
  data.GetInput(1).SetDelay(1465);  // 999 ms
  data.ClearAllMarks();
  auto* page = world.Open<DelayPage>(Side::Input, 0, ScreenIntent::DelayEditor);
  QVERIFY(page->TemperatureField()->isVisible());
  QCOMPARE(page->TemperatureField()->text(), QStringLiteral("20C(68F)"));
  // 20 C: 343 m/s; 10 ms is 3.43 m, 999 ms 342.657 m.
  QCOMPARE(page->FieldOf(0, DelayPage::kMetres)->text(), QStringLiteral("3.4"));
  QCOMPARE(page->FieldOf(0, DelayPage::kFeet)->text(), QStringLiteral("11.3"));
  QCOMPARE(page->FieldOf(1, DelayPage::kMetres)->text(), QStringLiteral("342.7"));

  // Ten single steps take the temperature from 20 C to 30 C.
  for (int step = 0; step < 10; ++step) {
    page->TemperatureSpin()->Step(+1);
  }
  // QTRY_COMPARE keeps processing events until the data set shows 30 or the timeout runs out.
  QTRY_COMPARE(data.GetTemperature(), 30);
  QCOMPARE(page->TemperatureField()->text(), QStringLiteral("30C(86F)"));
  // 30 C: 349 m/s; 10 ms is 3.49 m (11.4472 ft), 999 ms 348.651 m.
  QCOMPARE(page->FieldOf(0, DelayPage::kMetres)->text(), QStringLiteral("3.5"));
  QCOMPARE(page->FieldOf(0, DelayPage::kFeet)->text(), QStringLiteral("11.4"));
  QCOMPARE(page->FieldOf(1, DelayPage::kMetres)->text(), QStringLiteral("348.7"));
  // The delays and their marks are unchanged, because a temperature change only recomputes the
  // distances shown.
  QCOMPARE(data.GetInput(0).GetDelay(), 476);
  QCOMPARE(data.GetInput(0).GetLevelsChanged(), 0);
  QCOMPARE(data.GetInput(1).GetLevelsChanged(), 0);
}

void ChannelPagesTest::fourByEightDelayHidesTheTemperature() {
  World world(ScreenModel::k4x8);
  world.session.Data().SetTemperature(20);
  world.session.Data().GetOutput(0).SetDelay(96);  // 1 ms
  auto* page = world.Open<DelayPage>(Side::Output, 0, ScreenIntent::DelayEditor);
  // On 4x8 the temperature entry is hidden, yet the distances still use the data set's 20 C.
  QVERIFY(!page->TemperatureField()->isVisible());
  // 20 C: 0.343 m, 1.12504 ft.
  QCOMPARE(page->FieldOf(0, DelayPage::kMetres)->text(), QStringLiteral("0.3430"));
  QCOMPARE(page->FieldOf(0, DelayPage::kFeet)->text(), QStringLiteral("1.1250"));
}

void ChannelPagesTest::enterAndEscapeCommitAndKeepTheWindow() {
  World world(ScreenModel::k4x8);
  auto* page = world.Open<GainPage>(Side::Output, 2, ScreenIntent::GainEditor);
  ChannelWindow* window = world.windows.Window(Side::Output);
  // Key presses reach the field only while its window is active.
  window->activateWindow();  // as a click into it does
  QVERIFY(QTest::qWaitForWindowActive(window));
  NumEdit* field = page->FieldOf(2);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("-12"));
  // Escape in the field keeps "-12" rather than dropping it: on 48Out, (−12 + 40) × 10 = 280.
  QTest::keyClick(field, Qt::Key_Escape);
  QCOMPARE(world.session.Data().GetOutput(2).GetGain(), 280);
  QTest::keyClick(field, Qt::Key_Return);
  // Escape on the window itself neither closes nor replaces it.
  QTest::keyClick(window, Qt::Key_Escape);
  QVERIFY(world.windows.Window(Side::Output) == window);
  QVERIFY(window->isVisible());
}

QTEST_MAIN(ChannelPagesTest)
#include "ChannelPagesTest.moc"
