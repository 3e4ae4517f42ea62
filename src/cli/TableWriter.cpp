/*
 * Renders a DataViewTable as aligned text, CSV or JSON, and writes each channel's frequency
 * response over the shared frequency grid as CSV or JSON. OutputFormatFromText maps command-line
 * words to an OutputFormat, which WriteTable switches on. WriteResponses first recomputes each
 * input and output curve. It then pairs every grid point with the curve's value and the channel
 * gain in dB.
 */
#include "TableWriter.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include <nlohmann/json.hpp>

#include "base/DataDefine.h"
#include "base/LinkState.h"
#include "filters/FrequencyGrid.h"
#include "model/Audio_Data.h"

namespace korvex {

namespace {

std::string CsvField(const std::string& text) {
  // Quotes only fields that hold a comma, quote, CR or LF, and doubles each embedded quote: a"b
  // becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

void WriteCsvRow(std::ostream& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out << (i == 0 ? "" : ",") << CsvField(fields[i]);
  }
  out << "\n";
}

void WriteText(std::ostream& out, const DataViewTable& table) {
  // Each column is as wide as its longest title or cell, counted in bytes; every row must hold a
  // cell for each column.
  std::vector<std::size_t> widths(table.columns.size());
  for (std::size_t c = 0; c < widths.size(); ++c) {
    widths[c] = table.columns[c].title.size();
    for (const auto& row : table.cells) {
      widths[c] = std::max(widths[c], row[c].size());
    }
  }
  auto writeRow = [&](auto cellOf) {
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      std::string cell = cellOf(c);
      cell.resize(widths[c] + (c + 1 < widths.size() ? 2 : 0), ' ');
      line += cell;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  };
  writeRow([&](std::size_t c) { return table.columns[c].title; });
  for (const auto& row : table.cells) {
    writeRow([&](std::size_t c) { return row[c]; });
  }
}

// sum points into the record's EQ, so it is valid only while that data lives and is not
// recomputed.
struct ChannelResponse {
  std::string name;
  const GridArray* sum;
  double levelDb;
};

template <typename Record>
ChannelResponse ResponseOf(Record& record, const std::string& label, int modelType) {
  // Recomputes the curve first so that the sum reflects the current parameters; this changes the
  // record, hence the non-const reference.
  record.RecomputeCurve();
  return {label, &record.GetEQ().GetSum(), GainDb(record.GetGain(), modelType)};
}

std::vector<ChannelResponse> Responses(CAudio_Data& data, int configurationCode) {
  const int inputs = ConfigurationInputs(configurationCode);
  const int outputs = ConfigurationOutputs(configurationCode);
  std::vector<ChannelResponse> channels;
  for (int i = 0; i < inputs; ++i) {
    // Inputs are lettered CHA, CHB and so on; outputs are numbered from CH1.
    channels.push_back(ResponseOf(data.GetInput(i), std::string("CH") + static_cast<char>('A' + i),
                                  data.GetModelType()));
  }
  for (int i = 0; i < outputs; ++i) {
    channels.push_back(
        ResponseOf(data.GetOutput(i), "CH" + std::to_string(i + 1), data.GetModelType()));
  }
  return channels;
}

}  // namespace

// On an unknown word, format is left untouched and the result is false.
bool OutputFormatFromText(const std::string& text, OutputFormat& format) {
  if (text == "text") {
    format = OutputFormat::kText;
  } else if (text == "csv") {
    format = OutputFormat::kCsv;
  } else if (text == "json") {
    format = OutputFormat::kJson;
  } else {
    return false;
  }
  return true;
}

void WriteTable(std::ostream& out, const DataViewTable& table, OutputFormat format,
                const std::string& programName) {
  switch (format) {
    case OutputFormat::kText:
      // Only text output gets the program header; CSV carries no program name.
      out << "Program: " << programName << "\n";
      WriteText(out, table);
      return;
    case OutputFormat::kCsv: {
      std::vector<std::string> titles;
      for (const auto& column : table.columns) {
        titles.push_back(column.title);
      }
      WriteCsvRow(out, titles);
      for (const auto& row : table.cells) {
        WriteCsvRow(out, row);
      }
      return;
    }
    case OutputFormat::kJson: {
      nlohmann::json json;
      json["program"] = programName;
      json["columns"] = nlohmann::json::array();
      for (const auto& column : table.columns) {
        json["columns"].push_back(column.title);
      }
      // Rows become arrays of strings in column order.
      json["rows"] = table.cells;
      // Names come from files and may hold any byte: one that is not UTF-8 is replaced.
      out << json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      return;
    }
  }
}

void WriteResponses(std::ostream& out, CAudio_Data& data, int configurationCode,
                    OutputFormat format) {
  const auto channels = Responses(data, configurationCode);
  const GridArray& grid = FrequencyGrid();
  if (format == OutputFormat::kJson) {
    nlohmann::json json = nlohmann::json::array();
    for (const auto& channel : channels) {
      nlohmann::json entry;
      entry["channel"] = channel.name;
      entry["level_db"] = channel.levelDb;
      entry["frequency_hz"] = grid;
      entry["response_db"] = *channel.sum;
      std::vector<double> total;
      for (const double point : *channel.sum) {
        // The total adds the level to each response point: a -3 dB point with a -6 dB level gives
        // -9 dB.
        total.push_back(point + channel.levelDb);
      }
      entry["total_db"] = total;
      json.push_back(entry);
    }
    out << json.dump(1) << "\n";
    return;
  }
  out << "channel,frequency_hz,response_db,level_db,total_db\n";
  // Six significant digits in the default float notation.
  out << std::setprecision(6);
  for (const auto& channel : channels) {
    for (int i = 0; i < kGridPoints; ++i) {
      const auto k = static_cast<std::size_t>(i);
      out << channel.name << "," << grid[k] << "," << (*channel.sum)[k] << "," << channel.levelDb
          << "," << (*channel.sum)[k] + channel.levelDb << "\n";
    }
  }
}

}  // namespace korvex
