// "DataView": every parameter of the current program in one table (the full layout of the 4x8
// screen or the compact one of the 2x6 screen), with "Print" and "Export PDF...". It only reads.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "dataview/DataViewTable.h"
#include "dataview/PrinterJob.h"

class QPushButton;

namespace korvex {

class CListCtrlCl;
class DataViewModel;
class ListCtrlPrint;

class DataViewDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "DataView";
  static constexpr const char* kPrint = "Print";
  static constexpr const char* kExportPdf = "Export PDF...";
  static constexpr QColor kBackground{247, 247, 255};
  static constexpr QColor kTextColor{0, 0, 255};

  using SaveFileFunction = std::function<QString(QWidget* parent)>;

  explicit DataViewDlg(DataViewTable table, QWidget* parent = nullptr);
  ~DataViewDlg() override;

  [[nodiscard]] CListCtrlCl* List() const { return list_; }
  [[nodiscard]] DataViewModel* Model() const { return model_; }
  [[nodiscard]] QPushButton* PrintButton() const { return print_; }
  [[nodiscard]] QPushButton* ExportPdfButton() const { return exportPdf_; }

  // The printout of the list as it shows: title, "Page %d of %d", the list.
  [[nodiscard]] std::unique_ptr<ListCtrlPrint> MakePrintJob() const;

  // Replace the print dialog, the save dialog and message boxes (tests).
  void SetPrintDialogFunction(PrinterJob::PrintDialogFunction choose);
  void SetSaveFileFunction(SaveFileFunction choose) { chooseFile_ = std::move(choose); }
  void SetMessageFunction(PrinterJob::MessageFunction show) { showMessage_ = std::move(show); }

  // The outcome of the last print or export.
  [[nodiscard]] PrintOutcome LastOutcome() const { return lastOutcome_; }

 private:
  void OnPrint();
  void OnExportPdf();

  CListCtrlCl* list_ = nullptr;
  DataViewModel* model_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* exportPdf_ = nullptr;
  QString printHeader_;
  PrinterJob::PrintDialogFunction choosePrinter_;
  SaveFileFunction chooseFile_;
  PrinterJob::MessageFunction showMessage_;
  PrintOutcome lastOutcome_ = PrintOutcome::Cancelled;
};

}  // namespace korvex
