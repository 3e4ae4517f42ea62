/*
 * Splits table rows into pages, stretches screen column widths to the paper and fills in
 * page-number text, all from measurements the caller supplies.
 */
#include "dataview/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvex {

// The last page ends at rowCount rather than at a full page, e.g. page 3 of 21-row pages with 50
// rows ends at 50.
int PrintLayout::EndRow(int page) const {
  return std::min(rowCount, page * rowsPerPage);
}

PrintLayout LayOutPages(int rowCount, double printableHeight, double titleHeight,
                        double captionHeight, double rowHeight) {
  PrintLayout layout;
  layout.rowCount = std::max(0, rowCount);
  const double forRows = printableHeight - titleHeight - captionHeight;
  // With a non-positive row height, or no room left below the title and captions, rowsPerPage
  // keeps its default of 1. Example: height 1000, title 100, caption 50 and rows of 40 give
  // floor(850 / 40) = 21 rows a page, and 50 rows then take (50 + 20) / 21 = 3 pages.
  if (rowHeight > 0.0 && forRows > 0.0) {
    layout.rowsPerPage = std::max(1, static_cast<int>(std::floor(forRows / rowHeight)));
  }
  layout.pageCount = std::max(1, (layout.rowCount + layout.rowsPerPage - 1) / layout.rowsPerPage);
  return layout;
}

std::vector<double> ScaledColumnEdges(const std::vector<int>& widths, double printableWidth) {
  const long total = std::accumulate(widths.begin(), widths.end(), 0L,
                                     [](long sum, int width) { return sum + std::max(0, width); });
  // Negative widths count as zero.
  if (total <= 0) {
    return {};
  }
  std::vector<double> edges;
  edges.reserve(widths.size());
  long edge = 0;
  for (int width : widths) {
    edge += std::max(0, width);
    // Each edge is a running sum scaled once, so the last edge is exactly printableWidth: widths
    // 100, 80, 80 on 520 give 200, 360, 520.
    edges.push_back(static_cast<double>(edge) * printableWidth / static_cast<double>(total));
  }
  return edges;
}

std::string FormatPageText(const std::string& format, int page, int pageCount) {
  std::string text;
  int filled = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // compare is limited at the end of the string, so a trailing '%' is copied as it is; ++i skips
    // the 'd'. A third "%d" stays literal.
    if (filled < 2 && format.compare(i, 2, "%d") == 0) {
      text += std::to_string(filled == 0 ? page : pageCount);
      ++filled;
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace korvex
