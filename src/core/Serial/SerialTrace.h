// Diagnostic traces of the serial port classes. They never reach the user: they go to stderr
// only when the environment variable KORVEX_SERIAL_TRACE is set.
#pragma once

#include <string_view>

namespace korvex {

void SerialTrace(std::string_view text);

}  // namespace korvex
