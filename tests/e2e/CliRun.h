// Runs korvexlink-cli as a user types it, with its output captured, for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Runs the command-line tool with `arguments` (already quoted for the shell).
inline RunResult RunCli(const std::string& arguments) {
  const auto dir = std::filesystem::path(::testing::TempDir());
  // Named per process: ctest runs the tests of this program in parallel processes.
  const std::string tag = std::to_string(::getpid());
  const auto outPath = dir / ("cli-out-" + tag + ".txt");
  const auto errPath = dir / ("cli-err-" + tag + ".txt");
  const std::string command = std::string("timeout 120 ") + KORVEXLINK_CLI_PATH + " " + arguments +
                              " >" + outPath.string() + " 2>" + errPath.string() + " </dev/null";
  const int status = std::system(command.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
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
