// The main function of a benchmark program that needs a QApplication. Runs on the offscreen
// platform unless a display is given (QT_QPA_PLATFORM).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace korvex {

inline int RunQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace korvex
