#include "app/StartPdfExport.h"

namespace korvex {

// The parameter list's printing is not part of the application yet; until it is, the export
// says so and fails instead of writing nothing silently.
int ExportPdfAtStart(const StartOptions& /*options*/, QTextStream& err) {
  err << "KorvexLink: PDF export is not available in this version\n";
  return kExitFailure;
}

}  // namespace korvex
