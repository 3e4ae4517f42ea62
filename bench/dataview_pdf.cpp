// Data view costs with a full 4x8 program (73 rows, 13 columns): filling the view (table built
// from the data set, dialog and list made, shown and painted once) and exporting its printout to
// a PDF file, apart and together. Runs on the offscreen platform unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "../tests/gui/DataViewSupport.h"
#include "QtBenchmarkMain.h"
#include "dataview/DataViewDlg.h"
#include "dataview/ListCtrlCl.h"
#include "dataview/ListCtrlPrint.h"
#include "dataview/ProgramPdfExport.h"
#include "session/DeviceSession.h"

namespace korvex {
namespace {

struct FullProgram {
  FullProgram() { test::FillRichProgram(session.Data()); }
  DeviceSession session{ScreenModel::k4x8};
  QTemporaryDir folder;
};

// The view on screen: table from the data set, dialog, first paint of the list.
std::unique_ptr<DataViewDlg> FillView(const DeviceSession& session) {
  auto dialog = std::make_unique<DataViewDlg>(DataViewTableFor(session));
  dialog->show();
  dialog->List()->viewport()->grab();
  return dialog;
}

void Export(const DataViewDlg& dialog, const QString& path, benchmark::State& state) {
  if (dialog.MakePrintJob()->ExportPdf(path, nullptr) != PrintOutcome::Printed) {
    state.SkipWithError("the PDF could not be written");
  }
}

void BM_FillView(benchmark::State& state) {
  FullProgram program;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FillView(program.session));
  }
}
BENCHMARK(BM_FillView)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State& state) {
  FullProgram program;
  const auto dialog = FillView(program.session);
  const QString path = program.folder.filePath(QStringLiteral("program.pdf"));
  for (auto _ : state) {
    Export(*dialog, path, state);
  }
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_FillViewAndExportPdf(benchmark::State& state) {
  FullProgram program;
  const QString path = program.folder.filePath(QStringLiteral("program.pdf"));
  for (auto _ : state) {
    const auto dialog = FillView(program.session);
    Export(*dialog, path, state);
  }
}
BENCHMARK(BM_FillViewAndExportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  return korvex::RunQtBenchmarks(argc, argv);
}
