// Printing the data view and exporting it to PDF, read back as a reader sees the file
// (pdfinfo, pdftotext): page counts, every row once and in order, the page texts, nothing
// outside the printable area; the print path, its failures and Cancel.
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sstream>

#include "DataViewSupport.h"
#include "dataview/DataViewDlg.h"
#include "dataview/ListCtrlPrint.h"
#include "dataview/ProgramPdfExport.h"
#include "session/DeviceSession.h"

using namespace korvex;

namespace {

// A table of `rows` rows whose every cell says where it is ("r0007c2").
DataViewTable NumberedTable(int rows) {
  // Cells are zero-padded to four digits, so none can be a substring of another, and a search for
  // one finds that one cell only.
  DataViewTable table;
  table.columns = {{"Args", 100}, {"Input A", 80}, {"Output1", 80}};
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < 3; ++c) {
      row.push_back(QStringLiteral("r%1c%2").arg(r, 4, 10, QLatin1Char('0')).arg(c).toStdString());
    }
    table.cells.push_back(std::move(row));
  }
  // The print header is two CRLF-separated lines, and every page must show the second one.
  table.printHeader = "Driver Type\xEF\xBC\x9AKorvexLink\r\nProgram Name:Numbered";
  return table;
}

// 10 mm in points.
constexpr double kMarginPoints = 10.0 / 25.4 * 72.0;

}  // namespace

class DataViewPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void pagesRowsAndPageTexts_data();
  void pagesRowsAndPageTexts();
  void everyProgramRowIsPrintedInOrder();
  void headlessExportExitCodes_data();
  void headlessExportExitCodes();
  void printGoesToTheChosenPagesOfThePrinter();
  void printerThatCannotStartGivesAMessage();
  void cancelLeavesThePreviousFile();

 private:
  // Every output file goes in the temporary directory, which is removed together with the test
  // object.
  QString Path(const QString& name) const { return dir_.filePath(name); }
  int RowsPerPage();

  QTemporaryDir dir_;
  // Collects every message the dialog reports through its message function.
  QStringList messages_;
};

// Checks that pdfinfo can be run, so later failures cannot come from a missing tool.
void DataViewPdfTest::initTestCase() {
  QVERIFY(dir_.isValid());
  const test::PdfText version = test::RunPdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-v")});
  QVERIFY2(version.ok, qPrintable(version.error));
}

// The rows one A4 page takes, as the printout measures them.
int DataViewPdfTest::RowsPerPage() {
  // Exports a one-row table and reads the page layout. A failed export returns -1, which fails the
  // range check in the data function.
  DataViewDlg dialog(NumberedTable(1));
  auto job = dialog.MakePrintJob();
  if (job->ExportPdf(Path(QStringLiteral("probe.pdf")), nullptr) != PrintOutcome::Printed) {
    return -1;
  }
  return job->Layout().rowsPerPage;
}

void DataViewPdfTest::pagesRowsAndPageTexts_data() {
  // The page boundaries are measured rather than fixed, so the rows below land exactly on a
  // boundary or one row past it. For example, 7 * perPage + 5 rows need eight pages.
  const int perPage = RowsPerPage();
  // 8 pt rows with a little room on about 27.7 cm of A4 less the title: some 40 to 60 rows.
  QVERIFY2(perPage >= 35 && perPage <= 65, qPrintable(QString::number(perPage)));
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("pages");
  QTest::newRow("one row") << 1 << 1;
  QTest::newRow("exactly one page") << perPage << 1;
  QTest::newRow("one row more") << perPage + 1 << 2;
  QTest::newRow("exactly three pages") << 3 * perPage << 3;
  QTest::newRow("many pages") << 7 * perPage + 5 << 8;
  QTest::newRow("empty table: one page with the captions") << 0 << 1;
}

void DataViewPdfTest::pagesRowsAndPageTexts() {
  QFETCH(int, rows);
  QFETCH(int, pages);
  const QString pdf = Path(QStringLiteral("rows-%1.pdf").arg(rows));
  DataViewDlg dialog(NumberedTable(rows));
  QCOMPARE(dialog.MakePrintJob()->ExportPdf(pdf, nullptr), PrintOutcome::Printed);
  QCOMPARE(test::PdfPages(pdf), pages);

  // Every row once, in order, and on each page its "Page N of M" and the captions.
  const QString all = test::PdfPageText(pdf);
  // Forward-only cursor: each cell must be found at or after the previous one. indexOf returns -1
  // when it is not, which fails the check.
  qsizetype at = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 3; ++c) {
      const QString cell = QStringLiteral("r%1c%2").arg(r, 4, 10, QLatin1Char('0')).arg(c);
      QCOMPARE(all.count(cell), 1);
      const qsizetype found = all.indexOf(cell, at);
      QVERIFY2(found >= at, qPrintable(cell + QStringLiteral(" out of order")));
      at = found;
    }
  }
  for (int page = 1; page <= pages; ++page) {
    const QString text = test::PdfPageText(pdf, page);
    QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)),
             qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("Program Name:Numbered")));
    QVERIFY(text.contains(QStringLiteral("Input A")));
  }

  // Nothing is outside the printable area (the page less 10 mm on every side).
  const std::vector<test::WordBox> words = test::PdfWords(pdf);
  QVERIFY(!words.empty());
  for (const test::WordBox& word : words) {
    // A 0.5 pt tolerance on each side of the 10 mm margin absorbs rounding in the word boxes
    // pdftotext reports.
    const bool inside = word.xMin >= kMarginPoints - 0.5 && word.yMin >= kMarginPoints - 0.5 &&
                        word.xMax <= word.pageWidth - kMarginPoints + 0.5 &&
                        word.yMax <= word.pageHeight - kMarginPoints + 0.5;
    QVERIFY2(inside, qPrintable(QStringLiteral("\"%1\" on page %2 at %3,%4-%5,%6")
                                    .arg(word.word)
                                    .arg(word.page)
                                    .arg(word.xMin)
                                    .arg(word.yMin)
                                    .arg(word.xMax)
                                    .arg(word.yMax)));
  }
}

// A program is saved to disk and exported without a window. The table is then rebuilt from the
// same session, to check that each row appears in the PDF in order.
void DataViewPdfTest::everyProgramRowIsPrintedInOrder() {
  DeviceSession session(ScreenModel::k4x8);
  test::FillRichProgram(session.Data());
  const QString program = Path(QStringLiteral("rich.dia1"));
  QVERIFY(session.SaveProgramFile(program.toStdString()));
  const QString pdf = Path(QStringLiteral("rich.pdf"));
  std::ostringstream err;
  // A successful export returns kExportOk and writes nothing to the error stream.
  QCOMPARE(ExportProgramPdf(pdf, 48, std::nullopt, program, err), kExportOk);
  QCOMPARE(QString::fromStdString(err.str()), QString());

  const DataViewTable table = DataViewTableFor(session);
  QCOMPARE(table.RowCount(), 73);
  // The title block: the print header's two lines as the data view gives them.
  const QString first = test::PdfPageText(pdf, 1);
  QVERIFY2(first.contains(QStringLiteral("Driver Type\uFF1AKorvexLink")),
           qPrintable(first.left(200)));
  QVERIFY(first.contains(QStringLiteral("Program Name:Festival")));
  const int pages = test::PdfPages(pdf);
  QCOMPARE(pages, 2);
  // Each printed line of the table holds its row's non-empty cells, left to right; the lines
  // follow the table's rows in order.
  QStringList lines;
  for (int page = 1; page <= pages; ++page) {
    QVERIFY(test::PdfPageText(pdf, page).contains(QStringLiteral("Page %1 of 2").arg(page)));
    lines += test::PdfPageText(pdf, page).split(QLatin1Char('\n'));
  }
  qsizetype line = 0;
  // Rows with no text are skipped, and the rest must each match a later line than the one before.
  for (const auto& row : table.cells) {
    QStringList cells;
    for (const std::string& cell : row) {
      if (!cell.empty()) {
        cells << QString::fromStdString(cell);
      }
    }
    if (cells.isEmpty()) {
      continue;
    }
    // Every non-word character is escaped and the cells are joined by whitespace. Cells "CH_A" and
    // "1.5" give ^\s*CH_A\s+1\.5\s*$, so a line matches only if it holds exactly those cells.
    const QRegularExpression pattern(
        QStringLiteral("^\\s*") +
        cells.replaceInStrings(QRegularExpression(QStringLiteral("(\\W)")), QStringLiteral("\\\\1"))
            .join(QStringLiteral("\\s+")) +
        QStringLiteral("\\s*$"));
    while (line < lines.size() && !pattern.match(lines[line]).hasMatch()) {
      ++line;
    }
    QVERIFY2(
        line < lines.size(),
        qPrintable(
            QStringLiteral("row \"%1\" not found in order").arg(QString::fromStdString(row[0]))));
    // Moves past the matched line, so two identical rows need two separate lines.
    ++line;
  }
}

// Exit code 0 is success, 1 a missing input or unwritable output, and 2 a bad argument: unknown
// model, slot 31 with thirty bank slots, or no file. The message must name the file or the option
// at fault.
void DataViewPdfTest::headlessExportExitCodes_data() {
  QTest::addColumn<QString>("out");
  QTest::addColumn<int>("model");
  QTest::addColumn<int>("slot");  // 0: none
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("message");
  QTest::newRow("bank program 3, 2x6 compact") << "bank.pdf" << 26 << 3 << "bank.dat26" << 0 << "";
  QTest::newRow("missing program file")
      << "missing.pdf" << 48 << 0 << "nothing.dia1" << 1 << "nothing.dia1";
  QTest::newRow("unwritable output")
      << "no/such/folder/out.pdf" << 48 << 0 << "plain.dia1" << 1 << "no/such/folder/out.pdf";
  QTest::newRow("unknown model") << "x.pdf" << 47 << 0 << "plain.dia1" << 2 << "--model";
  QTest::newRow("slot out of range") << "x.pdf" << 48 << 31 << "bank.dat26" << 2 << "--slot";
  QTest::newRow("no file named") << "x.pdf" << 48 << 0 << "" << 2 << "--export-pdf";
}

void DataViewPdfTest::headlessExportExitCodes() {
  QFETCH(QString, out);
  QFETCH(int, model);
  QFETCH(int, slot);
  QFETCH(QString, file);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  {
    DeviceSession plain(ScreenModel::k4x8);
    QVERIFY(plain.SaveProgramFile(Path(QStringLiteral("plain.dia1")).toStdString()));
    DeviceSession bank(ScreenModel::k2x6);
    // Slots are named "Slot1" to "Slot30", so exporting slot 3 must show "Program Name:Slot3".
    for (int s = 1; s <= 30; ++s) {
      bank.Document().BankSlot(s).name = "Slot" + std::to_string(s);
    }
    QVERIFY(bank.SaveBankFile(Path(QStringLiteral("bank.dat26")).toStdString()));
  }
  std::ostringstream err;
  const std::optional<int> chosen = slot == 0 ? std::nullopt : std::optional<int>(slot);
  const QString input = file.isEmpty() ? QString() : Path(file);
  QCOMPARE(ExportProgramPdf(Path(out), model, chosen, input, err), exitCode);
  const QString said = QString::fromStdString(err.str());
  if (exitCode == kExportOk) {
    QCOMPARE(said, QString());
    QCOMPARE(test::PdfPages(Path(out)), 1);
    const QString text = test::PdfPageText(Path(out));
    QVERIFY(text.contains(QStringLiteral("Program Name:Slot3")));
    QVERIFY(text.contains(QStringLiteral("CH_A")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
  } else {
    // Every error message starts with the program's prefix.
    QVERIFY2(said.startsWith(QStringLiteral("KorvexLink: ")) && said.contains(message),
             qPrintable(said));
    // A failed export leaves no output file behind.
    QVERIFY(!QFile::exists(Path(out)));
  }
}

void DataViewPdfTest::printGoesToTheChosenPagesOfThePrinter() {
  DataViewDlg dialog(NumberedTable(200));
  const QString pdf = Path(QStringLiteral("printed.pdf"));
  int offered = 0;
  // Takes the place of the print dialog: it records the page count offered, sends the job to a PDF
  // file and asks for pages 2 to 3 only.
  dialog.SetPrintDialogFunction([&](QPrinter& printer, int pageCount) {
    offered = pageCount;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    return true;
  });
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  QCOMPARE(dialog.LastOutcome(), PrintOutcome::Printed);
  const int perPage = RowsPerPage();
  // Rounds up: 200 rows at 50 per page would give 4 pages.
  const int pages = (200 + perPage - 1) / perPage;
  QCOMPARE(offered, pages);
  QCOMPARE(test::PdfPages(pdf), 2);
  // The printed pages keep the full document's numbering, so sheet 1 says "Page 2".
  QVERIFY(test::PdfPageText(pdf, 1).contains(QStringLiteral("Page 2 of %1").arg(pages)));
  QVERIFY(test::PdfPageText(pdf, 2).contains(QStringLiteral("Page 3 of %1").arg(pages)));
  // Page 2 starts with the row after page 1's last.
  QVERIFY(test::PdfPageText(pdf, 1).contains(
      QStringLiteral("r%1c0").arg(perPage, 4, 10, QLatin1Char('0'))));
  QVERIFY(!test::PdfPageText(pdf).contains(
      QStringLiteral("r%1c0").arg(perPage - 1, 4, 10, QLatin1Char('0'))));

  // A cancelled print dialog prints nothing.
  QFile::remove(pdf);
  // Returning false acts like pressing Cancel in the print dialog.
  dialog.SetPrintDialogFunction([](QPrinter&, int) { return false; });
  QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  QCOMPARE(dialog.LastOutcome(), PrintOutcome::Cancelled);
  QVERIFY(!QFile::exists(pdf));
}

// The printer writes into a folder that does not exist, so starting the print fails. Exactly one
// message must name the path.
void DataViewPdfTest::printerThatCannotStartGivesAMessage() {
  DataViewDlg dialog(NumberedTable(10));
  const QString pdf = Path(QStringLiteral("missing-folder/printed.pdf"));
  dialog.SetPrintDialogFunction([&](QPrinter& printer, int) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  messages_.clear();
  dialog.SetMessageFunction([this](const QString& text) { messages_ << text; });
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  QCOMPARE(dialog.LastOutcome(), PrintOutcome::Failed);
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_.first().contains(pdf), qPrintable(messages_.first()));

  // The same for an export to a folder that does not exist, chosen in the save dialog.
  messages_.clear();
  // The save dialog is bypassed and always returns the same path in the missing folder.
  dialog.SetSaveFileFunction([&](QWidget*) { return pdf; });
  QTest::mouseClick(dialog.ExportPdfButton(), Qt::LeftButton);
  QCOMPARE(dialog.LastOutcome(), PrintOutcome::Failed);
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_.first().contains(pdf), qPrintable(messages_.first()));
}

void DataViewPdfTest::cancelLeavesThePreviousFile() {
  const QString pdf = Path(QStringLiteral("kept.pdf"));
  {
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous");
  }
  // 2000 rows make the export long enough for the progress dialog to come up.
  DataViewDlg dialog(NumberedTable(2000));
  dialog.SetSaveFileFunction([&](QWidget*) { return pdf; });
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // Presses the progress dialog's Cancel as soon as it is up (bounded number of looks).
  int looks = 0;
  QTimer presser;
  // mouseClick blocks until the export returns, so this zero-interval timer fires from the event
  // processing while the export runs. It stops after 500 looks if no progress dialog appears.
  connect(&presser, &QTimer::timeout, &dialog, [&] {
    ++looks;
    auto* progress = dialog.findChild<QProgressDialog*>();
    if (progress != nullptr && progress->isVisible()) {
      // The progress dialog's push button is taken as its Cancel.
      if (auto* cancel = progress->findChild<QPushButton*>()) {
        QTest::mouseClick(cancel, Qt::LeftButton);
        presser.stop();
      }
    } else if (looks > 500) {
      presser.stop();
    }
  });
  presser.start(0);
  QTest::mouseClick(dialog.ExportPdfButton(), Qt::LeftButton);
  presser.stop();
  QCOMPARE(dialog.LastOutcome(), PrintOutcome::Cancelled);
  QFile kept(pdf);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  // A cancelled export leaves the earlier file's bytes unchanged.
  QCOMPARE(kept.readAll(), QByteArray("previous"));

  // Without Cancel the export replaces it.
  QTest::mouseClick(dialog.ExportPdfButton(), Qt::LeftButton);
  QCOMPARE(dialog.LastOutcome(), PrintOutcome::Printed);
  // At most 65 rows per page, 2000 rows need at least 31 pages.
  QVERIFY(test::PdfPages(pdf) > 30);
}

QTEST_MAIN(DataViewPdfTest)
#include "DataViewPdfTest.moc"
