// Runs a print job without a document view: prepare, the print dialog (with page ranges), then
// begin, one call per page and end on the chosen printer, with a progress dialog whose Cancel
// stops the job. Subclasses lay out and draw the pages.
#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace korvex {

enum class PrintOutcome { Printed, Cancelled, Failed };

class PrinterJob {
 public:
  static constexpr const char* kDefaultDocumentName = "senza nome";
  static constexpr const char* kProgressText = "Printing page %1 of %2...";
  static constexpr const char* kPrinterFailed = "The printer \"%1\" could not start printing.";
  static constexpr const char* kFileFailed = "The file \"%1\" could not be written: %2";

  // Shows the print dialog for `printer`, offering pages 1..pageCount; false = cancelled.
  using PrintDialogFunction = std::function<bool(QPrinter& printer, int pageCount)>;
  using MessageFunction = std::function<void(const QString& text)>;

  PrinterJob();
  virtual ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  void SetDocumentName(const QString& name) { documentName_ = name; }
  [[nodiscard]] const QString& DocumentName() const { return documentName_; }
  // Starts the print dialog with output to a PDF file chosen.
  void SetPrintToFile(bool toFile) { printToFile_ = toFile; }
  // Page margins in millimetres (10 on every side by default).
  void SetMargins(const QMarginsF& millimetres) { margins_ = millimetres; }
  [[nodiscard]] const QMarginsF& Margins() const { return margins_; }
  // Replace the platform's print dialog and the message box (tests, scripts).
  void SetPrintDialogFunction(PrintDialogFunction choose) { choosePrinter_ = std::move(choose); }
  void SetMessageFunction(MessageFunction show) { showMessage_ = std::move(show); }

  // The whole sequence on a printer the user picks; `parent` owns the dialogs.
  PrintOutcome Print(QWidget* parent);
  // Writes every page to the PDF file `path` (replaced only when the whole file is written);
  // with a `progressParent` a progress dialog shows and can cancel the export.
  PrintOutcome ExportPdf(const QString& path, QWidget* progressParent);
  // The text of the last failure.
  [[nodiscard]] const QString& Error() const { return error_; }

 protected:
  // Reads what is to be printed and measures it for `device`; false when there is nothing.
  virtual bool OnPreparePrinting(QPagedPaintDevice& device) = 0;
  // Measures again for the device the job prints on; returns the page count.
  virtual int OnBeginPrinting(QPagedPaintDevice& device) = 0;
  virtual void OnPrintPage(QPainter& painter, int page) = 0;
  virtual void OnEndPrinting() {}

 private:
  // Paints pages fromPage..toPage (0 = from the first / to the last) on a device that is set up.
  PrintOutcome PrintPages(QPagedPaintDevice& device, int fromPage, int toPage,
                          QWidget* progressParent, const std::function<void()>& abort,
                          const QString& failure);
  void SetUpPage(QPagedPaintDevice& device) const;
  PrintOutcome Fail(const QString& text);

  QString documentName_ = QString::fromLatin1(kDefaultDocumentName);
  bool printToFile_ = false;
  QMarginsF margins_{10.0, 10.0, 10.0, 10.0};
  PrintDialogFunction choosePrinter_;
  MessageFunction showMessage_;
  QString error_;
};

}  // namespace korvex
