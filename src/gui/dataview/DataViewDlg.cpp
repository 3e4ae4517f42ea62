/*
 * Builds the read-only DataView dialog: the table goes into a DataViewModel shown by a
 * CListCtrlCl, whose column alignments and widths come from the table's columns. Print and Export
 * PDF each build a fresh job with MakePrintJob and keep its PrintOutcome in lastOutcome_. The save
 * dialog and message boxes get real-dialog defaults here. Like the printer dialog, they can be
 * replaced through std::function setters before a button is pressed.
 */
#include "dataview/DataViewDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "dataview/DataViewModel.h"
#include "dataview/ListCtrlCl.h"
#include "dataview/ListCtrlPrint.h"

namespace korvex {

namespace {

constexpr int kLabelAlignment = 0;  // left
constexpr int kValueAlignment = 1;  // centred
constexpr int kListHeight = 560;

}  // namespace

DataViewDlg::DataViewDlg(DataViewTable table, QWidget* parent)
    : QDialog(parent),
      list_(new CListCtrlCl(this)),
      model_(new DataViewModel(this)),
      print_(new QPushButton(QString::fromLatin1(kPrint), this)),
      exportPdf_(new QPushButton(QString::fromLatin1(kExportPdf), this)),
      printHeader_(QString::fromStdString(table.printHeader)) {
  setWindowTitle(QString::fromLatin1(kCaption));
  // Copied first, because moving the table into the model leaves table.columns in an unspecified
  // state.
  const std::vector<DataViewColumn> columns = table.columns;
  model_->SetTable(std::move(table));
  list_->setModel(model_);
  list_->SetBackground(kBackground);
  list_->SetTextColor(kTextColor);
  int width = 0;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const int columnWidth = columns[static_cast<std::size_t>(c)].width;
    // Column 0 holds the labels and is left-aligned; every other column is centred.
    list_->SetColumnFormat(c, c == 0 ? kLabelAlignment : kValueAlignment, columnWidth);
    width += columnWidth;
  }
  const int frame = 2 * list_->frameWidth();
  // The minimum width is the sum of the column widths plus both frame sides plus the vertical
  // scrollbar, so every column fits. Example: widths 200+100+100, frame 1 and scrollbar 17 give
  // 419.
  list_->setMinimumWidth(width + frame + list_->verticalScrollBar()->sizeHint().width());
  list_->setMinimumHeight(kListHeight);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exportPdf_);
  buttons->addWidget(print_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);

  // Cancelling yields an empty string, which OnExportPdf treats as cancelled.
  chooseFile_ = [](QWidget* owner) {
    QFileDialog dialog(owner, QString::fromLatin1(kExportPdf), QString(),
                       QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  showMessage_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  connect(print_, &QPushButton::clicked, this, &DataViewDlg::OnPrint);
  connect(exportPdf_, &QPushButton::clicked, this, &DataViewDlg::OnExportPdf);
}

DataViewDlg::~DataViewDlg() = default;

std::unique_ptr<ListCtrlPrint> DataViewDlg::MakePrintJob() const {
  auto job = std::make_unique<ListCtrlPrint>(*list_);
  job->SetTitle(printHeader_);
  job->SetPageFormat(QString::fromLatin1(ListCtrlPrint::kPageFormat));
  job->SetMessageFunction(showMessage_);
  // Only a printer function that has been set is passed on; otherwise the job keeps its own
  // setting.
  if (choosePrinter_) {
    job->SetPrintDialogFunction(choosePrinter_);
  }
  return job;
}

void DataViewDlg::SetPrintDialogFunction(PrinterJob::PrintDialogFunction choose) {
  choosePrinter_ = std::move(choose);
}

void DataViewDlg::OnPrint() {
  lastOutcome_ = MakePrintJob()->Print(this);
}

void DataViewDlg::OnExportPdf() {
  const QString path = chooseFile_(this);
  if (path.isEmpty()) {
    // No job is built when the save dialog is cancelled.
    lastOutcome_ = PrintOutcome::Cancelled;
    return;
  }
  lastOutcome_ = MakePrintJob()->ExportPdf(path, this);
}

}  // namespace korvex
