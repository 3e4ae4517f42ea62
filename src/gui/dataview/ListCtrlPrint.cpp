/*
 * Prints the list as it is shown on screen. OnPreparePrinting copies each column's width,
 * alignment code and caption, and the row count, from the list and its model. Measure then works
 * out every height, the page layout and the column edges in the device's pixels. OnBeginPrinting
 * measures again for the device actually printed on and returns the page count. OnPrintPage draws
 * the title block, the caption row and that page's rows, reading cell texts from the model as it
 * goes. OnEndPrinting drops the copied columns and edges. Every draw method relies on fields that
 * only Measure fills in.
 */
#include "dataview/ListCtrlPrint.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "controls/WinFont.h"
#include "dataview/HeaderCtrlCl.h"
#include "dataview/ListCtrlCl.h"

namespace korvex {

namespace {

// The size is set in points, so QFontMetricsF measured against a device gives the font's height in
// that device's pixels.
QFont PointFont(const char* face, double points) {
  QFont font(FreeFaceFor(QString::fromLatin1(face)));
  font.setPointSizeF(points);
  return font;
}

// Room above and below a line of text inside a row, as a share of the font's height.
constexpr double kRowPadding = 0.3;
// Lines are a tenth of a millimetre wide.
constexpr double kPenMillimetres = 0.1;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

ListCtrlPrint::ListCtrlPrint(const CListCtrlCl& list)
    : list_(list),
      listFont_(PointFont("Arial", 8.0)),
      titleFont_(PointFont("Arial", 12.0)),
      smallFont_(PointFont("Times New Roman", 6.0)) {}

bool ListCtrlPrint::OnPreparePrinting(QPagedPaintDevice& device) {
  const QAbstractItemModel* model = list_.model();
  if (model == nullptr) {
    return false;
  }
  rowCount_ = model->rowCount();
  columns_.clear();
  const QHeaderView* header = list_.horizontalHeader();
  for (int c = 0; c < model->columnCount(); ++c) {
    columns_.push_back({header->sectionSize(c), list_.AlignmentCode(c),
                        model->headerData(c, Qt::Horizontal).toString()});
  }
  Measure(device);
  return !columns_.empty();
}

int ListCtrlPrint::OnBeginPrinting(QPagedPaintDevice& device) {
  Measure(device);
  return layout_.pageCount;
}

void ListCtrlPrint::Measure(QPagedPaintDevice& device) {
  pageWidth_ = device.width();
  // Pen width in device pixels. For example, 1200 dpi × 0.1 / 25.4 ≈ 4.72 px. The vertical
  // resolution is used for lines in both directions.
  penWidth_ = device.logicalDpiY() * kPenMillimetres / kMillimetresPerInch;

  const QFontMetricsF list(listFont_, &device);
  // Pads the font height by 30% above and below. A 50 px font gives rows 50 × 1.6 = 80 px high.
  // The caption row gets the same height.
  rowHeight_ = list.height() * (1.0 + 2.0 * kRowPadding);
  captionHeight_ = rowHeight_;

  const QFontMetricsF title(titleFont_, &device);
  titleLineHeight_ = title.height();
  // No page number has more digits than the row count (there are never more pages than rows,
  // but one), so its page text is at least as wide as any page's.
  const int widestNumber = std::max(1, rowCount_);
  const QString widestPageText =
      QString::fromStdString(FormatPageText(pageFormat_.toStdString(), widestNumber, widestNumber));
  // Leaves room for the page text plus two average characters. The width never drops below 1, so
  // the wrap rectangle stays valid on narrow paper.
  const double titleWidth = std::max(
      1.0, pageWidth_ - title.horizontalAdvance(widestPageText) - title.averageCharWidth() * 2);
  const QRectF wrapped = title.boundingRect(QRectF(0, 0, titleWidth, device.height()),
                                            Qt::TextWordWrap | Qt::AlignLeft, title_);
  // The block is at least one title line high, even when the title is empty, so the page text
  // always fits in it.
  titleBlockHeight_ = std::max(wrapped.height(), titleLineHeight_);
  if (!smallText_.isEmpty()) {
    titleBlockHeight_ += QFontMetricsF(smallFont_, &device).height();
  }
  titleBlockHeight_ += titleLineHeight_ / 2;  // a gap before the table

  // Each row is passed with the rule drawn under it. This matches how OnPrintPage advances from
  // one row to the next.
  layout_ = LayOutPages(rowCount_, device.height(), titleBlockHeight_, captionHeight_,
                        rowHeight_ + penWidth_);
  std::vector<int> widths;
  widths.reserve(columns_.size());
  for (const Column& column : columns_) {
    widths.push_back(column.width);
  }
  // DrawRow reads these edges as offsets of each column's right edge. The edges are scaled to the
  // page width less one pen width, so the outermost rule stays on the paper.
  edges_ = ScaledColumnEdges(widths, pageWidth_ - penWidth_);
}

// Reads the display text of each copied column for one model row. The model is read at print time,
// not when printing is prepared.
std::vector<QString> ListCtrlPrint::RowTexts(int row) const {
  std::vector<QString> texts;
  const QAbstractItemModel* model = list_.model();
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    texts.push_back(model->index(row, c).data(Qt::DisplayRole).toString());
  }
  return texts;
}

// The page text is right-aligned on the first title line. The title wraps in the space left of it,
// and CRLF line ends become plain newlines first. The small text sits just above the half-line gap
// that ends the block.
void ListCtrlPrint::DrawTitleBlock(QPainter& painter, int page) const {
  const QString pageText =
      QString::fromStdString(FormatPageText(pageFormat_.toStdString(), page, layout_.pageCount));
  painter.setFont(titleFont_);
  const QFontMetricsF metrics(titleFont_, painter.device());
  const double pageTextWidth = metrics.horizontalAdvance(pageText);
  painter.drawText(QRectF(pageWidth_ - pageTextWidth, 0, pageTextWidth, titleLineHeight_),
                   Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, pageText);
  QString title = title_;
  title.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const double titleWidth =
      std::max(1.0, pageWidth_ - pageTextWidth - metrics.averageCharWidth() * 2);
  painter.drawText(QRectF(0, 0, titleWidth, titleBlockHeight_),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
  if (!smallText_.isEmpty()) {
    painter.setFont(smallFont_);
    const double height = QFontMetricsF(smallFont_, painter.device()).height();
    painter.drawText(
        QRectF(0, titleBlockHeight_ - titleLineHeight_ / 2 - height, pageWidth_, height),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, smallText_);
  }
}

// Draws the right rule of every cell, then the left border and the bottom rule, but never a top
// rule. That line comes from the row above, or from the caption line in OnPrintPage. Lines are
// offset by half a pen so the left stroke lies wholly on the page. Cell text is inset by half an
// average character on each side.
void ListCtrlPrint::DrawRow(QPainter& painter, double top, double height, const QFont& font,
                            const std::vector<QString>& texts) const {
  const double half = penWidth_ / 2;
  const double margin = QFontMetricsF(font, painter.device()).averageCharWidth() / 2;
  painter.setFont(font);
  double left = half;
  for (std::size_t c = 0; c < edges_.size() && c < texts.size(); ++c) {
    const double right = half + edges_[c];
    const QRectF cell(left + margin, top, right - left - 2 * margin, height);
    painter.drawText(cell,
                     static_cast<int>(ColumnAlignment(columns_[c].alignmentCode) |
                                      Qt::AlignVCenter | Qt::TextSingleLine),
                     texts[c]);
    painter.drawLine(QPointF(right, top), QPointF(right, top + height));
    left = right;
  }
  painter.drawLine(QPointF(half, top), QPointF(half, top + height));
  painter.drawLine(QPointF(half, top + height), QPointF(left, top + height));
}

void ListCtrlPrint::OnPrintPage(QPainter& painter, int page) {
  painter.setPen(QPen(Qt::black, penWidth_));
  DrawTitleBlock(painter, page);

  const double half = penWidth_ / 2;
  const double captionTop = titleBlockHeight_;
  std::vector<QString> captions;
  for (const Column& column : columns_) {
    captions.push_back(column.caption);
  }
  // Draws the caption box's top line here, because DrawRow draws no top rule.
  painter.drawLine(QPointF(half, captionTop),
                   QPointF(half + (edges_.empty() ? 0.0 : edges_.back()), captionTop));
  DrawRow(painter, captionTop, captionHeight_, listFont_, captions);

  double top = captionTop + captionHeight_;
  for (int row = layout_.FirstRow(page); row < layout_.EndRow(page); ++row) {
    DrawRow(painter, top, rowHeight_, listFont_, RowTexts(row));
    top += rowHeight_ + penWidth_;
  }
}

// The layout is kept, so Layout() still reports the last preparation after printing ends.
void ListCtrlPrint::OnEndPrinting() {
  columns_.clear();
  edges_.clear();
}

}  // namespace korvex
