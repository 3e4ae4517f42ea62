/*
 * Exports a program to PDF without a window. Bad model, slot or missing names are rejected first
 * with the usage code. Next the file is loaded into a DeviceSession, and the data view table for
 * the session's model is built. The data view dialog then supplies its print job, whose messages
 * go to `err`. ExportPdf runs without a progress dialog.
 */
#include "dataview/ProgramPdfExport.h"

#include <iostream>

#include "dataview/DataViewDlg.h"
#include "dataview/ListCtrlPrint.h"
#include "session/DeviceSession.h"

namespace korvex {

namespace {

constexpr const char* kProgram = "KorvexLink: ";

// Strips only spaces. A text of nothing but spaces becomes empty.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Without a slot, reads a single program file. With a slot, it loads the whole bank file, then
// loads that slot's image into the session data.
bool LoadInto(DeviceSession& session, const QString& file, std::optional<int> slot) {
  const std::filesystem::path path = file.toStdString();
  if (!slot) {
    return session.ReadProgramFile(path);
  }
  if (!session.LoadBankFile(path)) {
    return false;
  }
  session.Data().LoadFromImage(session.Document().BankSlot(*slot));
  return true;
}

}  // namespace

DataViewTable DataViewTableFor(const DeviceSession& session) {
  if (session.Profile().model == ScreenModel::k2x6) {
    return BuildCompactDataView(session.Data());
  }
  return BuildFullDataView(session.Data(), session.InputCount(), session.OutputCount(),
                           kDataViewVersionTitle);
}

int ExportProgramPdf(const QString& out, int model, std::optional<int> slot, const QString& file,
                     std::ostream& err) {
  ScreenModel family{};
  // The number is checked as text, the way a --model argument would read.
  if (!ModelFromText(std::to_string(model), family)) {
    err << kProgram << "--model must be 24, 26, 36 or 48\n";
    return kExportUsage;
  }
  if (slot && (*slot < 1 || *slot > 30)) {
    err << kProgram << "--slot must be 1 to 30\n";
    return kExportUsage;
  }
  if (out.isEmpty() || file.isEmpty()) {
    err << kProgram << "--export-pdf needs an output file and a program or bank file\n";
    return kExportUsage;
  }
  DeviceSession session(family);
  if (!LoadInto(session, file, slot)) {
    // The session's own message explains why the load failed.
    err << kProgram << file.toStdString() << ": " << Trimmed(session.LastMessage()) << "\n";
    return kExportFileFailed;
  }
  const DataViewDlg view(DataViewTableFor(session));
  const auto job = view.MakePrintJob();
  job->SetMessageFunction(
      [&err](const QString& text) { err << kProgram << text.toStdString() << "\n"; });
  return job->ExportPdf(out, nullptr) == PrintOutcome::Printed ? kExportOk : kExportFileFailed;
}

int ExportProgramPdf(const QString& out, int model, std::optional<int> slot, const QString& file) {
  return ExportProgramPdf(out, model, slot, file, std::cerr);
}

}  // namespace korvex
