// Paints one cell of a CListCtrlCl: background, then the text vertically centred in the
// column's alignment, in the colours the list resolves for the cell.
#pragma once

#include <QStyledItemDelegate>

namespace korvex {

class CListCtrlCl;

class ListCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kTextMargin = 3;

  explicit ListCellDelegate(CListCtrlCl& list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  CListCtrlCl& list_;
};

}  // namespace korvex
