/*
 * Shows the outcome of a verified write: a summary line and, when any parameter differs, a table
 * with one row per difference. The constructor builds the widgets, then Fill adds the rows and
 * sizes the table to them.
 */
#include "programs/VerifyResultDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "session/WriteVerifier.h"

namespace korvex {

namespace {

constexpr int kMinimumWidth = 560;
constexpr int kRowsShown = 12;

// Slot 0 is the live settings, shown as "Live"; other slots show their number.
QString ProgramText(int slot) {
  return slot == 0 ? QStringLiteral("Live") : QString::number(slot);
}

// A single program is named by its slot; any other count is reported as "all N programs".
QString ProgramsText(const WriteVerification& result) {
  if (result.programs.size() == 1) {
    const int slot = result.programs.front().slot;
    return slot == 0 ? QStringLiteral("the live settings") : QStringLiteral("program %1").arg(slot);
  }
  return QStringLiteral("all %1 programs").arg(result.programs.size());
}

}  // namespace

CVerifyResultDlg::CVerifyResultDlg(const WriteVerification& result, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Verify after writing"));
  setModal(true);
  setMinimumWidth(kMinimumWidth);
  auto* column = new QVBoxLayout(this);
  summary_ = new QLabel(SummaryText(result), this);
  summary_->setWordWrap(true);
  column->addWidget(summary_);
  table_ = new QTableWidget(0, 5, this);
  table_->setHorizontalHeaderLabels({QStringLiteral("Program"), QStringLiteral("Channel"),
                                     QStringLiteral("Parameter"), QStringLiteral("Written"),
                                     QStringLiteral("Read back")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  column->addWidget(table_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  buttons->addWidget(ok_);
  column->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  Fill(result);
}

QString CVerifyResultDlg::SummaryText(const WriteVerification& result) {
  const std::size_t count = result.DifferenceCount();
  // Example: 3 differences in program 5 give "3 parameters of program 5 read back differently from
  // what was written:", and a single difference uses "parameter".
  if (count == 0) {
    return QStringLiteral("All parameters match: the processor holds %1 as written.")
        .arg(ProgramsText(result));
  }
  return QStringLiteral("%1 %2 of %3 read back differently from what was written:")
      .arg(count)
      .arg(count == 1 ? QStringLiteral("parameter") : QStringLiteral("parameters"))
      .arg(ProgramsText(result));
}

void CVerifyResultDlg::Fill(const WriteVerification& result) {
  for (const VerifiedProgram& program : result.programs) {
    for (const ParameterDifference& difference : program.differences) {
      const int row = table_->rowCount();
      table_->insertRow(row);
      // textA is what was written and textB is what was read back, in the same order as the
      // Written and Read back headers.
      const std::array<QString, 5> cells = {
          ProgramText(program.slot), QString::fromStdString(difference.channel),
          QString::fromStdString(difference.parameter), QString::fromStdString(difference.textA),
          QString::fromStdString(difference.textB)};
      for (std::size_t column = 0; column < cells.size(); ++column) {
        table_->setItem(row, static_cast<int>(column), new QTableWidgetItem(cells[column]));
      }
    }
  }
  table_->resizeColumnsToContents();
  // As tall as its rows, up to a dozen; a longer list scrolls and the window may grow.
  const int rows = std::clamp(table_->rowCount(), 1, kRowsShown);
  const int height = table_->horizontalHeader()->sizeHint().height() +
                     rows * table_->verticalHeader()->defaultSectionSize() +
                     2 * table_->frameWidth();
  table_->setMinimumHeight(height);
  if (table_->rowCount() <= kRowsShown) {
    table_->setMaximumHeight(height);
  }
  table_->setVisible(table_->rowCount() > 0);
  ok_->setFocus();
  // Resizes the dialog to fit the table height just set.
  adjustSize();
}

}  // namespace korvex
