// A fuzz target with a planted fault, built only to try scripts/fuzz's handling of findings: it
// aborts on any input that starts with "KVX-FAULT" and takes every other input quietly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.starts_with("KVX-FAULT")) {
    std::abort();
  }
  return 0;
}
