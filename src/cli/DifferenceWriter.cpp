/*
 * Formats lists of ParameterDifference, either as tab-separated text lines or as one JSON document
 * that also names both compared sides. In text, control bytes in the two value texts are blanked
 * so that each difference stays on its line; in JSON the library escapes them, and bytes that are
 * not UTF-8 are replaced when it dumps.
 */
#include "DifferenceWriter.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace korvex {

namespace {

// Names read from files may hold any byte; a tab or line break would split the line.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Covers tab, CR, LF and DEL; bytes from 0x80 up are kept, so UTF-8 text passes through.
    if (byte < 0x20 || byte == 0x7F) {
      c = ' ';
    }
  }
  return text;
}

nlohmann::json SideJson(const DiffSide& side) {
  nlohmann::json json;
  json["file"] = side.file;
  // Slot 0 marks a program file, so the key is left out.
  if (side.slot != 0) {
    json["slot"] = side.slot;
  }
  return json;
}

}  // namespace

void WriteDifferenceLine(std::ostream& out, const ParameterDifference& difference,
                         const std::string& prefix) {
  // Only the two texts are cleaned; channel and parameter are written as they are.
  out << prefix << difference.channel << "\t" << difference.parameter << "\t"
      << OnOneLine(difference.textA) << "\t" << OnOneLine(difference.textB) << "\n";
}

void WriteDifferences(std::ostream& out, const std::vector<ParameterDifference>& differences,
                      OutputFormat format, const DiffSide& a, const DiffSide& b) {
  if (format != OutputFormat::kJson) {
    for (const auto& difference : differences) {
      WriteDifferenceLine(out, difference);
    }
    return;
  }
  nlohmann::json json;
  json["a"] = SideJson(a);
  json["b"] = SideJson(b);
  json["equal"] = differences.empty();
  json["differences"] = nlohmann::json::array();
  for (const auto& difference : differences) {
    json["differences"].push_back({{"channel", difference.channel},
                                   {"parameter", difference.parameter},
                                   {"a", difference.textA},
                                   {"b", difference.textB}});
  }
  // Indent 1, non-ASCII kept as raw UTF-8, and invalid sequences replaced instead of throwing.
  out << json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace korvex
