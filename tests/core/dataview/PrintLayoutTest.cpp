#include "dataview/PrintLayout.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// A page of 1000 units with a 100-unit title and a 40-unit caption row leaves 860 for rows.
constexpr double kPage = 1000.0;
constexpr double kTitle = 100.0;
constexpr double kCaption = 40.0;

struct PagingCase {
  const char* what;
  int rows;
  double rowHeight;
  int rowsPerPage;
  int pages;
};

class PagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(PagingTest, RowsPerPageAndPageCount) {
  const PagingCase& c = GetParam();
  const PrintLayout layout = LayOutPages(c.rows, kPage, kTitle, kCaption, c.rowHeight);
  EXPECT_EQ(layout.rowsPerPage, c.rowsPerPage) << c.what;
  EXPECT_EQ(layout.pageCount, c.pages) << c.what;
  // Every row lands on exactly one page, in order, and the last page is not empty.
  int next = 0;
  for (int page = 1; page <= layout.pageCount; ++page) {
    EXPECT_EQ(layout.FirstRow(page), next) << c.what << " page " << page;
    next = layout.EndRow(page);
    EXPECT_TRUE(layout.EndRow(page) > layout.FirstRow(page) || c.rows == 0) << c.what;
  }
  EXPECT_EQ(next, c.rows) << c.what;
  // The last row of a full page ends inside the printable height whenever one row fits at all.
  if (kTitle + kCaption + c.rowHeight <= kPage) {
    EXPECT_LE(kTitle + kCaption + layout.rowsPerPage * c.rowHeight, kPage) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PagingTest,
    ::testing::Values(PagingCase{"one row", 1, 20.0, 43, 1},
                      PagingCase{"exactly one page", 43, 20.0, 43, 1},
                      PagingCase{"one row more than a page", 44, 20.0, 43, 2},
                      PagingCase{"exactly two pages: no blank third", 86, 20.0, 43, 2},
                      PagingCase{"71 rows at 61 per page", 71, 14.0, 61, 2},
                      PagingCase{"many pages", 1000, 20.0, 43, 24},
                      PagingCase{"empty table: one page with the captions", 0, 20.0, 43, 1},
                      PagingCase{"row height not a divisor: the partial row goes", 10, 21.0, 40, 1},
                      PagingCase{"rows taller than the space: still one row a page", 3, 2000.0, 1,
                                 3}));

TEST(PrintLayoutTest, TitleAndCaptionFillingThePageStillLeaveOneRow) {
  const PrintLayout layout = LayOutPages(5, 100.0, 80.0, 30.0, 10.0);
  EXPECT_EQ(layout.rowsPerPage, 1);
  EXPECT_EQ(layout.pageCount, 5);
}

TEST(PrintLayoutTest, ColumnsKeepTheirRelativeWidthsStretchedToThePaper) {
  const std::vector<double> edges = ScaledColumnEdges({100, 80, 80, 40}, 1500.0);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_DOUBLE_EQ(edges[0], 500.0);
  EXPECT_DOUBLE_EQ(edges[1], 900.0);
  EXPECT_DOUBLE_EQ(edges[2], 1300.0);
  EXPECT_DOUBLE_EQ(edges[3], 1500.0);
  EXPECT_TRUE(ScaledColumnEdges({0, 0}, 1500.0).empty());
  EXPECT_TRUE(ScaledColumnEdges({}, 1500.0).empty());
}

TEST(PrintLayoutTest, PageTextFillsTheTwoPlaceholders) {
  EXPECT_EQ(FormatPageText("Page %d of %d", 2, 3), "Page 2 of 3");
  EXPECT_EQ(FormatPageText("%d/%d", 10, 12), "10/12");
  EXPECT_EQ(FormatPageText("Page %d", 4, 9), "Page 4");
  // Only two numbers are filled in; other percent signs are text.
  EXPECT_EQ(FormatPageText("%d of %d %d 100%s", 1, 2), "1 of 2 %d 100%s");
}

}  // namespace
}  // namespace korvex
