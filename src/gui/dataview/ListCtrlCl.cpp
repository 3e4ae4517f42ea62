/*
 * Sets a QTableView up as a read-only list with single-row selection, a CHeaderCtrlCl header and a
 * ListCellDelegate that paints every cell. Background and text colour are each resolved in layers:
 * a cell entry beats a column entry, which beats the list-wide colour. Row height is the larger of
 * the requested height and the font height plus padding, recomputed when either changes. Column
 * alignment lives only in the header, which both header painting and cell painting read.
 */
#include "dataview/ListCtrlCl.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

#include "controls/WinFont.h"
#include "dataview/HeaderCtrlCl.h"
#include "dataview/ListCellDelegate.h"

namespace korvex {

namespace {

constexpr int kListFontHeight = 15;
constexpr int kListFontWeight = 400;
constexpr int kRowTextPadding = 2;

}  // namespace

QFont SharedListFont() {
  return WinFont(QStringLiteral("Arial"), kListFontHeight, kListFontWeight);
}

CListCtrlCl::CListCtrlCl(QWidget* parent) : QTableView(parent), header_(new CHeaderCtrlCl(this)) {
  setHorizontalHeader(header_);
  setItemDelegate(new ListCellDelegate(*this));
  setFont(SharedListFont());
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Lets rows be as low as ApplyRowHeight asks.
  verticalHeader()->setMinimumSectionSize(1);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);
  // Fits the rows to the font set above from the start.
  ApplyRowHeight();
}

void CListCtrlCl::SetColumnFormat(int column, int alignmentCode, int width) {
  header_->SetAlignmentCode(column, alignmentCode);
  header_->resizeSection(column, width);
  viewport()->update();
}

int CListCtrlCl::AlignmentCode(int column) const {
  return header_->AlignmentCode(column);
}

void CListCtrlCl::SetBackground(const QColor& color) {
  background_ = color;
  // Base is set as well, so the area below the last row matches the painted cells.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, color);
  setPalette(palette);
  viewport()->update();
}

void CListCtrlCl::SetTextColor(const QColor& color) {
  textColor_ = color;
  viewport()->update();
}

void CListCtrlCl::SetColumnBackground(int column, const QColor& color) {
  // operator[] creates an entry with both colours empty, so the colour not set here still falls
  // through to the next layer.
  columnColours_[column].background = color;
  viewport()->update();
}

void CListCtrlCl::SetColumnTextColor(int column, const QColor& color) {
  columnColours_[column].text = color;
  viewport()->update();
}

void CListCtrlCl::SetCellBackground(int row, int column, const QColor& color) {
  cellColours_[{row, column}].background = color;
  viewport()->update();
}

void CListCtrlCl::SetCellTextColor(int row, int column, const QColor& color) {
  cellColours_[{row, column}].text = color;
  viewport()->update();
}

void CListCtrlCl::SetRowHeight(int height) {
  rowHeight_ = height;
  ApplyRowHeight();
}

int CListCtrlCl::RowHeight() const {
  return verticalHeader()->defaultSectionSize();
}

void CListCtrlCl::ApplyRowHeight() {
  // A row lower than the font would cut the texts off.
  const int needed = QFontMetrics(font()).height() + kRowTextPadding;
  // Example: a font height of 17 with a requested height of 12 gives 19; a requested 24 is kept.
  verticalHeader()->setDefaultSectionSize(std::max(rowHeight_, needed));
}

void CListCtrlCl::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // The base handler runs first, so font() already returns the new font here.
  if (event->type() == QEvent::FontChange) {
    ApplyRowHeight();
  }
}

void CListCtrlCl::SetHeaderFont(const QFont& font) {
  header_->setFont(font);
}

void CListCtrlCl::SetHeaderTextColor(const QColor& color) {
  header_->SetTextColor(color);
}

void CListCtrlCl::SetHeaderHeightFactor(double factor) {
  header_->SetHeightFactor(factor);
  // Re-lays out the header at its new sizeHint height.
  updateGeometries();
}

// which selects the background or text member of Colours, so one lookup serves both; an entry
// counts only if that member holds a value.
QColor CListCtrlCl::Resolve(int row, int column, std::optional<QColor> Colours::*which,
                            const QColor& listColour) const {
  if (const auto cell = cellColours_.find({row, column});
      cell != cellColours_.end() && cell->second.*which) {
    return *(cell->second.*which);
  }
  if (const auto col = columnColours_.find(column);
      col != columnColours_.end() && col->second.*which) {
    return *(col->second.*which);
  }
  return listColour;
}

QColor CListCtrlCl::CellBackground(int row, int column) const {
  return Resolve(row, column, &Colours::background, background_);
}

QColor CListCtrlCl::CellTextColor(int row, int column) const {
  return Resolve(row, column, &Colours::text, textColor_);
}

}  // namespace korvex
