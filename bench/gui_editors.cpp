// Editing costs on the 4x8 screen: one drag step of an EQ band in the response graph (the mouse
// move, the filter and its channel recomputed, the graph repainted) with all twelve curves shown
// and anti-aliasing on, and opening an EQ popup. Runs on the offscreen platform unless a display
// is given (QT_QPA_PLATFORM).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>

#include "QtBenchmarkMain.h"
#include "ShapedChannels.h"
#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "filters/EditorKinds.h"
#include "filters/EqPopup.h"
#include "model/Audio_Data.h"
#include "screens/VQ4_8View.h"

namespace korvex {
namespace {

void Move(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Mouse move to repaint done: the band follows the pointer back and forth between two points
// (every step changes the filter), and the graph paints the result into a pixmap the size of
// the screen's graph.
void BM_GraphDragStepTwelveCurves(benchmark::State& state) {
  CVQ4_8View screen;
  CAudio_Data data;
  CFStatic& graph = *screen.Graph();
  graph.Attach(&data);
  bench::ShapeChannels(data);
  screen.show();
  graph.SetMode(CFStatic::kOutputEq);
  graph.SetCurrentOutput(2);
  CFilter& band = data.GetOutput(2).GetFilter(3);
  const PlotPoint centre = band.GetMarkerRect().Centre();
  const QPoint from(centre.x, centre.y);
  Move(&graph, from, Qt::NoButton);
  Press(&graph, from);
  QPixmap target(graph.size());
  int step = 0;
  for (auto _ : state) {
    const QPoint to = from + QPoint((step % 2 == 0) ? 40 : -40, (step % 2 == 0) ? -20 : 20);
    ++step;
    Move(&graph, to, Qt::LeftButton);
    graph.render(&target);
  }
  if (graph.Dragging() != CFStatic::Part::kMarker) {
    state.SkipWithError("the drag ended");
  }
  state.counters["width"] = graph.width();
  state.counters["height"] = graph.height();
  graph.Attach(nullptr);
}
BENCHMARK(BM_GraphDragStepTwelveCurves)->Unit(benchmark::kMillisecond);

// Opening the 4x8 screen's output EQ popup: created, filled from the channel, the graph switched
// to the channel's EQ, and shown until its first paint.
void BM_OpenEqPopup(benchmark::State& state) {
  CVQ4_8View screen;
  CAudio_Data data;
  screen.Graph()->Attach(&data);
  bench::ShapeChannels(data);
  screen.show();
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    EqPopup popup(EqPopupKindNamed("Dsp48OutPutEQDlg"), data, *screen.Graph(), &screen);
    popup.ShowFor(3, 0x48);
    QPixmap target(popup.size());
    popup.render(&target);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    popup.HideEditor();
  }
  screen.Graph()->Attach(nullptr);
}
BENCHMARK(BM_OpenEqPopup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  return korvex::RunQtBenchmarks(argc, argv);
}
