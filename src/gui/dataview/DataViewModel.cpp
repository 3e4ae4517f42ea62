/*
 * Exposes a DataViewTable to Qt views as a flat table. The row and column counts come from the
 * table, cells and horizontal headers are its strings converted from UTF-8, and only the display
 * role answers. SetTable wraps the swap in a model reset so attached views reload.
 */
#include "dataview/DataViewModel.h"

namespace korvex {

DataViewModel::DataViewModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataViewModel::SetTable(DataViewTable table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int DataViewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.RowCount();
}

int DataViewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant DataViewModel::data(const QModelIndex& index, int role) const {
  // Indexes past the counts return an empty QVariant. Each row of cells must hold at least
  // ColumnCount() strings.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
      index.column() >= columnCount()) {
    return {};
  }
  const auto& row = table_.cells[static_cast<std::size_t>(index.row())];
  return QString::fromStdString(row[static_cast<std::size_t>(index.column())]);
}

QVariant DataViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= columnCount()) {
    return {};
  }
  return QString::fromStdString(table_.columns[static_cast<std::size_t>(section)].title);
}

}  // namespace korvex
