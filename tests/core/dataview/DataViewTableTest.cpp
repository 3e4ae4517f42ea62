/*
 * Checks the table builders against fixed layouts. BuildDataView is tested per configuration code,
 * BuildCompactDataView for its nine-column form and BuildFullDataView for free input and output
 * counts. The tests cover column titles, row counts, the labels in column 0 and which cells stay
 * blank, such as rows a shelf band or a missing output band does not use. The print header is
 * checked to join the driver text and program name with CRLF. Every table is built from a default
 * or lightly changed CAudio_Data, so only layout and placement are asserted, not values.
 */
#include "dataview/DataViewTable.h"

#include <gtest/gtest.h>

#include "model/Audio_Data.h"

namespace korvex {
namespace {

// One layout expectation per configuration code: the code, the expected row count and the column
// titles in order.
struct LayoutCase {
  int configuration;
  int rows;
  std::vector<std::string> columns;
};

class DataViewLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DataViewLayoutTest, ColumnsAndRowsFollowTheConfiguration) {
  CAudio_Data data;
  const DataViewTable table = BuildDataView(data, GetParam().configuration, "KorvexLink");
  std::vector<std::string> titles;
  for (const auto& column : table.columns) {
    titles.push_back(column.title);
  }
  EXPECT_EQ(titles, GetParam().columns);
  EXPECT_EQ(table.RowCount(), GetParam().rows);
  // Every row, label column included, has one cell per column title.
  for (const auto& row : table.cells) {
    EXPECT_EQ(row.size(), titles.size());
  }
}

// Rows grow by one per input source row: 2 inputs give 71 rows and 4 inputs give 73, matching the
// 3-input full view's 72 below.
INSTANTIATE_TEST_SUITE_P(
    Configurations, DataViewLayoutTest,
    ::testing::Values(
        LayoutCase{
            0x24, 71, {"Args", "Input A", "Input B", "Output1", "Output2", "Output3", "Output4"}},
        LayoutCase{0x26,
                   71,
                   {"Args", "Input A", "Input B", "Output1", "Output2", "Output3", "Output4",
                    "Output5", "Output6"}},
        LayoutCase{0x48,
                   73,
                   {"Args", "Input A", "Input B", "Input C", "Input D", "Output1", "Output2",
                    "Output3", "Output4", "Output5", "Output6", "Output7", "Output8"}}));

// Row 12, the sixth row of the EQ1 group, and row 54, the end of the last band group, carry no
// label.
TEST(DataView, RowLabelsRunFromNameToRelease) {
  CAudio_Data data;
  const DataViewTable table = BuildDataView(data, 0x48, "KorvexLink");
  EXPECT_EQ(table.cells[0][0], "Name");
  EXPECT_EQ(table.cells[7][0], "EQ1 Type");
  EXPECT_EQ(table.cells[11][0], "EQ1 Q");
  EXPECT_EQ(table.cells[12][0], "");
  EXPECT_EQ(table.cells[54][0], "");
  EXPECT_EQ(table.cells[55][0], "Src CHA");
  EXPECT_EQ(table.cells[58][0], "Src CHD");
  EXPECT_EQ(table.cells[59][0], "XType_HPF");
  EXPECT_EQ(table.cells[72][0], "Release");
}

// Each band takes six rows from row 7, so EQ2 is rows 13 to 18. That puts EQ7 at rows 43 to 48 and
// EQ8 at rows 49 to 54, which outputs leave blank.
TEST(DataView, ShelfLeavesBandwidthAndQEmptyAndOutputsLeaveEq7And8Empty) {
  CAudio_Data data;
  data.GetInput(0).GetFilter(1).SetType(1);
  data.GetOutput(0).SetName("Sub");
  const DataViewTable table = BuildDataView(data, 0x48, "KorvexLink");
  // Column 1 is input A. Column 5 is output 1 because the label column and four input columns come
  // first.
  const int inputA = 1;
  const int output1 = 5;
  EXPECT_EQ(table.cells[13][inputA], "Lo_Shf");
  EXPECT_FALSE(table.cells[14][inputA].empty());
  EXPECT_FALSE(table.cells[15][inputA].empty());
  EXPECT_EQ(table.cells[16][inputA], "");
  EXPECT_EQ(table.cells[17][inputA], "");
  EXPECT_EQ(table.cells[7][inputA], "PEQ");
  EXPECT_FALSE(table.cells[10][inputA].empty());
  EXPECT_EQ(table.cells[0][output1], "Sub");
  // Row 1 holds a value only for inputs, where input A shows "Analog".
  EXPECT_EQ(table.cells[1][output1], "");
  for (int row = 43; row <= 54; ++row) {
    EXPECT_EQ(table.cells[static_cast<std::size_t>(row)][output1], "") << row;
  }
  EXPECT_EQ(table.cells[1][inputA], "Analog");
}

TEST(DataView, PrintHeaderNamesVersionAndProgram) {
  CAudio_Data data;
  data.SetProgramName("Club");
  EXPECT_EQ(BuildDataView(data, 0x48, "KorvexLink 0.1").printHeader,
            "Driver Type\xEF\xBC\x9AKorvexLink 0.1\r\nProgram Name:Club");
  // The compact header carries its own fixed type text and takes no version argument.
  EXPECT_EQ(BuildCompactDataView(data).printHeader,
            "ZUZividi Type\xEF\xBC\x9A"
            "DU_26\r\nProgram Name:Club");
}

// Nine columns are the label, two inputs and six outputs, so column 3 is CH_1 and column 5 is the
// third output. Row 7 shows the shelf slope for a shelf band and the bandwidth for a bell.
TEST(DataView, CompactLayoutHasNineColumnsAndFortyOneRows) {
  CAudio_Data data;
  data.GetOutput(2).GetFilter(0).SetType(2);
  const DataViewTable table = BuildCompactDataView(data);
  EXPECT_EQ(table.ColumnCount(), 9);
  EXPECT_EQ(table.RowCount(), 41);
  EXPECT_EQ(table.columns[3].title, "CH_1");
  EXPECT_EQ(table.cells[4][5], "Hi_Shf");
  EXPECT_EQ(table.cells[7][5], data.GetOutput(2).GetFilter(0).GetShelfSlopeText());
  EXPECT_EQ(table.cells[7][3], data.GetOutput(0).GetFilter(0).GetBandwidthText());
  EXPECT_EQ(table.cells[40][8], data.GetOutput(5).ReleaseText());
}

TEST(DataView, CompactLabelsNameWhatEachRowHolds) {
  CAudio_Data data;
  const DataViewTable table = BuildCompactDataView(data);
  // Compact bands take four rows from row 4, so EQ6 BW/Slope sits at 4 + 5 * 4 + 3 = 27.
  const std::vector<std::pair<int, std::string>> labels = {
      {0, "Name"},          {1, "Gain"},       {2, "Polarity"}, {3, "Delay"},
      {4, "EQ1 Type"},      {5, "EQ1 Gain"},   {6, "EQ1 Freq"}, {7, "EQ1 BW/Slope"},
      {27, "EQ6 BW/Slope"}, {28, "Src CHA"},   {31, "Src CHD"}, {32, "XType_HPF"},
      {37, "XSLope_LPF"},   {38, "Threshold"}, {39, "Attack"},  {40, "Release"}};
  for (const auto& [row, label] : labels) {
    EXPECT_EQ(table.cells[static_cast<std::size_t>(row)][0], label) << row;
  }
  // The labels agree with the values below them: row 1 holds the level, row 38 the threshold.
  EXPECT_EQ(table.cells[1][1], data.GetInput(0).LevelText());
  EXPECT_EQ(table.cells[38][3], data.GetOutput(0).ThresholdText());
  EXPECT_EQ(table.cells[28][3], data.GetOutput(0).SourceText(0));
}

// Three inputs and six outputs give 10 columns and 69 + 3 = 72 rows, with the source rows ending
// at Src CHC (row 57).
TEST(DataView, FullLayoutOfThreeInputsHasOneSourceRowPerInput) {
  CAudio_Data data;
  data.GetInput(2).SetName("Mic");
  const DataViewTable table = BuildFullDataView(data, 3, 6, "KorvexLink");
  EXPECT_EQ(table.ColumnCount(), 1 + 3 + 6);
  EXPECT_EQ(table.RowCount(), 72);
  EXPECT_EQ(table.columns[3].title, "Input C");
  EXPECT_EQ(table.columns[9].title, "Output6");
  EXPECT_EQ(table.cells[0][3], "Mic");
  EXPECT_EQ(table.cells[57][0], "Src CHC");
  EXPECT_EQ(table.cells[58][0], "XType_HPF");
  EXPECT_EQ(table.cells[57][4], data.GetOutput(0).SourceText(2));
}

}  // namespace
}  // namespace korvex
