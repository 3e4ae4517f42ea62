// Which input pairs run digital, as the processor reports them (system item 1). One instance
// per session, shared by the engine (writer) and the data sets (readers).
#pragma once

namespace korvex {

struct InputModes {
  bool digitalAB = false;  // inputs A and B
  bool digitalCD = false;  // inputs C and D

  [[nodiscard]] bool Digital(int input) const { return input < 2 ? digitalAB : digitalCD; }
};

}  // namespace korvex
