// How a parameter list is laid out on printed pages: which rows go on a page, how many pages
// there are, where the column edges fall on the paper and the page number text. Pure arithmetic
// in device units; the printing code measures the fonts and hands the heights in.
#pragma once

#include <string>
#include <vector>

namespace korvex {

struct PrintLayout {
  int rowCount = 0;
  int rowsPerPage = 1;
  int pageCount = 1;

  // Rows [FirstRow(page), EndRow(page)) go on page `page` (1-based).
  [[nodiscard]] int FirstRow(int page) const { return (page - 1) * rowsPerPage; }
  [[nodiscard]] int EndRow(int page) const;
};

// The page is `printableHeight` high; the title block and the caption row take their measured
// heights at its top, then come rows of `rowHeight` each. Only whole rows fit, so the last row
// of a page ends inside the printable area; a page always takes at least one row, however small
// the paper. An empty table still has one page (title and captions). Heights must be positive.
[[nodiscard]] PrintLayout LayOutPages(int rowCount, double printableHeight, double titleHeight,
                                      double captionHeight, double rowHeight);

// The right edges of columns of `widths` (screen pixels) stretched to `printableWidth`, so that
// the columns keep their relative widths. Empty when the widths add up to nothing.
[[nodiscard]] std::vector<double> ScaledColumnEdges(const std::vector<int>& widths,
                                                    double printableWidth);

// `format` with its first "%d" replaced by `page` and its second by `pageCount`; any other "%"
// stays as it is ("Page %d of %d" -> "Page 2 of 3").
[[nodiscard]] std::string FormatPageText(const std::string& format, int page, int pageCount);

}  // namespace korvex
