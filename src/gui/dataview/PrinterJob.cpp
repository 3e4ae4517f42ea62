/*
 * Runs a print job and handles its outcome. Print and ExportPdf each set up a device with the
 * margins and document name, then call OnPreparePrinting. Each hands the device to PrintPages.
 * PrintPages opens the painter, asks OnBeginPrinting for the page count, and clamps the page
 * range. It paints each page, starting a new page between them, then calls OnEndPrinting once
 * painting has begun. Failures go through Fail, which records error_ and reports it through
 * showMessage_. Both the dialog function and the message function can be replaced.
 */
#include "dataview/PrinterJob.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <algorithm>
#include <memory>

namespace korvex {

PrinterJob::PrinterJob()
    : choosePrinter_([](QPrinter& printer, int pageCount) {
        // Offers a page range limited to 1..pageCount.
        QPrintDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pageCount);
        return dialog.exec() == QDialog::Accepted;
      }),
      showMessage_([](const QString& text) { QMessageBox::warning(nullptr, QString(), text); }) {}

PrinterJob::~PrinterJob() = default;

void PrinterJob::SetUpPage(QPagedPaintDevice& device) const {
  device.setPageMargins(margins_, QPageLayout::Millimeter);
}

PrintOutcome PrinterJob::Fail(const QString& text) {
  error_ = text;
  showMessage_(text);
  return PrintOutcome::Failed;
}

PrintOutcome PrinterJob::Print(QWidget* parent) {
  error_.clear();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(documentName_);
  if (printToFile_) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
  SetUpPage(printer);
  if (!OnPreparePrinting(printer)) {
    return PrintOutcome::Cancelled;
  }
  // Measures once here to give the dialog its page count. PrintPages measures again for whichever
  // printer the user chose.
  const int pages = OnBeginPrinting(printer);
  if (!choosePrinter_(printer, pages)) {
    return PrintOutcome::Cancelled;
  }
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  // This text is built after the dialog, because only then are the printer name or output file
  // known.
  const QString failure =
      toFile ? QString::fromLatin1(kFileFailed)
                   .arg(printer.outputFileName(), QStringLiteral("it cannot be opened for writing"))
             : QString::fromLatin1(kPrinterFailed).arg(printer.printerName());
  // Zero means the whole document. Any other choice in the dialog prints every page.
  int from = 0;
  int to = 0;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage();
    to = printer.toPage();
  }
  return PrintPages(
      printer, from, to, parent, [&printer] { printer.abort(); }, failure);
}

PrintOutcome PrinterJob::ExportPdf(const QString& path, QWidget* progressParent) {
  error_.clear();
  // QSaveFile writes to a temporary file, so an existing file at `path` is replaced only on
  // commit. Cancelling leaves the old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return Fail(QString::fromLatin1(kFileFailed).arg(path, file.errorString()));
  }
  PrintOutcome outcome = PrintOutcome::Failed;
  {
    // The writer lives in its own block, so it is destroyed before the file is committed or
    // cancelled.
    QPdfWriter writer(&file);
    writer.setTitle(documentName_);
    writer.setCreator(QStringLiteral("KorvexLink"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    SetUpPage(writer);
    if (!OnPreparePrinting(writer)) {
      file.cancelWriting();
      return PrintOutcome::Cancelled;
    }
    outcome = PrintPages(
        writer, 0, 0, progressParent, [] {},
        QString::fromLatin1(kFileFailed).arg(path, file.errorString()));
  }
  if (outcome != PrintOutcome::Printed) {
    file.cancelWriting();
    return outcome;
  }
  if (!file.commit()) {
    return Fail(QString::fromLatin1(kFileFailed).arg(path, file.errorString()));
  }
  return outcome;
}

PrintOutcome PrinterJob::PrintPages(QPagedPaintDevice& device, int fromPage, int toPage,
                                    QWidget* progressParent, const std::function<void()>& abort,
                                    const QString& failure) {
  QPainter painter;
  if (!painter.begin(&device)) {
    return Fail(failure);
  }
  const int pageCount = OnBeginPrinting(device);
  // Clamps the range to the document. For example, with 5 pages, 0..0 gives 1..5 and 7..0 gives
  // 5..5. A range of 3..2 gives 3..3, because the last page is never below the first.
  const int first = std::clamp(fromPage > 0 ? fromPage : 1, 1, pageCount);
  const int last = std::clamp(toPage > 0 ? toPage : pageCount, first, pageCount);
  std::unique_ptr<QProgressDialog> progress;
  if (progressParent != nullptr) {
    progress = std::make_unique<QProgressDialog>(QString(), QObject::tr("Cancel"), 0,
                                                 last - first + 1, progressParent);
    progress->setWindowTitle(documentName_);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
  }
  PrintOutcome outcome = PrintOutcome::Printed;
  for (int page = first; page <= last; ++page) {
    if (progress) {
      progress->setLabelText(QString::fromLatin1(kProgressText).arg(page).arg(last));
      progress->setValue(page - first);
      // Cancelling is checked before each page is drawn. It calls `abort`, which aborts the
      // printer in Print and does nothing in ExportPdf.
      if (progress->wasCanceled()) {
        outcome = PrintOutcome::Cancelled;
        abort();
        break;
      }
    }
    if (page > first) {
      device.newPage();
    }
    OnPrintPage(painter, page);
  }
  // Runs on cancel as well, so the painter always ends and the subclass always gets OnEndPrinting.
  painter.end();
  OnEndPrinting();
  if (progress) {
    progress->setValue(last - first + 1);
  }
  return outcome;
}

}  // namespace korvex
