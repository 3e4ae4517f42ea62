// The fuzz input is the content of the lock-password file "sn.dia".
#include <cstddef>
#include <cstdint>
#include <span>

#include "programs/PasswordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvex::PasswordSettings settings;
  settings.hashOpsLimit = 1;
  settings.hashMemLimit = 8192;
  korvex::PasswordFile file("unused-sn.dia", settings);
  (void)file.AdoptFileContent(std::span<const std::uint8_t>(data, size));
  (void)file.Unlocks("0");
  return 0;
}
