/*
 * Draws each list cell without the style. The background and text colours come from the owning
 * CListCtrlCl's cell, column and list layers, except in a selected cell, which takes the palette's
 * highlight colours. The text uses the list's font and its column's alignment code, inset by
 * kTextMargin on each side.
 */
#include "dataview/ListCellDelegate.h"

#include <QPainter>

#include "dataview/HeaderCtrlCl.h"
#include "dataview/ListCtrlCl.h"

namespace korvex {

// The list is the delegate's QObject parent, so the list deletes the delegate, and the stored
// reference never outlives the list.
ListCellDelegate::ListCellDelegate(CListCtrlCl& list) : QStyledItemDelegate(&list), list_(list) {}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QColor background = selected ? option.palette.color(QPalette::Highlight)
                                     : list_.CellBackground(index.row(), index.column());
  const QColor text = selected ? option.palette.color(QPalette::HighlightedText)
                               : list_.CellTextColor(index.row(), index.column());
  painter->save();
  painter->fillRect(option.rect, background);
  painter->setPen(text);
  painter->setFont(list_.font());
  painter->drawText(option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                    static_cast<int>(ColumnAlignment(list_.AlignmentCode(index.column())) |
                                     Qt::AlignVCenter | Qt::TextSingleLine),
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

}  // namespace korvex
