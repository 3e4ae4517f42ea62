/*
 * Writes trace text to stderr; the environment check runs once, at the first call, and is cached.
 */
#include "Serial/SerialTrace.h"

#include <cstdio>
#include <cstdlib>

namespace korvex {

void SerialTrace(std::string_view text) {
  static const bool enabled = std::getenv("KORVEX_SERIAL_TRACE") != nullptr;
  if (enabled) {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

}  // namespace korvex
