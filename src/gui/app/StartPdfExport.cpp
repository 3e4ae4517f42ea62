/*
 * Hands the headless export to ExportProgramPdf, turning the screen family into the number the
 * command line uses for it.
 */
#include "app/StartPdfExport.h"

#include "dataview/ProgramPdfExport.h"

namespace korvex {

namespace {

// The family as the command line names it.
int ModelNumber(ScreenModel model) {
  // A value not listed falls through to 48, as k4x8 does.
  switch (model) {
    case ScreenModel::k2x4:
      return 24;
    case ScreenModel::k2x6:
      return 26;
    case ScreenModel::k3x6:
      return 36;
    case ScreenModel::k4x8:
      break;
  }
  return 48;
}

}  // namespace

int ExportPdfAtStart(const StartOptions& options, std::ostream& err) {
  return ExportProgramPdf(options.exportPdf, ModelNumber(options.model), options.slot,
                          options.programFile, err);
}

}  // namespace korvex
