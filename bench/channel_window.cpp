// Opening a channel window: the block click of a model screen to the window's first paint
// (window and all its pages built, the page read from the records, shown), and a click on a
// block of a window already open (switch page, refresh). Offscreen platform unless a display
// is given (QT_QPA_PLATFORM).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <array>
#include <memory>

#include "FirstPaint.h"
#include "editors/ChannelWindows.h"
#include "session/DeviceSession.h"

namespace korvex {
namespace {

constexpr std::array kModels{ScreenModel::k2x4, ScreenModel::k2x6, ScreenModel::k3x6,
                             ScreenModel::k4x8};

// range(0): model (0 2x4, 1 2x6, 2 3x6, 3 4x8); range(1): 0 inputs, 1 outputs.
void BM_OpenChannelWindow(benchmark::State& state) {
  DeviceSession session(kModels.at(static_cast<std::size_t>(state.range(0))));
  const Side side = state.range(1) == 0 ? Side::Input : Side::Output;
  QWidget screen;
  screen.show();
  for (auto _ : state) {
    ChannelWindows windows(session, screen, nullptr, nullptr);
    QElapsedTimer clock;
    clock.start();
    windows.Open(side, 1, ScreenIntent::GainEditor);
    ChannelWindow* window = windows.Window(side);
    const bool painted = bench::WaitForFirstPaint(*window, clock, 5000);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (!painted) {
      state.SkipWithError("the window was never painted");
    }
  }
}
BENCHMARK(BM_OpenChannelWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({1, 1})
    ->Args({0, 0});

// A block click while the window is open: another page and channel, refreshed from records.
void BM_SwitchOpenWindow(benchmark::State& state) {
  DeviceSession session(ScreenModel::k4x8);
  QWidget screen;
  screen.show();
  ChannelWindows windows(session, screen, nullptr, nullptr);
  windows.Open(Side::Output, 0, ScreenIntent::GainEditor);
  int turn = 0;
  for (auto _ : state) {
    const ScreenIntent editor =
        turn % 2 == 0 ? ScreenIntent::LimitEditor : ScreenIntent::DelayEditor;
    windows.Open(Side::Output, turn % 8, editor);
    QApplication::processEvents();
    ++turn;
  }
}
BENCHMARK(BM_SwitchOpenWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
