// The parameter list as a Qt table model: the core's table, unchanged, so the data view, its
// printout and the command line show the same texts.
#pragma once

#include <QAbstractTableModel>

#include "dataview/DataViewTable.h"

namespace korvex {

class DataViewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DataViewModel(QObject* parent = nullptr);

  void SetTable(DataViewTable table);
  [[nodiscard]] const DataViewTable& Table() const { return table_; }

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

 private:
  DataViewTable table_;
};

}  // namespace korvex
