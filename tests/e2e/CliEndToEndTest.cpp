// korvexlink-cli against the virtual processor over real loopback TCP and a real
// pseudo-terminal: the command line a user types, the frames the processor sees, its state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SimServer.h"
#include "base/ArchiveReader.h"
#include "base/FileAccess.h"
#include "model/Audio_Data.h"

namespace korvex {
namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the command-line tool with `arguments` (already quoted for the shell).
RunResult RunCli(const std::string& arguments) {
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The header bytes of every request the processor received, as "A2 03 00 ..." texts.
std::vector<std::string> ReceivedHeaders(SimServer& sim) {
  std::vector<std::string> headers;
  for (const std::string& line : sim.Log().Lines("rx")) {
    // "rx B1 A2 01 00 03 00 00 00 08 ..." : command, slot, block, index, parameter
    headers.push_back(line.substr(6, 2) + " " + line.substr(12, 11));
  }
  return headers;
}

class CliTest : public ::testing::Test {
 protected:
  void StartSim(SimDeviceState state = {}, SimFaults faults = {}) {
    SimServerOptions options;
    options.tcp = true;
    options.pty = true;
    options.faults = faults;
    sim = std::make_unique<SimServer>(options, std::move(state));
    ASSERT_TRUE(sim->Start()) << sim->Error();
  }
  std::string Tcp() const { return "--host 127.0.0.1:" + std::to_string(sim->Port()); }
  std::string Pty() const { return "--port " + sim->PtyPath(); }
  std::filesystem::path Temp(const std::string& name) const {
    return std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name);
  }

  std::unique_ptr<SimServer> sim;
};

TEST_F(CliTest, NamesOverTcpAndPtyRunTheConnectSequence) {
  SimDeviceState state;
  state.programs[2].name = "Three";
  StartSim(state);
  for (const std::string& link : {Tcp(), Pty()}) {
    const RunResult result = RunCli(link + " names");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], "0\tFactory");
    EXPECT_EQ(lines[3], "3\tThree");
  }
  const auto headers = ReceivedHeaders(*sim);
  ASSERT_GE(headers.size(), 48u);
  EXPECT_EQ(headers[0], "A2 00 03 00 00");   // program name of slot 0
  EXPECT_EQ(headers[30], "A2 1E 03 00 00");  // ... up to slot 30
  EXPECT_EQ(headers[31], "A2 00 03 10 00");  // then items 16, 1, 20, 22, 25
  EXPECT_EQ(headers[35], "A2 00 03 19 00");
  EXPECT_EQ(headers[36], "A2 00 01 00 77");  // then the live channels, whole-channel reads
  EXPECT_EQ(headers[47], "A2 00 02 07 77");
}

TEST_F(CliTest, ReadWritesAProgramFileEqualToTheProcessorState) {
  SimDeviceState state;
  state.live.name = "Club";
  state.live.outputs[1][layout::kOutOn] = 0;
  StartSim(state);
  const auto file = Temp("club.dia1");
  const RunResult result = RunCli(Tcp() + " read " + file.string());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto bytes = ReadWholeFile(file);
  ASSERT_TRUE(bytes);
  CAudio_Data loaded;
  ArchiveReader reader(*bytes);
  ASSERT_TRUE(loaded.Load(reader));
  EXPECT_EQ(loaded.GetProgramName(), "Club");
  EXPECT_EQ(loaded.GetOutput(1).GetOn(), 0);
  EXPECT_EQ(loaded.GetOutput(0).GetOn(), 1);

  const RunResult shown = RunCli("show " + file.string() + " --format csv --config 24");
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const auto lines = Lines(shown.out);
  ASSERT_EQ(lines.size(), 72u);  // header + 71 rows
  EXPECT_EQ(lines[0], "Args,Input A,Input B,Output1,Output2,Output3,Output4");
  EXPECT_EQ(lines[6], "Mute,On,On,On,Mute,On,On");
}

TEST_F(CliTest, WriteToASlotStoresTheProgramAndDeleteRemovesIt) {
  StartSim();
  const auto file = Temp("live.dia1");
  ASSERT_EQ(RunCli(Pty() + " read " + file.string()).exitCode, 0);
  RunResult result = RunCli(Pty() + " write " + file.string() + " --slot 5");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SimDeviceState stored = sim->State();
  EXPECT_EQ(stored.programs[4].name.substr(0, 7), "Factory");
  EXPECT_EQ(stored.programs[4].outputs, stored.live.outputs);
  result = RunCli(Pty() + " delete 5");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(sim->State().programs[4].name.find_first_not_of(std::string(" \0", 2)),
            std::string::npos);
}

TEST_F(CliTest, BackupAndRestoreRoundTripAllThirtyPrograms) {
  SimDeviceState state;
  for (int slot = 0; slot < 30; ++slot) {
    state.programs[static_cast<std::size_t>(slot)].name = "P" + std::to_string(slot + 1);
    state.programs[static_cast<std::size_t>(slot)].outputs[3][layout::kOutSource] =
        static_cast<std::uint8_t>(slot % 16);
  }
  StartSim(state);
  const auto bank = Temp("all.add");
  ASSERT_EQ(RunCli(Tcp() + " backup " + bank.string()).exitCode, 0);
  const RunResult shown = RunCli("show " + bank.string() + " --slot 7 --format json");
  ASSERT_EQ(shown.exitCode, 0) << shown.err;

  SimDeviceState blank;
  sim->SetState(blank);
  const RunResult restored = RunCli(Tcp() + " restore " + bank.string());
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  const SimDeviceState after = sim->State();
  for (int slot = 0; slot < 30; ++slot) {
    const auto& program = after.programs[static_cast<std::size_t>(slot)];
    EXPECT_EQ(program.name.substr(0, 3).find("P" + std::to_string(slot + 1)), 0u) << slot;
    EXPECT_EQ(program.outputs[3][layout::kOutSource], slot % 16) << slot;
  }
}

TEST_F(CliTest, SilentProcessorEndsWithTheGiveUpMessage) {
  SimFaults faults;
  faults.silent = true;
  StartSim({}, faults);
  const RunResult result = RunCli(Tcp() + " names");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Unable to Open NetWork!"), std::string::npos) << result.err;
}

TEST_F(CliTest, ClosedPortAndBadUsageFailCleanly) {
  StartSim();
  const int port = sim->Port();
  sim->Stop();
  RunResult result = RunCli("--host 127.0.0.1:" + std::to_string(port) + " names");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Unable to Open NetWork!"), std::string::npos);
  EXPECT_EQ(RunCli("names").exitCode, 2);
  EXPECT_EQ(RunCli("--model 99 --host 127.0.0.1 names").exitCode, 2);
  EXPECT_EQ(RunCli("show /nonexistent/file.dia1").exitCode, 1);
  EXPECT_EQ(RunCli("--help").exitCode, 0);
}

TEST_F(CliTest, MetersPrintTwelveLevelCodesPerLine) {
  StartSim();
  const RunResult result = RunCli(Tcp() + " meters --count 3");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) {
    std::istringstream in(line);
    int count = 0;
    for (int code; in >> code; ++count) {
      EXPECT_TRUE((code >= 0 && code <= 9) || (code >= 16 && code <= 25)) << code;
    }
    EXPECT_EQ(count, 12);
  }
}

}  // namespace
}  // namespace korvex
