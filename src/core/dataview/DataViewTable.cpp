/*
 * Fills the parameter list table from a program's data in one of two layouts. Each builder first
 * fixes the columns. EmptyTable then sizes every row to that column count, from the label list,
 * and writes the labels into column 0. The fill helpers then write each channel's texts into its
 * own column at fixed row positions. Those positions must match the order in which FullLabels or
 * CompactLabels lay out the labels: a label added or moved on one side only puts every later cell
 * under the wrong label.
 */
#include "dataview/DataViewTable.h"

#include <algorithm>
#include <array>

#include "base/LinkState.h"
#include "dataview/ParameterLabels.h"
#include "model/Audio_Data.h"

namespace korvex {

namespace {

// Each EQ band takes six rows in the full layout: type, gain, frequency, bandwidth, Q and the
// blank row that FullLabels adds after each band.
constexpr int kEqBlockRows = 6;
// Rows 0 to 6 hold the channel head (name, input source, gain, polarity, delay, mute, noise gate),
// so band b starts at row 7 + 6 b, e.g. band 7 at row 49.
constexpr int kFirstEqRow = 7;
// Eight bands of six rows end the EQ part at row 55, where the output source rows begin.
constexpr int kInputBandsShown = 8;
// The compact layout shows six bands of four rows each.
constexpr int kCompactBands = 6;
// Upper bound of the clamp in BuildFullDataView, which also keeps the index into the four-entry
// kSources in range.
constexpr int kMaxInputs = 4;
constexpr int kMaxOutputs = 8;

// Labels of the full layout; the source labels are indexed by input number. For inputs = 4 the
// rows are: head 0 to 6, bands 7 to 54, sources 55 to 58, crossovers 59 to 64, a blank row 65, and
// the limiter 66 to 72.
std::vector<std::string> FullLabels(int inputs) {
  namespace label = parameter_label;
  std::vector<std::string> labels = {label::kName,     label::kInputSource, label::kGain,
                                     label::kPolarity, label::kDelay,       label::kMute,
                                     label::kNoiseGate};
  for (int band = 0; band < kInputBandsShown; ++band) {
    for (const char* suffix : {label::kBandType, label::kBandGain, label::kBandFrequency,
                               label::kBandWidth, label::kBandQ}) {
      labels.push_back(label::Band(band, suffix));
    }
    // This empty sixth row of each band block keeps the six-row stride that PutFullBand and
    // FillFullOutput assume.
    labels.emplace_back();
  }
  for (int i = 0; i < inputs; ++i) {
    labels.emplace_back(label::kSources[static_cast<std::size_t>(i)]);
  }
  labels.insert(labels.end(), label::kCrossovers.begin(), label::kCrossovers.end());
  // Blank row between the crossovers and the limiter; FillFullOutput steps over it with ++row.
  labels.emplace_back();
  labels.insert(labels.end(), label::kLimiter.begin(), label::kLimiter.end());
  return labels;
}

// Row labels of the compact layout: four rows per channel head, four per EQ band (the fourth
// holds the bandwidth, or the slope of a shelf), the four sources, the crossovers and the
// limiter's threshold and times.
std::vector<std::string> CompactLabels() {
  namespace label = parameter_label;
  // The head takes rows 0 to 3 and band b takes rows 4 + 4 b to 7 + 4 b, so the six bands end at
  // row 27 and the sources fill rows 28 to 31.
  std::vector<std::string> labels = {label::kName, label::kGain, label::kPolarity, label::kDelay};
  for (int band = 0; band < kCompactBands; ++band) {
    for (const char* suffix :
         {label::kBandType, label::kBandGain, label::kBandFrequency, label::kBandWidthOrSlope}) {
      labels.push_back(label::Band(band, suffix));
    }
  }
  labels.insert(labels.end(), label::kSources.begin(), label::kSources.end());
  labels.insert(labels.end(), label::kCrossovers.begin(), label::kCrossovers.end());
  // Starts at index 4 of the limiter labels, so Threshold, Attack and Release land on rows 38 to
  // 40 after the crossovers on rows 32 to 37; the table has 41 rows in all.
  labels.insert(labels.end(),
                label::kLimiter.begin() + static_cast<std::ptrdiff_t>(label::kLimiterCompactFirst),
                label::kLimiter.end());
  return labels;
}

// Any nonzero type counts as a shelf here. This decides which cells PutFullBand leaves empty and
// which text the fourth compact band row shows.
bool IsShelf(const CFilter& band) {
  return band.GetType() != 0;
}

// Type, gain, frequency, bandwidth, Q of one band; a shelf leaves bandwidth and Q empty.
void PutFullBand(std::vector<std::vector<std::string>>& cells, int column, int band,
                 const CFilter& filter) {
  const int row = kFirstEqRow + kEqBlockRows * band;
  const auto c = static_cast<std::size_t>(column);
  cells[static_cast<std::size_t>(row)][c] = filter.GetTypeText();
  cells[static_cast<std::size_t>(row + 1)][c] = filter.GetGainText();
  cells[static_cast<std::size_t>(row + 2)][c] = filter.GetFrequencyText();
  // For a shelf, the bandwidth and Q cells keep the empty strings that EmptyTable put there.
  if (!IsShelf(filter)) {
    cells[static_cast<std::size_t>(row + 3)][c] = filter.GetBandwidthText();
    cells[static_cast<std::size_t>(row + 4)][c] = filter.GetQText();
  }
}

// There is no bounds check: row and column must lie inside the table that EmptyTable sized.
void Put(std::vector<std::vector<std::string>>& cells, int row, int column, std::string text) {
  cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
}

// Writes the seven head rows and the eight band blocks; the source, crossover and limiter rows
// stay empty in an input column.
void FillFullInput(DataViewTable& table, const CAudio_Data& data, int input, int column) {
  const CAudio_InData& in = data.GetInput(input);
  auto& cells = table.cells;
  Put(cells, 0, column, in.NameText());
  Put(cells, 1, column, data.InputModeText(input));
  Put(cells, 2, column, in.LevelText());
  Put(cells, 3, column, in.PolarityText());
  Put(cells, 4, column, in.DelayText());
  Put(cells, 5, column, in.OnText());
  Put(cells, 6, column, in.GateText());
  for (int band = 0; band < kInputBandsShown; ++band) {
    PutFullBand(cells, column, band, in.GetFilter(band));
  }
}

// Leaves row 1 (input source) and row 6 (noise gate) empty, and adds the source, crossover and
// limiter rows after the EQ blocks.
void FillFullOutput(DataViewTable& table, const CAudio_Data& data, int output, int column,
                    int inputs) {
  const CAudio_OutData& out = data.GetOutput(output);
  auto& cells = table.cells;
  Put(cells, 0, column, out.NameText());
  Put(cells, 2, column, out.LevelText());
  Put(cells, 3, column, out.PolarityText());
  Put(cells, 4, column, out.DelayText());
  Put(cells, 5, column, out.OnText());
  // The band count comes from the output's EQ rather than the fixed eight of the inputs, but each
  // band still lands on the same six-row block that an input band uses.
  for (int band = 0; band < out.GetEQ().BandCount(); ++band) {
    PutFullBand(cells, column, band, out.GetFilter(band));
  }
  // First row after the eight band blocks, 7 + 6 x 8 = 55: the row where FullLabels puts the first
  // source label.
  int row = kFirstEqRow + kEqBlockRows * kInputBandsShown;
  for (int i = 0; i < inputs; ++i) {
    Put(cells, row++, column, out.SourceText(i));
  }
  // High-pass, then low-pass, three rows each, in the order of kCrossovers.
  for (const CFilter* filter : {&out.GetHighPass(), &out.GetLowPass()}) {
    Put(cells, row++, column, filter->GetCharacteristicText());
    Put(cells, row++, column, filter->GetFrequencyText());
    Put(cells, row++, column, filter->GetCrossoverSlopeText());
  }
  // Steps over the blank row that FullLabels puts before the limiter labels.
  ++row;
  // The seven texts follow the order of the kLimiter labels.
  for (std::string text : {out.ModeText(), out.ControlText(), out.ClipLimitText(), out.RatioText(),
                           out.ThresholdText(), out.AttackText(), out.ReleaseText()}) {
    Put(cells, row++, column, std::move(text));
  }
}

// Column 0 of each row takes its label. The other cells start empty, so any cell a fill helper
// skips prints blank. `columns` must not be empty, since column 0 is written for every row.
DataViewTable EmptyTable(std::vector<DataViewColumn> columns, std::vector<std::string> labels) {
  DataViewTable table;
  table.columns = std::move(columns);
  table.cells.assign(labels.size(), std::vector<std::string>(table.columns.size()));
  for (std::size_t row = 0; row < labels.size(); ++row) {
    table.cells[row][0] = std::move(labels[row]);
  }
  return table;
}

// Writes one channel of the compact layout: head rows 0 to 3, then four rows per band, where the
// fourth row shows the slope for a shelf and the bandwidth otherwise.
void PutCompactChannel(DataViewTable& table, int column, const std::string& name,
                       const std::string& level, const std::string& polarity,
                       const std::string& delay, const CEQ& eq) {
  auto& cells = table.cells;
  Put(cells, 0, column, name);
  Put(cells, 1, column, level);
  Put(cells, 2, column, polarity);
  Put(cells, 3, column, delay);
  for (int band = 0; band < kCompactBands; ++band) {
    const CFilter& filter = eq.GetAt(band);
    const int row = 4 + 4 * band;
    Put(cells, row, column, filter.GetTypeText());
    Put(cells, row + 1, column, filter.GetGainText());
    Put(cells, row + 2, column, filter.GetFrequencyText());
    Put(cells, row + 3, column,
        IsShelf(filter) ? filter.GetShelfSlopeText() : filter.GetBandwidthText());
  }
}

}  // namespace

// The configuration code only picks the channel counts, through ConfigurationInputs and
// ConfigurationOutputs; BuildFullDataView clamps whatever they return.
DataViewTable BuildDataView(const CAudio_Data& data, int configurationCode,
                            const std::string& versionTitle) {
  return BuildFullDataView(data, ConfigurationInputs(configurationCode),
                           ConfigurationOutputs(configurationCode), versionTitle);
}

DataViewTable BuildFullDataView(const CAudio_Data& data, int inputs, int outputs,
                                const std::string& versionTitle) {
  // The clamps keep at least one input column and one output column, and keep the source label
  // index within kSources.
  inputs = std::clamp(inputs, 1, kMaxInputs);
  outputs = std::clamp(outputs, 1, kMaxOutputs);
  std::vector<DataViewColumn> columns = {{"Args", 100}};
  for (int i = 0; i < inputs; ++i) {
    // Input columns are lettered from 'A' and output columns numbered from 1. Input i goes in
    // column 1 + i and output i in column 1 + inputs + i; with 4 inputs, output 0 sits in column
    // 5.
    columns.push_back({std::string("Input ") + static_cast<char>('A' + i), 80});
  }
  for (int i = 0; i < outputs; ++i) {
    columns.push_back({"Output" + std::to_string(i + 1), 80});
  }
  DataViewTable table = EmptyTable(std::move(columns), FullLabels(inputs));
  for (int i = 0; i < inputs; ++i) {
    FillFullInput(table, data, i, 1 + i);
  }
  for (int i = 0; i < outputs; ++i) {
    FillFullOutput(table, data, i, 1 + inputs + i, inputs);
  }
  // Two lines separated by CR LF, with the program name on the second.
  table.printHeader =
      "Driver Type\xEF\xBC\x9A" + versionTitle + "\r\nProgram Name:" + data.GetProgramName();
  return table;
}

DataViewTable BuildCompactDataView(const CAudio_Data& data) {
  // Nine columns: the label column, two inputs and six outputs, whatever channel counts the
  // program has.
  std::vector<DataViewColumn> columns = {{"", 70}, {"CH_A", 70}, {"CH_B", 70}};
  for (int i = 1; i <= 6; ++i) {
    columns.push_back({"CH_" + std::to_string(i), 70});
  }
  DataViewTable table = EmptyTable(std::move(columns), CompactLabels());
  // Inputs 0 and 1 go in columns 1 and 2; outputs 0 to 5 go in columns 3 to 8.
  for (int i = 0; i < 2; ++i) {
    const CAudio_InData& in = data.GetInput(i);
    PutCompactChannel(table, 1 + i, in.NameText(), in.LevelText(), in.PolarityText(),
                      in.DelayText(), in.GetEQ());
  }
  for (int i = 0; i < 6; ++i) {
    const CAudio_OutData& out = data.GetOutput(i);
    const int column = 3 + i;
    PutCompactChannel(table, column, out.NameText(), out.LevelText(), out.PolarityText(),
                      out.DelayText(), out.GetEQ());
    for (int source = 0; source < 4; ++source) {
      // Rows 28 to 31 take the four source texts, matching the kSources labels from CompactLabels.
      Put(table.cells, 28 + source, column, out.SourceText(source));
    }
    int row = 32;
    for (const CFilter* filter : {&out.GetHighPass(), &out.GetLowPass()}) {
      Put(table.cells, row++, column, filter->GetCharacteristicText());
      Put(table.cells, row++, column, filter->GetFrequencyText());
      Put(table.cells, row++, column, filter->GetCrossoverSlopeText());
    }
    // Rows 38 to 40 take only threshold, attack and release, the labels from kLimiterCompactFirst
    // onward.
    Put(table.cells, 38, column, out.ThresholdText());
    Put(table.cells, 39, column, out.AttackText());
    Put(table.cells, 40, column, out.ReleaseText());
  }
  table.printHeader =
      "ZUZividi Type\xEF\xBC\x9A"
      "DU_26\r\nProgram Name:" +
      data.GetProgramName();
  return table;
}

}  // namespace korvex
