// The headless "--export-pdf" start of the desktop application.
#pragma once

#include <ostream>

#include "app/StartOptions.h"

namespace korvex {

// Renders the parameter list of `options.programFile` (a program file, or with `options.slot`
// one stored program of a bank file) for `options.model` into the PDF `options.exportPdf`,
// exactly as Print would, without showing a window. Messages go to `err`. Returns kExitOk, or
// kExitFailure when a file cannot be read or written.
[[nodiscard]] int ExportPdfAtStart(const StartOptions& options, std::ostream& err);

}  // namespace korvex
