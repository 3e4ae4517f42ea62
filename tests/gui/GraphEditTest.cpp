// Editing in the response graph with real mouse events: hover and cursor, band, bandwidth and
// crossover drags with their quantisation and limits, the 100 ms notification of the owner, and
// every way a drag ends (release, lost focus, a move without the button, mode or channel change).
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "EditorTestSteps.h"

#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "filters/Filter.h"
#include "filters/PlotMap.h"
#include "model/Audio_Data.h"

using namespace korvex;
using namespace korvex::test;

namespace {

// A shown graph at the 4x8 screen's size over a fresh data set.
struct Graph {
  // Parent of the graph, so the graph is deleted together with the window when the struct goes
  // away.
  QWidget window;
  CFStatic* graph = nullptr;
  // Declared after `window`, so members die in reverse order and this data set is destroyed before
  // the window deletes the graph; see the destructor.
  CAudio_Data data;
  // Each test checks this first, because the drags use real mouse events and the focus-loss test
  // needs a window that really became active.
  bool active = false;

  // The model type is set before Attach, so the graph first sees the data set already in its final
  // model; the mode is set last, after the window is shown and activated.
  explicit Graph(int mode, int modelType = model_type::k4x8) {
    data.SetModelType(modelType);
    graph = new CFStatic(&window);
    graph->setGeometry(0, 0, 836, 280);
    window.resize(836, 280);
    graph->Attach(&data);
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
    graph->SetMode(mode);
  }
  // Detaching while the graph still exists leaves it no pointer to `data`, which is destroyed
  // before the window deletes the graph.
  ~Graph() { graph->Attach(nullptr); }
  // Plot-area sizes for the XOf, YOf and FreqOfX helpers, which work in offsets inside the plot;
  // callers add kPlotLeft or kPlotTop to get widget coordinates.
  [[nodiscard]] int W() const { return graph->PlotRect().width(); }
  [[nodiscard]] int H() const { return graph->PlotRect().height(); }

  // Press on `from`, move in `steps` to `to` with the button held, release there.
  void Drag(QPoint from, QPoint to, int steps = 4, bool release = true) {
    // Hovering first lets the graph select the filter under `from`, since a press with no
    // selection starts nothing (see pressWithoutSelectionDoesNothing).
    MoveTo(graph, from);
    QTest::mousePress(graph, Qt::LeftButton, {}, from);
    // Each step lands on the straight line between the ends: with 4 steps from (100, 50) to (140,
    // 30) the moves go to (110, 45), (120, 40), (130, 35) and (140, 30), the last exactly `to`.
    for (int i = 1; i <= steps; ++i) {
      QTest::mouseMove(graph, from + (to - from) * i / steps);
    }
    // With release false the button stays held, so a test can end the drag some other way.
    if (release) {
      QTest::mouseRelease(graph, Qt::LeftButton, {}, to);
    }
  }
};

}  // namespace

class GraphEditTest : public QObject {
  Q_OBJECT

 private slots:
  void hoverSelectsBandShowsMoveCursorAndLabel();
  void bandDragQuantisesAndLimits_data();
  void bandDragQuantisesAndLimits();
  void bandwidthHandlesKeepTheirRange_data();
  void bandwidthHandlesKeepTheirRange();
  void crossoverMarkersStopAtEachOtherAndTheEnds();
  void crossoverOverviewEditsBandsAndCrossovers();
  void ownerHearsOfADragWithin100MsAndOnlyOnce();
  void lostFocusEndsTheDrag();
  void moveWithoutButtonNeverChangesAFilter();
  void modeOrChannelChangeEndsDragAndHover();
  void pressWithoutSelectionDoesNothing();
  void overviewAndLinkViewsIgnoreTheMouse();
};

// Hovering band 3's marker must select it, make it hot, show the four-way cursor and highlight it,
// all without marking the band changed.
void GraphEditTest::hoverSelectsBandShowsMoveCursorAndLabel() {
  Graph g(CFStatic::kInputEq);
  QVERIFY(g.active);
  CFilter& band = g.data.GetInput(0).GetFilter(3);
  MoveTo(g.graph, Centre(band.GetMarkerRect()));
  QCOMPARE(g.graph->Selected(), &band);
  QCOMPARE(g.graph->SelectedIndex(), 3);
  QVERIFY(g.graph->Hot());
  QCOMPARE(g.graph->cursor().shape(), Qt::SizeAllCursor);
  QCOMPARE(g.graph->Highlighted(), &band);
  // The label is built from the fresh data set's settings for this band.
  QCOMPARE(band.BuildLabel(), std::string("430Hz 0.05Oct 0.0dB"));
  // Off the marker: the arrow again; the band stays the one filled and labelled.
  QTest::mouseMove(g.graph, QPoint(5, 5));
  QVERIFY(!g.graph->Hot());
  QCOMPARE(g.graph->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(g.graph->Highlighted(), &band);
  // Hover alone must leave the change counter at zero.
  QCOMPARE(band.GetChanged(), 0);
}

void GraphEditTest::bandDragQuantisesAndLimits_data() {
  QTest::addColumn<int>("targetY");  // from the 0 dB line; +-1000: far beyond the plot
  QTest::addColumn<double>("lowest");
  QTest::addColumn<double>("highest");
  // The test clamps the target into the widget, so ±1000 pins the pointer to the top or bottom
  // edge and the gain to +15 dB or −30 dB; near 0 dB the dead zone pushes the result to at least
  // 0.5 dB on either side.
  QTest::newRow("top") << -1000 << 15.0 << 15.0;
  QTest::newRow("bottom") << 1000 << -30.0 << -30.0;
  QTest::newRow("on the 0 dB line") << 0 << 0.5 << 0.7;
  QTest::newRow("just above 0 dB") << -1 << 0.5 << 1.0;
  QTest::newRow("just below 0 dB") << 1 << -1.0 << -0.5;
}

void GraphEditTest::bandDragQuantisesAndLimits() {
  QFETCH(int, targetY);
  QFETCH(double, lowest);
  QFETCH(double, highest);
  Graph g(CFStatic::kInputEq);
  QVERIFY(g.active);
  CFilter& band = g.data.GetInput(0).GetFilter(2);
  // Start on band 2's marker and end at the 1000 Hz column at the chosen height.
  const QPoint from = Centre(band.GetMarkerRect());
  // Widget row of the 0 dB line, which targetY is measured from.
  const int zeroY = YOf(0, g.H()) + kPlotTop;
  const QPoint to(kPlotLeft + XOf(1000, g.W()),
                  std::clamp(zeroY + targetY, 0, g.graph->height() - 1));
  g.Drag(from, to);
  // The frequency must come straight from the release column through FreqOfX.
  QCOMPARE(band.GetFrequency(), FreqOfX(to.x() - kPlotLeft, g.W()));
  QVERIFY2(band.GetGain() >= lowest - 1e-9 && band.GetGain() <= highest + 1e-9,
           qPrintable(QString::number(band.GetGain())));
  // A drag clears the flat flag; after four moves the change counter reads 1.
  QCOMPARE(band.GetFlat(), 0);
  QCOMPARE(band.GetChanged(), 1);
  // Whole steps of 0.1 dB, never strictly between -0.5 and +0.5 dB.
  QCOMPARE(band.GetGain(), band.GetGainIndex() * 0.1 - 30.0);
  QVERIFY(std::abs(band.GetGain()) >= 0.5);
  // The release ends the drag.
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kNone);
}

void GraphEditTest::bandwidthHandlesKeepTheirRange_data() {
  QTest::addColumn<int>("modelType");
  QTest::addColumn<bool>("rightHandle");
  QTest::addColumn<int>("targetHz");
  QTest::addColumn<double>("octaves");
  // Model type 3 steps 0.01 octave, the others 0.05, and the rows expect 0.05 and 3.0 as the
  // limits. Each expected width is the octave distance from the 1000 Hz centre to the target: 2000
  // Hz and 500 Hz are one octave away, the centre itself gives the 0.05 minimum, and 20 Hz or 20
  // kHz reach the 3.0 maximum.
  QTest::newRow("fine, right, far") << 3 << true << 20000 << 3.0;
  QTest::newRow("fine, left, far") << 3 << false << 20 << 3.0;
  QTest::newRow("fine, onto the centre") << 3 << true << 1000 << 0.05;
  QTest::newRow("fine, one octave") << 3 << true << 2000 << 1.0;
  QTest::newRow("coarse, one octave") << 0 << false << 500 << 1.0;
}

void GraphEditTest::bandwidthHandlesKeepTheirRange() {
  QFETCH(int, modelType);
  QFETCH(bool, rightHandle);
  QFETCH(int, targetHz);
  QFETCH(double, octaves);
  Graph g(CFStatic::kOutputEq, modelType);
  QVERIFY(g.active);
  CFilter& band = g.data.GetOutput(0).GetFilter(3);
  // A known centre of 1000 Hz and +10 dB (index 400) lets the test check that a handle drag
  // changes neither.
  band.SetFrequency(1000);
  band.SetGainIndex(400);
  // 0.05 + 45 × 0.01 and 0.05 + 9 × 0.05 both give 0.5 octaves.
  band.SetBandwidthIndex(modelType == 3 ? 45 : 9);  // 0.5 octaves
  band.ClearChanged();
  // Redraw so the marker and handle rectangles match the settings just written.
  g.graph->Redraw();
  MoveTo(g.graph, Centre(band.GetMarkerRect()));  // selects the band
  QCOMPARE(g.graph->Selected(), &band);
  const QPoint handle = Centre(rightHandle ? band.GetBwRightRect() : band.GetBwLeftRect());
  // Hovering the handle must report the matching part before the drag starts.
  QTest::mouseMove(g.graph, handle);
  QCOMPARE(g.graph->Hover(), rightHandle ? CFStatic::Part::kRight : CFStatic::Part::kLeft);
  g.Drag(handle, QPoint(kPlotLeft + XOf(targetHz, g.W()), handle.y()));
  // The tolerance allows one fine step plus rounding.
  QVERIFY(std::abs(band.GetBandwidth() - octaves) < 0.011);
  // Snapped to the scale: a whole number of its steps.
  const double step = modelType == 3 ? 0.01 : 0.05;
  const double steps = (band.GetBandwidth() - 0.05) / step;
  QVERIFY(std::abs(steps - std::round(steps)) < 1e-9);
  // Only the bandwidth may change.
  QCOMPARE(band.GetFrequency(), 1000);
  QCOMPARE(band.GetGainIndex(), 400);
}

void GraphEditTest::crossoverMarkersStopAtEachOtherAndTheEnds() {
  Graph g(CFStatic::kCrossover);
  QVERIFY(g.active);
  CAudio_OutData& out = g.data.GetOutput(0);
  // The crossovers are set directly, then Redraw moves their markers to match.
  out.GetHighPass().SetFrequency(100);
  out.GetLowPass().SetFrequency(400);
  g.graph->Redraw();
  CFilter& high = out.GetHighPass();
  CFilter& low = out.GetLowPass();
  // Row of the high-pass marker, reused as the drag height for each later high-pass drag.
  const int y = Centre(high.GetMarkerRect()).y();
  // The high-pass never passes the low-pass.
  g.Drag(Centre(high.GetMarkerRect()), QPoint(kPlotLeft + XOf(5000, g.W()), y));
  // The high-pass stops at the low-pass's 400 Hz instead of following the pointer to 5000 Hz.
  QCOMPARE(high.GetFrequency(), 400);
  // The low-pass stops at the high-pass.
  const int lowY = Centre(low.GetMarkerRect()).y();
  // Moved to 200 Hz so the low-pass has room to be dragged down and meet it.
  high.SetFrequency(200);
  g.graph->Redraw();
  g.Drag(Centre(low.GetMarkerRect()), QPoint(kPlotLeft + XOf(50, g.W()), lowY));
  QCOMPARE(low.GetFrequency(), 200);
  // The ends mean off: 20 Hz high-pass, 20 kHz low-pass, both flat.
  g.Drag(Centre(low.GetMarkerRect()), QPoint(g.graph->width() - 1, lowY));
  QCOMPARE(low.GetFrequency(), 20000);
  g.Drag(Centre(high.GetMarkerRect()), QPoint(0, y));
  QCOMPARE(high.GetFrequency(), 20);
  // At these ends both filters must add 0 dB at every response point.
  for (double db : high.GetResponse()) {
    QCOMPARE(db, 0.0);
  }
  for (double db : low.GetResponse()) {
    QCOMPARE(db, 0.0);
  }
}

void GraphEditTest::crossoverOverviewEditsBandsAndCrossovers() {
  Graph g(CFStatic::kCrossoverOverview);
  QVERIFY(g.active);
  CAudio_OutData& out = g.data.GetOutput(0);
  CFilter& band = out.GetFilter(2);
  const QPoint bandFrom = Centre(band.GetMarkerRect());
  // 30 px right and 30 px up must raise the frequency and give a gain of at least 0.5 dB, as in
  // the EQ modes.
  g.Drag(bandFrom, bandFrom + QPoint(30, -30));
  QVERIFY(band.GetGain() >= 0.5);
  QVERIFY(band.GetFrequency() > 386);
  // The high-pass marker moves in frequency only.
  CFilter& high = out.GetHighPass();
  const QPoint from = Centre(high.GetMarkerRect());
  // Hovering the high-pass marker selects the crossover filter itself, reported with index
  // kOutputCount − 2.
  MoveTo(g.graph, from);
  QCOMPARE(g.graph->Selected(), &high);
  QCOMPARE(g.graph->SelectedIndex(), CEQ::kOutputCount - 2);
  // A diagonal drag: its 40 px downward part must be ignored, leaving the marker on its row, and
  // the low-pass must not be marked changed.
  g.Drag(from, from + QPoint(100, 40));
  QVERIFY(high.GetFrequency() > 20);
  QCOMPARE(Centre(high.GetMarkerRect()).y(), from.y());
  QCOMPARE(out.GetLowPass().GetChanged(), 0);
}

void GraphEditTest::ownerHearsOfADragWithin100MsAndOnlyOnce() {
  Graph g(CFStatic::kInputEq);
  QVERIFY(g.active);
  // Any QObject serves as owner; the test only needs one to be set for notifications to start.
  QObject owner;
  // filterDragged carries the dragged filter's index as its first argument.
  QSignalSpy told(g.graph, &CFStatic::filterDragged);
  // Without an owner a drag changes the filter and tells nobody.
  CFilter& band = g.data.GetInput(0).GetFilter(4);
  g.Drag(Centre(band.GetMarkerRect()), Centre(band.GetMarkerRect()) + QPoint(40, -30));
  // Waiting three notify periods gives any pending notification time to fire before the count is
  // checked.
  QTest::qWait(3 * CFStatic::kNotifyMs);
  QCOMPARE(told.count(), 0);
  QCOMPARE(band.GetChanged(), 1);

  g.graph->SetOwner(&owner);
  const QPoint from = Centre(band.GetMarkerRect());
  // Twelve moves with the button still held, so the notification must arrive during the drag and
  // not on release.
  g.Drag(from, from + QPoint(60, 20), 12, false);
  // QTRY runs the event loop while polling, so the graph's timer can fire; it must do so within
  // two periods.
  QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 2 * CFStatic::kNotifyMs);
  QCOMPARE(told.at(0).at(0).toInt(), 4);
  // Releasing must not send a second notification for the same drag.
  QTest::mouseRelease(g.graph, Qt::LeftButton, {}, from + QPoint(60, 20));
  QTest::qWait(3 * CFStatic::kNotifyMs);
  QCOMPARE(told.count(), 1);  // twelve moves, one notification
}

void GraphEditTest::lostFocusEndsTheDrag() {
  Graph g(CFStatic::kInputEq);
  QVERIFY(g.active);
  CFilter& band = g.data.GetInput(0).GetFilter(3);
  const QPoint from = Centre(band.GetMarkerRect());
  // Two moves with the button held leave the band mid-drag.
  g.Drag(from, from + QPoint(20, 0), 2, false);
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kMarker);
  // Frequency reached so far; nothing after the focus loss may change it.
  const int frequency = band.GetFrequency();
  // A message box pops up over the window while the button is still held.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("KorvexLink"),
                  QStringLiteral("    Device is error!    "), QMessageBox::Ok, &g.window);
  // open() shows the box modal to the window without blocking, so the test keeps running while
  // focus moves away.
  box.open();
  // QTRY waits until the focus change has been processed.
  QTRY_VERIFY(!g.graph->hasFocus());
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kNone);
  QVERIFY(!g.graph->Hot());
  box.close();
  // A later move over the plot must not revive the drag.
  QTest::mouseMove(g.graph, from + QPoint(120, 40));
  QCOMPARE(band.GetFrequency(), frequency);
  // Balances the earlier press.
  QTest::mouseRelease(g.graph, Qt::LeftButton, {}, from + QPoint(120, 40));
}

void GraphEditTest::moveWithoutButtonNeverChangesAFilter() {
  Graph g(CFStatic::kInputEq);
  QVERIFY(g.active);
  CFilter& band = g.data.GetInput(0).GetFilter(3);
  const QPoint from = Centre(band.GetMarkerRect());
  g.Drag(from, from + QPoint(20, 0), 2, false);
  const int frequency = band.GetFrequency();
  // The release went elsewhere: the next move arrives with no button held.
  QMouseEvent move(QEvent::MouseMove, from + QPoint(150, 50),
                   g.graph->mapToGlobal(from + QPoint(150, 50)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(g.graph, &move);
  // Such a move ends the drag and leaves the band where it was.
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kNone);
  QCOMPARE(band.GetFrequency(), frequency);
  // Balances the earlier press.
  QTest::mouseRelease(g.graph, Qt::LeftButton, {}, from);
}

void GraphEditTest::modeOrChannelChangeEndsDragAndHover() {
  Graph g(CFStatic::kInputEq);
  QVERIFY(g.active);
  CFilter& band = g.data.GetInput(0).GetFilter(3);
  const QPoint from = Centre(band.GetMarkerRect());
  g.Drag(from, from + QPoint(20, 0), 2, false);
  // Switching the input channel mid-drag must drop the drag, the hover and the selection at once.
  g.graph->SetCurrentInput(1);
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kNone);
  QCOMPARE(g.graph->Hover(), CFStatic::Part::kNone);
  QCOMPARE(g.graph->Selected(), nullptr);
  const int frequency = band.GetFrequency();
  // The old band must ignore moves after the switch.
  QTest::mouseMove(g.graph, from + QPoint(100, 0));
  QCOMPARE(band.GetFrequency(), frequency);
  QTest::mouseRelease(g.graph, Qt::LeftButton, {}, from + QPoint(100, 0));

  CFilter& other = g.data.GetInput(1).GetFilter(3);
  // A second drag, on input 1's band 3, this time ended by switching to the output EQ view.
  g.Drag(Centre(other.GetMarkerRect()), Centre(other.GetMarkerRect()) + QPoint(20, 0), 2, false);
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kMarker);
  g.graph->SetMode(CFStatic::kOutputEq);
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kNone);
  QCOMPARE(g.graph->Selected(), nullptr);
  // Without a position QTest releases at the widget's centre; this only closes the press.
  QTest::mouseRelease(g.graph, Qt::LeftButton);
}

void GraphEditTest::pressWithoutSelectionDoesNothing() {
  Graph g(CFStatic::kCrossover);
  QVERIFY(g.active);
  // mouseClick presses with no hover before it, so no filter is selected when the press arrives;
  // it must not select, drag or mark anything.
  QTest::mouseClick(g.graph, Qt::LeftButton, {}, QPoint(300, 100));
  QCOMPARE(g.graph->Selected(), nullptr);
  QCOMPARE(g.graph->Dragging(), CFStatic::Part::kNone);
  QCOMPARE(g.data.AnyMarked(), false);
}

void GraphEditTest::overviewAndLinkViewsIgnoreTheMouse() {
  // In the overview and both link views a full drag over a band's marker must neither select it
  // nor mark any data changed.
  for (int mode : {CFStatic::kOverview, CFStatic::kInputLinks, CFStatic::kOutputLinks}) {
    Graph g(mode);
    QVERIFY(g.active);
    // Input 0's band 3 only supplies a marker position to drag from.
    CFilter& band = g.data.GetInput(0).GetFilter(3);
    g.Drag(Centre(band.GetMarkerRect()), Centre(band.GetMarkerRect()) + QPoint(50, 50));
    QCOMPARE(g.graph->Selected(), nullptr);
    QCOMPARE(g.data.AnyMarked(), false);
  }
}

QTEST_MAIN(GraphEditTest)
#include "GraphEditTest.moc"
