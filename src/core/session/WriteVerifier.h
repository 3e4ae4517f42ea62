// Checks that the processor holds what was written to it. Before the reads go out it notes, per
// program slot, what reading that slot back must give when the processor took every value: the
// written channels are put into the whole-channel payloads they were sent as and decoded again
// the way a read reply is (so a value the editor limits on reading is expected limited, as it
// will come back), and the program name as a name reply carries it. Each program read back is
// then compared with that, parameter by parameter.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "dataview/ProgramDiff.h"

namespace korvex {

class CAudio_Data;

struct VerifiedProgram {
  int slot = 0;                                  // 0: the live settings
  std::vector<ParameterDifference> differences;  // textA written, textB read back
};

struct WriteVerification {
  std::vector<VerifiedProgram> programs;  // in the order they were read back

  [[nodiscard]] bool Matches() const { return DifferenceCount() == 0; }
  [[nodiscard]] std::size_t DifferenceCount() const;
};

class WriteVerifier {
 public:
  // Starts a new check over the channels of `scope`; what an earlier check expected is dropped.
  void Begin(const ProgramScope& scope);
  // `written` was just queued for slot `slot`.
  void Expect(int slot, const CAudio_Data& written);
  [[nodiscard]] bool Expects(int slot) const { return expected_.contains(slot); }
  [[nodiscard]] bool Active() const { return !expected_.empty(); }
  // Compares what slot `slot` read back as. True when that was the last slot expected: the
  // result is then complete.
  bool Compare(int slot, const CAudio_Data& readBack);
  // The link ended before every slot was read back.
  void Cancel() { expected_.clear(); }
  [[nodiscard]] const WriteVerification& Result() const { return result_; }

  // What reading back `written` from a stored slot (`stored`) or the live settings gives.
  static void ExpectedReadBack(const CAudio_Data& written, bool stored, CAudio_Data& expected);

 private:
  ProgramScope scope_;
  std::map<int, std::vector<ProgramParameter>> expected_;
  WriteVerification result_;
};

}  // namespace korvex
