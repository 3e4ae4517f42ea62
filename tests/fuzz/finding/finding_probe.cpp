// A fuzz target with a planted fault, built only to try scripts/fuzz's handling of findings: it
// aborts on the one input "KVX-FAULT" and takes every other input quietly. The input is matched
// by its hash, so that the fuzzer's comparison hints cannot lead a clean run to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001b3u;
  }
  return hash;
}

constexpr std::uint64_t kFaultHash = Fnv1a("KVX-FAULT");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (Fnv1a({reinterpret_cast<const char*>(data), size}) == kFaultHash) {
    std::abort();
  }
  return 0;
}
