// Prints a CListCtrlCl as it shows: on every page the title block (word-wrapped title, the page
// text right-aligned on its first line, an optional small text), the caption row in a box and
// the page's rows, ruled, with the columns keeping their on-screen proportions stretched to the
// paper. Page breaks follow the measured heights (PrintLayout).
#pragma once

#include <QFont>
#include <QString>
#include <vector>

#include "dataview/PrintLayout.h"
#include "dataview/PrinterJob.h"

namespace korvex {

class CListCtrlCl;

class ListCtrlPrint : public PrinterJob {
 public:
  static constexpr const char* kPageFormat = "Page %d of %d";

  explicit ListCtrlPrint(const CListCtrlCl& list);

  void SetTitle(const QString& title) { title_ = title; }
  // "%d" placeholders for the page and the page count.
  void SetPageFormat(const QString& format) { pageFormat_ = format; }
  // A further line under the title, in the small font; none by default.
  void SetSmallText(const QString& text) { smallText_ = text; }

  [[nodiscard]] const QFont& ListFont() const { return listFont_; }
  [[nodiscard]] const QFont& TitleFont() const { return titleFont_; }
  [[nodiscard]] const QFont& SmallFont() const { return smallFont_; }
  // The layout of the last preparation.
  [[nodiscard]] const PrintLayout& Layout() const { return layout_; }

 protected:
  bool OnPreparePrinting(QPagedPaintDevice& device) override;
  int OnBeginPrinting(QPagedPaintDevice& device) override;
  void OnPrintPage(QPainter& painter, int page) override;
  void OnEndPrinting() override;

 private:
  struct Column {
    int width = 0;
    int alignmentCode = 0;
    QString caption;
  };

  void Measure(QPagedPaintDevice& device);
  void DrawTitleBlock(QPainter& painter, int page) const;
  void DrawRow(QPainter& painter, double top, double height, const QFont& font,
               const std::vector<QString>& texts) const;
  [[nodiscard]] std::vector<QString> RowTexts(int row) const;

  const CListCtrlCl& list_;
  QString title_;
  QString pageFormat_ = QString::fromLatin1(kPageFormat);
  QString smallText_;
  QFont listFont_;
  QFont titleFont_;
  QFont smallFont_;

  // Read from the list when printing is prepared.
  std::vector<Column> columns_;
  int rowCount_ = 0;
  // Measured for the device, in its pixels.
  PrintLayout layout_;
  double pageWidth_ = 0.0;
  double penWidth_ = 0.0;
  double titleLineHeight_ = 0.0;
  double titleBlockHeight_ = 0.0;
  double captionHeight_ = 0.0;
  double rowHeight_ = 0.0;
  std::vector<double> edges_;
};

}  // namespace korvex
