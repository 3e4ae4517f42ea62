// The EQ and crossover editors driven by real key and mouse events: what each control does to
// the filters, to linked channels and to the graph, and how the popups follow the graph's drags,
// the channel configuration and their table rows.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include "EditorTestSteps.h"

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "filters/EQDlg.h"
#include "filters/EqPopup.h"
#include "filters/XOverDlg.h"
#include "filters/XOverPopup.h"
#include "model/Audio_Data.h"
#include "model/LinkGroups.h"

using namespace korvex;
using namespace korvex::test;

namespace {

// A main window with the response graph and a data set whose link groups the test may change.
struct Screen {
  QWidget window;
  // A child of `window`, so it is deleted with the window.
  CFStatic* graph = nullptr;
  CAudio_Data data;
  LinkGroups groups;
  // Set by the constructor and checked by each test, because a QVERIFY inside the constructor
  // would only leave the constructor and would not fail the test.
  bool active = false;

  Screen() {
    // The data set refers to `groups`, so a test changes links by editing `groups` alone, as the
    // link tests do.
    data.SetLinkGroups(&groups);
    graph = new CFStatic(&window);
    graph->setGeometry(0, 0, 836, 280);
    window.resize(900, 300);
    graph->Attach(&data);
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }
  // Members are destroyed after this body in reverse order, so `data` goes before `window` deletes
  // the graph. Detaching first keeps the graph from pointing at a destroyed data set.
  ~Screen() { graph->Attach(nullptr); }
};

// A panel in the screen's window, editing input 0 (or output 0).
EQDlg* Panel(Screen& s, bool input) {
  // Owned by the screen's window and deleted with the Screen; callers never delete it.
  auto* panel = new EQDlg(&s.window);
  panel->move(0, 0);
  panel->Attach(&s.data, s.graph);
  panel->SetChannel(input, 0);
  // The graph's mode is set to match the panel's side before the ranges and values are loaded.
  s.graph->SetMode(input ? CFStatic::kInputEq : CFStatic::kOutputEq);
  panel->InitRanges();
  panel->LoadChannel();
  panel->show();
  return panel;
}

}  // namespace

class EditorsTest : public QObject {
  Q_OBJECT

 private slots:
  void typeListSwitchesTheColumnLayout();
  void zeroGainChecksBypassAndBypassStaysWithZeroGain();
  void qAndBandwidthSpinnersMoveTogether_data();
  void qAndBandwidthSpinnersMoveTogether();
  void linkedChannelsReceiveTheEdit();
  void popupFieldsFollowAGraphDragWithin100Ms();
  void enterCommitsAndKeepsThePopupOpen();
  void popupTabsFollowTheConfiguration_data();
  void popupTabsFollowTheConfiguration();
  void crossoverPanelKeepsHighPassAtOrBelowLowPass();
  void crossoverCharacteristicButtonsActAsRadioSet();
  void xoverPopupCopiesToLinkedOutputsAndEditsItsOwnColumn();
  void xoverPopupColumnsFollowTheConfiguration();
  void smallXoverPopupEditsOutputs();
  void xoverPopupFollowsAHighPassDrag();
};

// Column 2 starts as type 0 with a bandwidth in octaves. One Down step turns it into a low shelf
// with a slope list and a disabled Q field; one Up step brings the bandwidth layout back. The
// edited band is also the one the graph highlights.
void EditorsTest::typeListSwitchesTheColumnLayout() {
  Screen s;
  QVERIFY(s.active);
  EQDlg* panel = Panel(s, true);
  const EQDlg::Column& c = panel->ColumnAt(2);
  QVERIFY(c.bandwidth->isVisible());
  QCOMPARE(c.unit->text(), QStringLiteral("Oct"));
  c.type->setFocus();
  QTest::keyClick(c.type, Qt::Key_Down);
  QCOMPARE(c.type->currentText(), QStringLiteral("Lo -- Shf"));
  QCOMPARE(s.data.GetInput(0).GetFilter(2).GetType(), 1);
  QVERIFY(!c.bandwidth->isVisible());
  QVERIFY(!c.bandwidthSpin->isVisible());
  QVERIFY(c.slope->isVisible());
  QVERIFY(!c.q->isEnabled());
  QCOMPARE(c.unit->text(), QStringLiteral("dB"));
  QCOMPARE(c.slope->itemText(1), QStringLiteral("12"));
  QTest::keyClick(c.type, Qt::Key_Up);
  QCOMPARE(s.data.GetInput(0).GetFilter(2).GetType(), 0);
  QVERIFY(c.bandwidth->isVisible());
  QVERIFY(!c.slope->isVisible());
  QVERIFY(c.q->isEnabled());
  QCOMPARE(c.unit->text(), QStringLiteral("Oct"));
  QCOMPARE(s.graph->Highlighted(), &s.data.GetInput(0).GetFilter(2));
}

void EditorsTest::zeroGainChecksBypassAndBypassStaysWithZeroGain() {
  Screen s;
  QVERIFY(s.active);
  EQDlg* panel = Panel(s, false);
  const EQDlg::Column& c = panel->ColumnAt(1);
  CFilter& band = s.data.GetOutput(0).GetFilter(1);
  Type(c.gain, QStringLiteral("3.5"));
  // Gain indexes run 300 plus 10 per dB: 3.5 dB gives 335 and 0 dB gives 300.
  QCOMPARE(band.GetGainIndex(), 335);
  QVERIFY(!c.bypass->isChecked());
  // A 0 dB gain makes the band flat and checks Bypass by itself.
  Type(c.gain, QStringLiteral("0.0"));
  QCOMPARE(band.GetFlat(), 1);
  QVERIFY(c.bypass->isChecked());
  QTest::mouseClick(c.bypass, Qt::LeftButton);
  QVERIFY(c.bypass->isChecked());  // a 0 dB band stays flat
  QCOMPARE(band.GetFlat(), 1);
  Type(c.gain, QStringLiteral("-6"));
  // Bypass on a -6 dB band sets the gain to index 300 and the field to 0.0. Unchecking it brings
  // -6.0 back, so the panel keeps the gain from before the bypass.
  QTest::mouseClick(c.bypass, Qt::LeftButton);
  QVERIFY(c.bypass->isChecked());
  QCOMPARE(c.gain->text(), QStringLiteral("0.0"));
  QCOMPARE(band.GetGainIndex(), 300);
  QTest::mouseClick(c.bypass, Qt::LeftButton);
  QVERIFY(!c.bypass->isChecked());
  QCOMPARE(c.gain->text(), QStringLiteral("-6.0"));
}

void EditorsTest::qAndBandwidthSpinnersMoveTogether_data() {
  QTest::addColumn<int>("modelType");
  QTest::addColumn<int>("lastStep");
  // The 4x8 model's Q and bandwidth spinners end at step 295, the 2x4 model's at 59.
  QTest::newRow("4x8: fine steps") << 3 << 295;
  QTest::newRow("2x4: coarse steps") << 0 << 59;
}

void EditorsTest::qAndBandwidthSpinnersMoveTogether() {
  QFETCH(int, modelType);
  QFETCH(int, lastStep);
  Screen s;
  QVERIFY(s.active);
  s.data.SetModelType(modelType);
  EQDlg* panel = Panel(s, true);
  const EQDlg::Column& c = panel->ColumnAt(0);
  QCOMPARE(c.qSpin->Maximum(), lastStep);
  QCOMPARE(c.bandwidthSpin->Maximum(), lastStep);
  // Mid-width and 2 px below the spinner's top: the spot the test clicks as the up arrow.
  const QPoint up(c.qSpin->width() / 2, 2);
  QTest::mouseClick(c.qSpin, Qt::LeftButton, {}, up);
  QTest::mouseClick(c.qSpin, Qt::LeftButton, {}, up);
  // Two clicks on Q leave both the bandwidth spinner and the band's bandwidth index at 2, so the
  // two spinners move one shared index.
  QCOMPARE(c.bandwidthSpin->GetValue(), 2);
  QCOMPARE(s.data.GetInput(0).GetFilter(0).GetBandwidthIndex(), 2);
  // A bandwidth of 3 lands on the last step in both tables, where Q reads 0.404.
  Type(c.bandwidth, QStringLiteral("3"));
  QCOMPARE(c.qSpin->GetValue(), lastStep);
  QCOMPARE(c.q->text(), QStringLiteral("0.404"));
}

void EditorsTest::linkedChannelsReceiveTheEdit() {
  Screen s;
  QVERIFY(s.active);
  s.groups.SetInputGroup(2, 0);  // inputs A and C linked, B on its own
  EQDlg* panel = Panel(s, true);
  const EQDlg::Column& c = panel->ColumnAt(3);
  Type(c.frequency, QStringLiteral("1000"));
  QCOMPARE(s.data.GetInput(0).GetFilter(3).GetFrequency(), 1000);
  QCOMPARE(s.data.GetInput(2).GetFilter(3).GetFrequency(), 1000);
  // Input B is outside the group, so it keeps 430 and stays unmarked.
  QCOMPARE(s.data.GetInput(1).GetFilter(3).GetFrequency(), 430);
  QCOMPARE(s.data.GetInput(2).GetFilter(3).GetChanged(), 1);
  QCOMPARE(s.data.GetInput(1).GetFilter(3).GetChanged(), 0);
  // Re-typing the same value changes nothing.
  s.data.GetInput(0).GetFilter(3).ClearChanged();
  Type(c.frequency, QStringLiteral("1000"));
  QCOMPARE(s.data.GetInput(0).GetFilter(3).GetChanged(), 0);
}

void EditorsTest::popupFieldsFollowAGraphDragWithin100Ms() {
  Screen s;
  QVERIFY(s.active);
  s.groups.SetInputGroup(2, 0);
  EqPopup popup(EqPopupKindNamed("48InPutEQDlg"), s.data, *s.graph, &s.window);
  // Input 0 on the 4x8 configuration. Showing the popup hands it the graph and sets input EQ mode.
  popup.ShowFor(0, 0x48);
  QCOMPARE(s.graph->GetMode(), int(CFStatic::kInputEq));
  QCOMPARE(s.graph->Owner(), &popup);
  CFilter& band = s.data.GetInput(0).GetFilter(3);
  const QPoint from = Centre(band.GetMarkerRect());
  MoveTo(s.graph, from);
  QTest::mousePress(s.graph, Qt::LeftButton, {}, from);
  // A single move while the button is pressed is a drag. The fields must follow within two notify
  // periods, before the release.
  QTest::mouseMove(s.graph, from + QPoint(70, -40));
  const EQDlg::Column& c = popup.Panel()->ColumnAt(3);
  QTRY_COMPARE_WITH_TIMEOUT(c.frequency->text(), QString::number(band.GetFrequency()),
                            2 * CFStatic::kNotifyMs);
  QCOMPARE(c.gain->text(), QString::number(band.GetGain(), 'f', 1));
  // Linked input C follows the drag too, in both frequency and gain.
  QCOMPARE(s.data.GetInput(2).GetFilter(3).GetFrequency(), band.GetFrequency());
  QCOMPARE(s.data.GetInput(2).GetFilter(3).GetGainIndex(), band.GetGainIndex());
  QTest::mouseRelease(s.graph, Qt::LeftButton, {}, from + QPoint(70, -40));
  // Closing the popup gives the graph back: overview mode and no owner.
  popup.close();
  QCOMPARE(s.graph->GetMode(), int(CFStatic::kOverview));
  QCOMPARE(s.graph->Owner(), nullptr);
}

void EditorsTest::enterCommitsAndKeepsThePopupOpen() {
  Screen s;
  QVERIFY(s.active);
  EqPopup popup(EqPopupKindNamed("Dsp48OutPutEQDlg"), s.data, *s.graph, &s.window);
  popup.ShowFor(1, 0x48);
  popup.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&popup));
  Type(popup.Panel()->ColumnAt(0).frequency, QStringLiteral("77"));
  QCOMPARE(s.data.GetOutput(1).GetFilter(0).GetFrequency(), 77);
  // Escape in a field must not close the popup; the Enter before it committed 77 Hz to output 1
  // and also left the popup open.
  QTest::keyClick(popup.Panel()->ColumnAt(0).frequency, Qt::Key_Escape);
  QVERIFY(popup.isVisible());
}

void EditorsTest::popupTabsFollowTheConfiguration_data() {
  QTest::addColumn<QString>("module");
  QTest::addColumn<int>("configuration");
  QTest::addColumn<QStringList>("tabs");
  QTest::addColumn<int>("columns");
  // Input popups show two tabs on 2x4 and four on 4x8, and an unknown code falls back to four.
  QTest::newRow("input 2x4") << "48InPutEQDlg" << 0x24 << QStringList{"CHA", "CHB"} << 8;
  QTest::newRow("input 4x8") << "48InPutEQDlg" << 0x48 << QStringList{"CHA", "CHB", "CHC", "CHD"}
                             << 8;
  QTest::newRow("input, unknown code")
      << "48InPutEQDlg" << 0x99 << QStringList{"CHA", "CHB", "CHC", "CHD"} << 8;
  // The output popup on 2x6 has six tabs and six band columns, while the input popups have eight
  // columns.
  QTest::newRow("output 2x6") << "Dsp48OutPutEQDlg" << 0x26
                              << QStringList{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6"} << 6;
  // This module shows three input tabs even with code 0x48.
  QTest::newRow("3x6 inputs") << "Dsp36InEQDlg" << 0x48 << QStringList{"CH_A", "CH_B", "CH_C"} << 8;
}

void EditorsTest::popupTabsFollowTheConfiguration() {
  QFETCH(QString, module);
  QFETCH(int, configuration);
  QFETCH(QStringList, tabs);
  QFETCH(int, columns);
  Screen s;
  QVERIFY(s.active);
  EqPopup popup(EqPopupKindNamed(module.toStdString()), s.data, *s.graph, &s.window);
  popup.ShowFor(9, configuration);  // a channel beyond the tabs opens the last one
  QStringList shown;
  for (int i = 0; i < popup.Tabs()->count(); ++i) {
    shown << popup.Tabs()->tabText(i);
  }
  QCOMPARE(shown, tabs);
  // Channel 9 lies beyond the tabs of every row, so the last tab opens, at index tabs.size() - 1.
  QCOMPARE(popup.Channel(), int(tabs.size()) - 1);
  QCOMPARE(popup.Panel()->BandCount(), columns);
  QCOMPARE(popup.windowTitle(), QStringLiteral("EQ"));
  // A click on the first tab edits that channel and moves the graph there.
  QTest::mouseClick(popup.Tabs(), Qt::LeftButton, {}, popup.Tabs()->tabRect(0).center());
  QCOMPARE(popup.Channel(), 0);
  // The popup's kind decides whether the graph's input or output channel must follow the tab.
  const bool inputs = popup.Kind().inputs;
  QCOMPARE(inputs ? s.graph->CurrentInput() : s.graph->CurrentOutput(), 0);
}

void EditorsTest::crossoverPanelKeepsHighPassAtOrBelowLowPass() {
  Screen s;
  QVERIFY(s.active);
  CAudio_OutData& out = s.data.GetOutput(2);
  // Low-pass at 400 Hz and high-pass at 100 Hz, with the high-pass mark cleared so the test can
  // see that a refused entry leaves it unmarked.
  out.GetLowPass().SetFrequency(400);
  out.GetHighPass().SetFrequency(100);
  out.GetHighPass().ClearChanged();
  XOverDlg panel(&s.window);
  panel.Attach(&s.data, s.graph);
  panel.SetChannel(2);
  panel.LoadChannel();
  panel.show();
  const XOverDlg::Group& high = panel.GroupOf(Crossover::kHighPass);
  // 500 Hz lies above the 400 Hz low-pass, so it is refused: the field goes back to 100 and
  // nothing is marked.
  Type(high.frequency, QStringLiteral("500"));
  QCOMPARE(out.GetHighPass().GetFrequency(), 100);
  QCOMPARE(high.frequency->text(), QStringLiteral("100"));
  QCOMPARE(out.GetHighPass().GetChanged(), 0);
  // 400 equals the low-pass and is accepted, because the rule is "at or below".
  Type(high.frequency, QStringLiteral("400"));
  QCOMPARE(out.GetHighPass().GetFrequency(), 400);
  const XOverDlg::Group& low = panel.GroupOf(Crossover::kLowPass);
  // The low-pass may not drop under the 400 Hz high-pass either, so 300 is refused and the field
  // shows 400 again.
  Type(low.frequency, QStringLiteral("300"));
  QCOMPARE(out.GetLowPass().GetFrequency(), 400);
  QCOMPARE(low.frequency->text(), QStringLiteral("400"));
  // "48dB": four sections, a steeper slope.
  low.slope->setFocus();
  // End picks the list's last entry, which is slope 3.
  QTest::keyClick(low.slope, Qt::Key_End);
  QCOMPARE(out.GetLowPass().GetSlope(), 3);
}

void EditorsTest::crossoverCharacteristicButtonsActAsRadioSet() {
  Screen s;
  QVERIFY(s.active);
  CFilter& high = s.data.GetOutput(0).GetHighPass();
  // Characteristic 1 shows as Bessel, the third button. The mark is cleared so the checks below
  // see only what the clicks mark.
  high.SetCharacteristic(1);
  high.ClearChanged();
  XOverDlg panel(&s.window);
  panel.Attach(&s.data, s.graph);
  panel.SetChannel(0);
  panel.LoadChannel();
  panel.show();
  const XOverDlg::Group& g = panel.GroupOf(Crossover::kHighPass);
  QPushButton* bessel = g.buttons[2];
  QPushButton* linkwitz = g.buttons[0];
  QCOMPARE(bessel->text(), QStringLiteral("Bessel"));
  QVERIFY(bessel->isChecked());
  // A click on the pressed button leaves it pressed and marks nothing.
  QTest::mouseClick(bessel, Qt::LeftButton);
  QVERIFY(bessel->isChecked());
  QCOMPARE(high.GetChanged(), 0);
  // The first button stands for characteristic 0. Choosing it unchecks Bessel and marks the
  // filter.
  QTest::mouseClick(linkwitz, Qt::LeftButton);
  QVERIFY(linkwitz->isChecked());
  QVERIFY(!bessel->isChecked());
  QCOMPARE(high.GetCharacteristic(), 0);
  QCOMPARE(high.GetChanged(), 1);
}

void EditorsTest::xoverPopupCopiesToLinkedOutputsAndEditsItsOwnColumn() {
  Screen s;
  QVERIFY(s.active);
  s.groups.SetOutputGroup(1, 0);  // outputs 1 and 2 linked
  XOverPopup popup(XOverPopupKindNamed("Dsp48XoverDlg"), s.data, *s.graph, &s.window);
  popup.ShowFor(0, 0x48);
  QCOMPARE(s.graph->GetMode(), int(CFStatic::kCrossover));
  // Setting column 0's low-pass to 5000 Hz also reaches linked output 1 and that output's column
  // field; output 2 keeps 20000.
  Type(popup.ColumnAt(0).low.frequency, QStringLiteral("5000"));
  QCOMPARE(s.data.GetOutput(0).GetLowPass().GetFrequency(), 5000);
  QCOMPARE(s.data.GetOutput(1).GetLowPass().GetFrequency(), 5000);
  QCOMPARE(popup.ColumnAt(1).low.frequency->text(), QStringLiteral("5000"));
  QCOMPARE(s.data.GetOutput(2).GetLowPass().GetFrequency(), 20000);
  // Every column's arrows commit that column's own low-pass, after selecting the column.
  NumSpin* spin = popup.ColumnAt(5).low.frequencySpin;
  // Mid-width and 2 px above the bottom is the down arrow, one step from 20000 to 19999. The click
  // also selects column 5 and moves the graph to output 5.
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() - 2));
  QCOMPARE(popup.SelectedColumn(), 5);
  QCOMPARE(s.graph->CurrentOutput(), 5);
  QCOMPARE(s.data.GetOutput(5).GetLowPass().GetFrequency(), 19999);
  QCOMPARE(s.data.GetOutput(4).GetLowPass().GetFrequency(), 20000);
  // Only the selected column's frame differs from the plain colour.
  QVERIFY(popup.ColumnAt(5).box->FrameColor() != popup.ColumnAt(5).box->PlainFrameColor());
  QCOMPARE(popup.ColumnAt(0).box->FrameColor(), popup.ColumnAt(0).box->PlainFrameColor());
  // The characteristic list applies to the column's high-pass.
  QComboBox* list = popup.ColumnAt(3).high.characteristic;
  list->setFocus();
  // End picks the last characteristic, index 2, for output 3's high-pass.
  QTest::keyClick(list, Qt::Key_End);
  QCOMPARE(s.data.GetOutput(3).GetHighPass().GetCharacteristic(), 2);
}

void EditorsTest::xoverPopupColumnsFollowTheConfiguration() {
  Screen s;
  QVERIFY(s.active);
  XOverPopup popup(XOverPopupKindNamed("Dsp48XoverDlg"), s.data, *s.graph, &s.window);
  // Each row gives a configuration, the number of columns it shows and the popup width. A width of
  // 0 skips the width check for the eight-column case.
  for (auto [configuration, columns, width] :
       {std::tuple{0x24, 4, 465}, std::tuple{0x26, 6, 693}, std::tuple{0x77, 8, 0}}) {
    // Channel 7 is beyond the four- and six-column layouts, so the last column is selected in
    // those cases.
    popup.ShowFor(7, configuration);
    QCOMPARE(popup.ColumnCount(), columns);
    QCOMPARE(popup.SelectedColumn(), columns - 1);
    QCOMPARE(popup.ColumnAt(columns - 1).box->isVisible(), true);
    if (width > 0) {
      QCOMPARE(popup.width(), width);
    }
    // Hiding the editor gives the graph back, so the next ShowFor starts with no owner.
    popup.HideEditor();
    QCOMPARE(s.graph->Owner(), nullptr);
  }
}

void EditorsTest::smallXoverPopupEditsOutputs() {
  Screen s;
  QVERIFY(s.active);
  XOverPopup popup(XOverPopupKindNamed("Dsp24XOverDlg"), s.data, *s.graph, &s.window);
  popup.ShowFor(1, 0x24);
  QCOMPARE(popup.ColumnCount(), 4);
  // 80 Hz reaches output 1's high-pass while input 1's stays at 20, so the small popup's columns
  // edit outputs.
  Type(popup.ColumnAt(1).high.frequency, QStringLiteral("80"));
  QCOMPARE(s.data.GetOutput(1).GetHighPass().GetFrequency(), 80);
  QCOMPARE(s.data.GetInput(1).GetHighPass().GetFrequency(), 20);
}

void EditorsTest::xoverPopupFollowsAHighPassDrag() {
  Screen s;
  QVERIFY(s.active);
  XOverPopup popup(XOverPopupKindNamed("Dsp48XoverDlg"), s.data, *s.graph, &s.window);
  popup.ShowFor(3, 0x48);
  CFilter& high = s.data.GetOutput(3).GetHighPass();
  const QPoint from = Centre(high.GetMarkerRect());
  MoveTo(s.graph, from);
  QTest::mousePress(s.graph, Qt::LeftButton, {}, from);
  // One move 150 px to the right while pressed. The frequency is already above 20 when the move
  // returns, and the field must catch up within two notify periods.
  QTest::mouseMove(s.graph, from + QPoint(150, 0));
  QVERIFY(high.GetFrequency() > 20);
  QTRY_COMPARE_WITH_TIMEOUT(popup.ColumnAt(3).high.frequency->text(),
                            QString::number(high.GetFrequency()), 2 * CFStatic::kNotifyMs);
  QTest::mouseRelease(s.graph, Qt::LeftButton, {}, from + QPoint(150, 0));
}

QTEST_MAIN(EditorsTest)
#include "EditorsTest.moc"
