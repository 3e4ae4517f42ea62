// Runs korvexlink-cli and korvexlink-sim as a user types them, with their output captured, for
// the end-to-end tests.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace korvex {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `program` with `arguments` (already quoted for the shell), no input, and at most
// `timeoutSeconds`; its output is caught in a folder of its own that goes when the run ends.
inline RunResult RunProgram(const std::string& program, const std::string& arguments,
                            int timeoutSeconds) {
  const TempFolder capture;
  const auto outPath = capture / "out.txt";
  const auto errPath = capture / "err.txt";
  const std::string command = "timeout " + std::to_string(timeoutSeconds) + " " + program + " " +
                              arguments + " >" + outPath.string() + " 2>" + errPath.string() +
                              " </dev/null";
  const int status = std::system(command.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

// Runs the command-line tool with `arguments` (already quoted for the shell).
inline RunResult RunCli(const std::string& arguments) {
  return RunProgram(KORVEXLINK_CLI_PATH, arguments, 120);
}

// Runs the virtual processor's program with `arguments`, for its start and its usage errors.
inline RunResult RunSim(const std::string& arguments) {
  return RunProgram(KORVEXLINK_SIM_PATH, arguments, 10);
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace korvex
