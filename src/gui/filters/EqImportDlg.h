// "Import EQ": what importing a measurement program's filter text would do to one channel,
// shown before anything changes. For an accepted text: the band each filter becomes, the level
// from the Preamp line, every adjustment and skipped line, and the fit (the largest difference
// between the bands' curve and the filters' curve). For a refused text: every refused line
// with its reason, and no way to apply.
#pragma once

#include <QDialog>

#include "model/EqImport.h"

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvex {

class EqImportDlg : public QDialog {
  Q_OBJECT

 public:
  // `source` names the text (its file), `modelType` picks the level and bandwidth scales.
  EqImportDlg(EqImportPlan plan, const QString& source, int modelType, QWidget* parent = nullptr);

  [[nodiscard]] const EqImportPlan& Plan() const { return plan_; }
  // "Import" applies (disabled for a refused text); "Cancel" leaves everything as it was.
  [[nodiscard]] QPushButton* ImportButton() const { return import_; }
  [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
  [[nodiscard]] QString Details() const;
  [[nodiscard]] QString FitText() const;

  // The text shown for an accepted plan, one line per band, level and note.
  [[nodiscard]] static QStringList Describe(const EqImportPlan& plan, int modelType);

 private:
  EqImportPlan plan_;
  QLabel* fit_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace korvex
