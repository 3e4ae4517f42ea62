// Desktop screen costs: application start to the first painted 4x8 screen, a switch to another
// processor family, and one repaint of the response graph with all twelve channel curves at the
// screen's size. Runs on the offscreen platform unless a display is given (QT_QPA_PLATFORM).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include "FirstPaint.h"
#include "QtBenchmarkMain.h"
#include "ShapedChannels.h"
#include "app/KorvexLink.h"
#include "app/MainFrm.h"
#include "filters/CFStatic.h"
#include "model/Audio_Data.h"
#include "screens/VQ4_8View.h"

namespace korvex {
namespace {

// The documents and application-data folders of a run: a folder of the run's own, removed
// afterwards, so that the start's "MusicFile" folder is never left in the temporary folder.
struct RunFolders {
  QTemporaryDir folder;
  UserFolders Folders() const { return UserFolders{QDir(folder.path()), QDir(folder.path())}; }
};

void BM_StartToFirstPaintedScreen(benchmark::State& state) {
  const RunFolders run;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CKorvexLinkApp app;
    app.Start(run.Folders());
    ModelScreen* screen = app.MainFrame().Screen();
    const bool painted = bench::WaitForFirstPaint(*screen, clock, 10000);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (!painted) {
      state.SkipWithError("the screen was never painted");
    }
  }
}
BENCHMARK(BM_StartToFirstPaintedScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A model command: the open screen (and its session) closed, the family's screen and session
// built, until the new screen's first paint. Each iteration switches from the 4x8 screen to
// the family and back; only the way to the family is timed.
void BM_SwitchFamily(benchmark::State& state) {
  const auto family = static_cast<ScreenModel>(state.range(0));
  const RunFolders run;
  CKorvexLinkApp app;
  app.Start(run.Folders());
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    app.MainFrame().OpenModel(family);
    ModelScreen* screen = app.MainFrame().Screen();
    const bool painted = bench::WaitForFirstPaint(*screen, clock, 10000);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (!painted) {
      state.SkipWithError("the screen was never painted");
    }
    app.MainFrame().OpenModel(ScreenModel::k4x8);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SwitchFamily)
    ->Arg(static_cast<int>(ScreenModel::k2x4))
    ->Arg(static_cast<int>(ScreenModel::k2x6))
    ->Arg(static_cast<int>(ScreenModel::k3x6))
    ->Arg(static_cast<int>(ScreenModel::k4x8))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A graph at the screen's size showing all twelve shaped curves.
struct TwelveCurveGraph {
  TwelveCurveGraph() : graph(*screen.Graph()) {
    graph.Attach(&data);
    graph.Setup();
    bench::ShapeChannels(data);
    for (int i = 0; i < CAudio_Data::kInputs; ++i) {
      data.GetInput(i).RecomputeCurve();
    }
    for (int o = 0; o < CAudio_Data::kOutputs; ++o) {
      data.GetOutput(o).RecomputeCurve();
    }
    graph.Redraw();
  }
  ~TwelveCurveGraph() { graph.Attach(nullptr); }
  void Count(benchmark::State& state) const {
    state.counters["curves"] = static_cast<double>(graph.Curves().size());
    state.counters["width"] = graph.width();
    state.counters["height"] = graph.height();
  }

  CVQ4_8View screen;
  CAudio_Data data;
  CFStatic& graph;
};

// A repaint: what paintEvent does when nothing changed (copies the cache).
void BM_GraphRepaintTwelveCurves(benchmark::State& state) {
  TwelveCurveGraph fixture;
  QPixmap target(fixture.graph.size());
  for (auto _ : state) {
    fixture.graph.render(&target);
  }
  fixture.Count(state);
}
BENCHMARK(BM_GraphRepaintTwelveCurves)->Unit(benchmark::kMillisecond);

// The curves changed: rebuild the cache (anti-aliased Bezier curves over the cached grid),
// then repaint.
void BM_GraphRedrawTwelveCurves(benchmark::State& state) {
  TwelveCurveGraph fixture;
  QPixmap target(fixture.graph.size());
  for (auto _ : state) {
    fixture.graph.Redraw();
    fixture.graph.render(&target);
  }
  fixture.Count(state);
}
BENCHMARK(BM_GraphRedrawTwelveCurves)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  return korvex::RunQtBenchmarks(argc, argv);
}
