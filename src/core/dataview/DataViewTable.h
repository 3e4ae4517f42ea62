// The parameter list: every parameter of a program as text, one row per parameter and one
// column per channel. The desktop data view and printout and the command-line `show` present
// the same table.
#pragma once

#include <string>
#include <vector>

namespace korvex {

class CAudio_Data;

struct DataViewColumn {
  std::string title;
  int width = 80;
};

struct DataViewTable {
  std::vector<DataViewColumn> columns;
  // cells[row][column]; column 0 holds the row labels.
  std::vector<std::vector<std::string>> cells;
  // The first lines of a printout.
  std::string printHeader;

  [[nodiscard]] int RowCount() const { return static_cast<int>(cells.size()); }
  [[nodiscard]] int ColumnCount() const { return static_cast<int>(columns.size()); }
};

// The application's version title, named in the print header of the full layout.
inline constexpr const char* kDataViewVersionTitle = "KorvexLink";

// The full layout of the 4x8 screen for configuration 0x24, 0x26 or 0x48 (any other code shows
// all four inputs and eight outputs). `versionTitle` goes into the print header.
[[nodiscard]] DataViewTable BuildDataView(const CAudio_Data& data, int configurationCode,
                                          const std::string& versionTitle);

// The full layout for `inputs` (2 to 4) and `outputs` (4 to 8) channels: one source row per
// input, so 70 + inputs rows.
[[nodiscard]] DataViewTable BuildFullDataView(const CAudio_Data& data, int inputs, int outputs,
                                              const std::string& versionTitle);

// The compact layout of the 2x6 screen: two inputs, six outputs, 41 rows labelled after what
// they hold.
[[nodiscard]] DataViewTable BuildCompactDataView(const CAudio_Data& data);

}  // namespace korvex
