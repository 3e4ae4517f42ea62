// Writes the parameter list and channel responses as text, CSV or JSON.
#pragma once

#include <iosfwd>
#include <string>

#include "dataview/DataViewTable.h"

namespace korvex {

class CAudio_Data;

enum class OutputFormat { kText, kCsv, kJson };

// "text", "csv", "json"; false for anything else.
[[nodiscard]] bool OutputFormatFromText(const std::string& text, OutputFormat& format);

// The parameter list of the program `programName`: text starts with a "Program: NAME" line,
// JSON carries it as "program"; CSV holds the table alone, for spreadsheets.
void WriteTable(std::ostream& out, const DataViewTable& table, OutputFormat format,
                const std::string& programName);

// Per channel present in `configurationCode`: the 241 grid frequencies, the summed filter
// response in dB (inputs: EQ bands; outputs: bands and crossovers), the channel level in dB and
// their sum, as the response graph draws it. CSV and JSON use the same field names: channel,
// frequency_hz, response_db, level_db, total_db.
void WriteResponses(std::ostream& out, CAudio_Data& data, int configurationCode,
                    OutputFormat format);

}  // namespace korvex
