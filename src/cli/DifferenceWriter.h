// Writes parameter differences: one line per parameter (channel, parameter, both texts,
// separated by tabs) or one JSON document.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "TableWriter.h"
#include "dataview/ProgramDiff.h"

namespace korvex {

// What one side of a comparison is: a file, and the bank slot when it is one.
struct DiffSide {
  std::string file;
  int slot = 0;  // 0: a program file
};

// Text: "CHANNEL\tPARAMETER\tTEXT A\tTEXT B" lines, nothing when equal. JSON: an object naming
// both sides ("a", "b": {"file", "slot"}), "equal" and "differences" ([{"channel", "parameter",
// "a", "b"}]). Texts are written so that each stays on its line: control characters become
// spaces in text, escapes in JSON, and bytes that are not UTF-8 are replaced.
void WriteDifferences(std::ostream& out, const std::vector<ParameterDifference>& differences,
                      OutputFormat format, const DiffSide& a, const DiffSide& b);

// One text line: `prefix` (e.g. a program slot and a tab), then the difference as above.
void WriteDifferenceLine(std::ostream& out, const ParameterDifference& difference,
                         const std::string& prefix = {});

}  // namespace korvex
