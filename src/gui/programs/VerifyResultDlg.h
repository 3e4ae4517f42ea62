// What a verified write found: either that the processor holds every parameter as written, or a
// table of the parameters read back differently (program, channel, parameter, written, read).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace korvex {

struct WriteVerification;

class CVerifyResultDlg : public QDialog {
  Q_OBJECT

 public:
  CVerifyResultDlg(const WriteVerification& result, QWidget* parent = nullptr);

  [[nodiscard]] QLabel* Summary() const { return summary_; }
  // Empty and hidden when everything matched.
  [[nodiscard]] QTableWidget* Table() const { return table_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }

  // "All parameters match ..." or "N parameters differ ...".
  [[nodiscard]] static QString SummaryText(const WriteVerification& result);

 private:
  void Fill(const WriteVerification& result);

  QLabel* summary_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace korvex
