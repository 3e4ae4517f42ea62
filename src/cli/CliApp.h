// korvexlink-cli: the device session's operations from the command line.
#pragma once

#include <iosfwd>

namespace korvex {

// Exit codes: 0 success, 1 device or file failure (message on `err`), 2 usage error.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace korvex
