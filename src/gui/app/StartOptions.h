// The desktop application's command line: which screen opens, which link it makes at start, which
// program file it opens, and the headless PDF export. One parser for all of them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "link/ConnectDlg.h"
#include "programs/FileProfile.h"

namespace korvex {

struct StartOptions {
  ScreenModel model = ScreenModel::k4x8;
  // The link made at start, as the connect dialog would return it; none = the screen opens
  // unlinked.
  std::optional<ConnectSettings> link;
  // Opened in the screen (after the connect read-back when a link is made); empty = none.
  QString programFile;
  // Headless export of the program file's parameter list to this PDF; empty = normal start.
  QString exportPdf;
  // The stored program of a bank file to export; none = the file's live program.
  std::optional<int> slot;
};

enum class StartAction { Run, ExportPdf, Help, Version, UsageError };

struct ParsedStart {
  StartAction action = StartAction::Run;
  StartOptions options;
  // Help or version text for standard output; for a usage error the reason and the usage lines
  // for standard error.
  QString text;
};

// Parses the whole argument list (the program name first). Pure: prints nothing, exits nothing.
// Qt's own window-system options (-platform, -style, ...) are accepted and left to QApplication.
[[nodiscard]] ParsedStart ParseStartOptions(const QStringList& arguments);

// The exit status for each outcome that ends the program at once.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace korvex
