// The parameter list of a program for a processor family, and the headless PDF export of it
// (`KorvexLink --export-pdf OUT.pdf [--model 24|26|36|48] [--slot N] FILE`).
#pragma once

#include <QString>
#include <optional>
#include <ostream>

#include "dataview/DataViewTable.h"

namespace korvex {

class DeviceSession;

// What the data view shows for a session: the compact layout for the 2x6 family, otherwise the
// full layout with the channels the screen shows (on the 4x8 screen, its configuration's).
[[nodiscard]] DataViewTable DataViewTableFor(const DeviceSession& session);

inline constexpr int kExportOk = 0;
inline constexpr int kExportFileFailed = 1;
inline constexpr int kExportUsage = 2;

// Loads the program file `file` (or, with a slot 1..30, program `slot` of the bank file `file`)
// for family `model` (24, 26, 36 or 48) and writes the pages Print would print for it to the
// PDF file `out`, without showing a window. Returns kExportOk, kExportFileFailed (cannot read
// or write; the reason goes to `err`) or kExportUsage (bad model or slot). Needs a
// QApplication (the offscreen platform is enough).
int ExportProgramPdf(const QString& out, int model, std::optional<int> slot, const QString& file,
                     std::ostream& err);
int ExportProgramPdf(const QString& out, int model, std::optional<int> slot, const QString& file);

}  // namespace korvex
