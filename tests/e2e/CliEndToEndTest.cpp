// korvexlink-cli against the virtual processor over real loopback TCP and a real
// pseudo-terminal: the command line a user types, the frames the processor sees, its state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "CliRun.h"
#include "SimServer.h"
#include "base/ArchiveReader.h"
#include "base/FileAccess.h"
#include "model/Audio_Data.h"
#include "programs/DocumentFiles.h"

namespace korvex {
namespace {

// The header bytes of every request the processor received, as "A2 03 00 ..." texts.
std::vector<std::string> ReceivedHeaders(SimServer& sim) {
  // Each rx line is "rx " then the bytes in hex; the command byte is at characters 6-7, and the 11
  // characters from 12 hold four bytes, dropping the bytes at 3 and 9. For example, "rx B1 A2 01
  // 00 03 00 00" gives "A2 00 03 00 00".
  std::vector<std::string> headers;
  for (const std::string& line : sim.Log().Lines("rx")) {
    // "rx B1 A2 01 00 03 00 00 00 08 ..." : command, slot, block, index, parameter
    headers.push_back(line.substr(6, 2) + " " + line.substr(12, 11));
  }
  return headers;
}

// Fixture that starts one virtual processor per test, listening on both loopback TCP and a
// pseudo-terminal, so a test can drive the same device state over either link.
class CliTest : public ::testing::Test {
 protected:
  // The sim is only created here, so every test must call StartSim before Tcp(), Pty() or sim is
  // used. Any earlier sim is replaced by the new one.
  void StartSim(SimDeviceState state = {}, SimFaults faults = {}) {
    SimServerOptions options;
    options.tcp = true;
    options.pty = true;
    options.faults = faults;
    sim = std::make_unique<SimServer>(options, std::move(state));
    ASSERT_TRUE(sim->Start()) << sim->Error();
  }
  // The port is the one the sim bound, read back after Start.
  std::string Tcp() const { return "--host 127.0.0.1:" + std::to_string(sim->Port()); }
  std::string Pty() const { return "--port " + sim->PtyPath(); }
  std::filesystem::path Temp(const std::string& name) const { return scratch / name; }

  std::unique_ptr<SimServer> sim;
  TempFolder scratch;
};

// names runs over TCP and then over the pty against the same sim, so the log holds both runs'
// requests; the header checks below look at the first run's.
TEST_F(CliTest, NamesOverTcpAndPtyRunTheConnectSequence) {
  SimDeviceState state;
  state.programs[2].name = "Three";
  StartSim(state);
  for (const std::string& link : {Tcp(), Pty()}) {
    const RunResult result = RunCli(link + " names");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto lines = Lines(result.out);
    // 31 lines for slots 0 to 30; programs[2] appears as slot 3, so programs[i] is slot i+1.
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], "0\tFactory");
    EXPECT_EQ(lines[3], "3\tThree");
  }
  const auto headers = ReceivedHeaders(*sim);
  // 31 name reads, 5 item reads and 12 channel reads make the 48 checked; the channel reads fill
  // indices 36 to 47, ending at block 02 index 07.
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
  // outputs[1] is the second output, which must come back off while output 0 stays on.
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
  // With --config 24 the table has two input and four output columns; row 6 is Mute, where the
  // switched-off Output2 shows "Mute".
  ASSERT_EQ(lines.size(), 72u);  // header + 71 rows
  EXPECT_EQ(lines[0], "Args,Input A,Input B,Output1,Output2,Output3,Output4");
  EXPECT_EQ(lines[6], "Mute,On,On,On,Mute,On,On");
}

TEST_F(CliTest, WriteToASlotStoresTheProgramAndDeleteRemovesIt) {
  StartSim();
  const auto file = Temp("live.dia1");
  // Reading the live state first gives a file whose outputs must then match live exactly.
  ASSERT_EQ(RunCli(Pty() + " read " + file.string()).exitCode, 0);
  RunResult result = RunCli(Pty() + " write " + file.string() + " --slot 5");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SimDeviceState stored = sim->State();
  // --slot 5 lands in programs[4]; the stored name keeps the live default name, compared by its
  // first 7 characters.
  EXPECT_EQ(stored.programs[4].name.substr(0, 7), "Factory");
  EXPECT_EQ(stored.programs[4].outputs, stored.live.outputs);
  result = RunCli(Pty() + " delete 5");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // After delete, the name must hold only spaces and NULs; the explicit length 2 keeps the NUL in
  // the set, which a plain " \0" literal would drop.
  EXPECT_EQ(sim->State().programs[4].name.find_first_not_of(std::string(" \0", 2)),
            std::string::npos);
}

// "P1".."P30". Appended rather than `"P" + std::to_string(...)`, which GCC 12 at -O3 reports as
// an overlapping copy (a known false -Wrestrict).
std::string SlotName(int slot) {
  std::string name = "P";
  name += std::to_string(slot + 1);
  return name;
}

// Every slot gets a distinct name P1..P30 and a source value slot % 16 in output 4, so a restore
// that moved or dropped a slot would show up.
TEST_F(CliTest, BackupAndRestoreRoundTripAllThirtyPrograms) {
  SimDeviceState state;
  for (int slot = 0; slot < 30; ++slot) {
    state.programs[static_cast<std::size_t>(slot)].name = SlotName(slot);
    state.programs[static_cast<std::size_t>(slot)].outputs[3][layout::kOutSource] =
        static_cast<std::uint8_t>(slot % 16);
  }
  StartSim(state);
  const auto bank = Temp("all.add");
  ASSERT_EQ(RunCli(Tcp() + " backup " + bank.string()).exitCode, 0);
  // Reading slot 7 back from the bank checks that the backup wrote a readable bank file.
  const RunResult shown = RunCli("show " + bank.string() + " --slot 7 --format json");
  ASSERT_EQ(shown.exitCode, 0) << shown.err;

  SimDeviceState blank;
  // A blank device state makes sure restore, not leftover state, supplies every program.
  sim->SetState(blank);
  const RunResult restored = RunCli(Tcp() + " restore " + bank.string());
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  const SimDeviceState after = sim->State();
  for (int slot = 0; slot < 30; ++slot) {
    const auto& program = after.programs[static_cast<std::size_t>(slot)];
    // Only the first 3 characters are searched, so padded names such as "P1" followed by blanks
    // still match at position 0.
    EXPECT_EQ(program.name.substr(0, 3).find(SlotName(slot)), 0u) << slot;
    EXPECT_EQ(program.outputs[3][layout::kOutSource], slot % 16) << slot;
  }
}

// A sim that never answers must end the tool with exit 1 and the screen's network message.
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
  // After Stop nothing listens on the port, so the connect fails. Usage errors (no link, model 99)
  // exit 2, a missing file exits 1 and --help exits 0.
  sim->Stop();
  RunResult result = RunCli("--host 127.0.0.1:" + std::to_string(port) + " names");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Unable to Open NetWork!"), std::string::npos);
  EXPECT_EQ(RunCli("names").exitCode, 2);
  EXPECT_EQ(RunCli("--model 99 --host 127.0.0.1 names").exitCode, 2);
  EXPECT_EQ(RunCli("show /nonexistent/file.dia1").exitCode, 1);
  EXPECT_EQ(RunCli("--help").exitCode, 0);
}

TEST_F(CliTest, MetersPrintTwelveLevelCodesPerLineUnderTheirNames) {
  StartSim();
  const RunResult result = RunCli(Tcp() + " meters --count 3");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  auto lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "CHA CHB CHC CHD CH1 CH2 CH3 CH4 CH5 CH6 CH7 CH8");
  lines.erase(lines.begin());
  for (const auto& line : lines) {
    // Equal line lengths show the codes are printed in fixed-width columns under their names.
    EXPECT_EQ(line.size(), lines.front().size());  // columns stay under their names
    std::istringstream in(line);
    int count = 0;
    // Reads integers until extraction fails; there must be exactly 12, one per channel CHA..CH8.
    for (int code; in >> code; ++count) {
      EXPECT_TRUE((code >= 0 && code <= 9) || (code >= 16 && code <= 25)) << code;
    }
    EXPECT_EQ(count, 12);
  }
}

}  // namespace
}  // namespace korvex

namespace korvex {
namespace {

TEST_F(CliTest, MetersAlsoWriteCsvAndJsonLines) {
  StartSim();
  RunResult result = RunCli(Tcp() + " meters --count 2 --format csv");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  auto lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "CHA,CHB,CHC,CHD,CH1,CH2,CH3,CH4,CH5,CH6,CH7,CH8");
  // 11 commas mean 12 fields per data row.
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 11);
  result = RunCli(Tcp() + " meters --count 2 --format json");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    const auto json = nlohmann::json::parse(line);
    // JSON output is one object per line, keyed by channel name.
    ASSERT_EQ(json.size(), 12u);
    EXPECT_TRUE(json.contains("CHA") && json.contains("CH8"));
  }
}

// Every failure names what failed and why, after the screen's own message text.
struct FailureCase {
  const char* name;
  std::string arguments;  // "{tcp}", "{port}", "{dir}" are filled in, and in `reason`
                          // also "{cut}" and "{size}" of the truncated program file
  int exitCode;
  std::string message;
  std::string reason;
};

class CliFailureTable : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

// Builds a folder of broken inputs: a directory named like a bank, an empty file, 3000 bytes of
// 0x9c, a bank, a whole program and a copy of it missing its last 100 bytes.
TEST_P(CliFailureTable, ExitCodeMessageTargetAndReason) {
  std::size_t wholeSize = 0;
  const FailureCase& c = GetParam();
  const auto dir = Temp("failures");
  std::filesystem::create_directories(dir / "folder.add");
  std::ofstream(dir / "empty.dia1").close();
  std::ofstream(dir / "random.dia1") << std::string(3000, '\x9c');
  {
    // A program file, one cut short, and a whole bank given where a program is wanted.
    CKorvexLinkDoc document;
    ASSERT_TRUE(WriteFileAtomically(dir / "bank.add", DocumentFiles::EncodeBank(document)));
    const auto whole = DocumentFiles::EncodeProgram(document);
    ASSERT_TRUE(WriteFileAtomically(dir / "whole.dia1", whole));
    // Written directly in binary mode so the short copy holds exactly the first size - 100 bytes.
    std::ofstream cut(dir / "cut.dia1", std::ios::binary);
    cut.write(reinterpret_cast<const char*>(whole.data()),
              static_cast<std::streamsize>(whole.size() - 100));
    // Kept for the reason text: if the whole file were 1000 bytes, it would read "truncated at
    // byte 900 of 1000".
    wholeSize = whole.size();
  }
  SimFaults faults;
  // Faults are chosen by case name, so only these two cases get a silent or early-closing sim.
  faults.silent = std::string(c.name) == "silentProcessor";
  faults.closeAfter = std::string(c.name) == "closedByProcessor" ? 1 : 0;
  StartSim({}, faults);
  std::string arguments = c.arguments;
  // The argument blanks include "{tcp}" for the link option; the reason blanks below add "{cut}"
  // and "{size}" instead, since reasons name host:port and sizes.
  const std::pair<std::string, std::string> argumentBlanks[] = {
      {"{tcp}", Tcp()}, {"{port}", std::to_string(sim->Port())}, {"{dir}", dir.string()}};
  for (const auto& [key, value] : argumentBlanks) {
    for (auto at = arguments.find(key); at != std::string::npos; at = arguments.find(key)) {
      arguments.replace(at, key.size(), value);
    }
  }
  std::string reason = c.reason;
  const std::pair<std::string, std::string> blanks[] = {{"{dir}", dir.string()},
                                                        {"{port}", std::to_string(sim->Port())},
                                                        {"{cut}", std::to_string(wholeSize - 100)},
                                                        {"{size}", std::to_string(wholeSize)}};
  for (const auto& [key, value] : blanks) {
    for (auto at = reason.find(key); at != std::string::npos; at = reason.find(key)) {
      reason.replace(at, key.size(), value);
    }
  }
  const auto started = std::chrono::steady_clock::now();
  const RunResult result = RunCli(arguments);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  // The whole of stderr must match, trailing newline included.
  EXPECT_EQ(result.err, "korvexlink-cli: " + c.message + " - " + reason + "\n");
  // This includes the "{tcp}" cases whose names start with "file": their file is checked before
  // connecting, so the run ends well under the time a network failure takes.
  if (std::string(c.name).starts_with("file")) {
    // A bad file fails before any link is opened.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  }
}

// Port 1 on loopback has no listener, and the reserved .invalid domain never resolves, so both
// failures are certain on any host.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliFailureTable,
    ::testing::Values(
        FailureCase{"fileMissing", "show {dir}/none.dia1", 1, "File read Error!",
                    "{dir}/none.dia1: no such file"},
        FailureCase{"fileIsDirectory", "show {dir}/folder.add", 1, "File read Error!",
                    "{dir}/folder.add: is a directory, not a file"},
        FailureCase{"fileEmpty", "show {dir}/empty.dia1", 1, "File read Error!",
                    "{dir}/empty.dia1: the file is empty"},
        FailureCase{"fileRandom", "show {dir}/random.dia1", 1, "File read Error!",
                    "{dir}/random.dia1: not a program file"},
        FailureCase{"fileTruncated", "show {dir}/cut.dia1", 1, "File read Error!",
                    "{dir}/cut.dia1: truncated at byte {cut} of {size}"},
        FailureCase{"fileBankWithoutSlot", "show {dir}/bank.add", 1, "File read Error!",
                    "{dir}/bank.add: a bank file: choose one of its programs with --slot N"},
        FailureCase{"fileProgramWithSlot", "show {dir}/whole.dia1 --slot 3", 1, "File read Error!",
                    "{dir}/whole.dia1: a program file, not a bank file: leave out --slot"},
        FailureCase{"fileWriteMissing", "{tcp} write {dir}/none.dia1", 1, "File read Error!",
                    "{dir}/none.dia1: no such file"},
        FailureCase{"fileRestoreProgram", "{tcp} restore {dir}/whole.dia1", 1, "File read Error!",
                    "{dir}/whole.dia1: a program file, not a bank file"},
        FailureCase{"fileBackupIntoDirectory", "{tcp} backup {dir}/folder.add", 1,
                    "File Write Error!", "{dir}/folder.add: is a directory, not a file"},
        FailureCase{"fileReadIntoMissingFolder", "{tcp} read {dir}/no/where.dia1", 1,
                    "MusicFile Write Error!", "{dir}/no/where.dia1: the folder does not exist"},
        FailureCase{"refused", "--host 127.0.0.1:1 names", 1, "Unable to Open NetWork!",
                    "127.0.0.1:1: connection refused (nothing listens on that port)"},
        FailureCase{"hostNotFound", "--host no-such-host.invalid names", 1,
                    "Unable to Open NetWork!", "no-such-host.invalid: host not found"},
        FailureCase{"silentProcessor", "--host localhost:{port} names", 1,
                    "Unable to Open NetWork!",
                    "localhost:{port}: connected, but the processor never answered"},
        FailureCase{"closedByProcessor", "{tcp} names", 1, "Unable to Open NetWork!",
                    "127.0.0.1:{port}: the connection was closed by the processor"},
        FailureCase{"serialMissing", "--port /dev/ttyKorvexGone names", 1,
                    "Unable to open COM-port!", "/dev/ttyKorvexGone: no such device"},
        FailureCase{"serialNotATerminal", "--port /dev/null names", 1, "Unable to open COM-port!",
                    "/dev/null: not a terminal, so not a serial port"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The processor's end of the serial link goes away in the middle of a transfer, as when a
// USB-serial adapter is pulled: the tool ends at once, without spinning, and writes no file.
TEST_F(CliTest, APulledSerialDeviceEndsTheToolWithinTwoSeconds) {
  // Each command gets a fresh sim, because the previous one was stopped; backup writes a file,
  // while meters with a large count keeps polling until cut off.
  for (const std::string command : {"backup", "meters"}) {
    StartSim();
    const auto bank = Temp("pulled.add");
    const auto errPath = Temp("pulled-err.txt");
    const std::string arguments =
        command == "backup" ? "backup " + bank.string() : std::string("meters --count 100000");
    // fork and exec rather than RunCli, so the parent can stop the sim mid-run, time the exit and
    // collect CPU usage through wait4.
    const pid_t child = ::fork();
    if (child == 0) {
      // stderr goes to a file the parent reads after the child ends; stdout is discarded.
      std::freopen(errPath.c_str(), "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      ::execl(KORVEXLINK_CLI_PATH, KORVEXLINK_CLI_PATH, "--port", sim->PtyPath().c_str(),
              command.c_str(), command == "backup" ? bank.c_str() : "--count",
              command == "backup" ? nullptr : "100000", nullptr);
      ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Wait until the transfer runs: the processor has answered a good number of requests.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sim->Log().Lines("tx").size() < 60 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_GE(sim->Log().Lines("tx").size(), 60u);
    sim->Stop();  // closes the pty's processor end
    const auto pulled = std::chrono::steady_clock::now();
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    // Polls without blocking every 10 ms for up to 5 seconds; wait4 also fills the child's
    // resource usage.
    while ((ended = ::wait4(child, &status, WNOHANG, &usage)) == 0 &&
           std::chrono::steady_clock::now() - pulled < std::chrono::seconds(5)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Kills and reaps a child that never ended, so it neither lingers nor stays a zombie.
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << command << ": the tool did not end after the device went away";
    }
    const auto took = std::chrono::steady_clock::now() - pulled;
    EXPECT_LT(took, std::chrono::seconds(2)) << command;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << command;
    // User plus system time of the whole child, e.g. 0.3 s user and 0.2 s system give 0.5 s.
    const double cpuSeconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Whole run, connect and transfer included: a busy loop would burn the two seconds.
    EXPECT_LT(cpuSeconds, 1.0) << command;
    EXPECT_EQ(ReadText(errPath), "korvexlink-cli: Unable to Open COM-Port! - " + sim->PtyPath() +
                                     ": the device went away (unplugged or closed)\n")
        << command;
    // The interrupted backup leaves no bank file; for meters the file is never named, so this
    // holds trivially.
    EXPECT_FALSE(std::filesystem::exists(bank)) << command;
  }
}

}  // namespace
}  // namespace korvex

namespace korvex {
namespace {

// The virtual processor refuses a log or state file it cannot write before it announces itself,
// so that a script waiting for "listening" learns of the failure and no session's state is lost.
TEST(SimStartTest, UnwritableLogOrStateFailsBeforeListening) {
  // A folder that does not exist makes the log or state file unwritable.
  const std::string missing = "/nonexistent-korvex-folder/file";
  for (const std::string option : {"--log", "--state"}) {
    // "--port 0" is passed for every run; the only failure comes from the unwritable log or state
    // path.
    const RunResult result = RunSim("--port 0 " + option + " " + missing);
    EXPECT_EQ(result.exitCode, 1) << option;
    // Empty stdout shows the sim failed before printing its "listening" announcement.
    EXPECT_EQ(result.out, "") << option;
    EXPECT_NE(result.err.find(missing + ": the folder does not exist"), std::string::npos)
        << result.err;
  }
}

}  // namespace
}  // namespace korvex
