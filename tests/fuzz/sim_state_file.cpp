// Arbitrary text as a virtual processor state file: refused with a reason or accepted, and an
// accepted state survives a save and load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SimStateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto state = korvex::SimStateFile::FromJson(text, error);
  if (!state) {
    if (error.empty()) {
      std::abort();
    }
    return 0;
  }
  const auto again = korvex::SimStateFile::FromJson(korvex::SimStateFile::ToJson(*state), error);
  if (!again || !(*again == *state)) {
    std::abort();
  }
  return 0;
}
