// korvexlink-cli write/restore --verify against the virtual processor over real loopback TCP
// and a real pseudo-terminal, with the processor acknowledging writes it does not apply.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <optional>

#include "CliRun.h"
#include "SimServer.h"
#include "base/FileAccess.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"

namespace korvex {
namespace {

// Each test gets its own simulator, which serves the same device state over loopback TCP and a
// pseudo-terminal, and its own scratch folder for the files the CLI reads and writes.
class CliVerifyTest : public ::testing::Test {
 protected:
  // Faults default to none; with faults set, the simulator acknowledges the matching writes but
  // leaves its state unchanged, which is what --verify must catch.
  void StartSim(SimFaults faults = {}) {
    SimServerOptions options;
    options.tcp = true;
    options.pty = true;
    options.faults = faults;
    sim = std::make_unique<SimServer>(options, SimDeviceState{});
    ASSERT_TRUE(sim->Start()) << sim->Error();
  }
  // Both link options ask the running simulator for its address, so StartSim must have run before
  // either is called.
  std::string Tcp() const { return "--host 127.0.0.1:" + std::to_string(sim->Port()); }
  std::string Pty() const { return "--port " + sim->PtyPath(); }
  std::string Temp(const std::string& name) const { return (scratch / name).string(); }
  // The processor's live settings as a program file, changed by `edit`.
  template <typename Edit>
  std::string ProgramFile(const std::string& name, Edit edit) {
    // The file starts as a fresh read of the live settings, so after `edit` only the edited
    // parameters differ from what the processor already holds.
    const std::string file = Temp(name);
    const RunResult read = RunCli(Tcp() + " read " + file);
    EXPECT_EQ(read.exitCode, 0) << read.err;
    CKorvexLinkDoc document;
    EXPECT_TRUE(DocumentFiles::LoadProgram(document, file));
    edit(document.Data());
    EXPECT_TRUE(DocumentFiles::SaveProgram(document, file));
    return file;
  }

  std::unique_ptr<SimServer> sim;
  TempFolder scratch;
};

constexpr const char* kOneDiffers =
    "korvexlink-cli: the processor does not hold what was written - 1 parameter differs when "
    "read back (on standard output: channel, parameter, written, read)\n";

// Output index 3 is CH4: its gain change is acknowledged but not applied, so it is the one row
// listed, while the polarity change on CH1 is applied and matches.
TEST_F(CliVerifyTest, WriteNamesEachParameterTheProcessorDidNotTakeOverTcpAndPty) {
  SimFaults faults;
  faults.ignoreBlock = 2;  // writes to CH4 are acknowledged, not applied
  faults.ignoreIndex = 3;
  StartSim(faults);
  const std::string file = ProgramFile("ch4.dia1", [](CAudio_Data& data) {
    data.GetOutput(3).SetGain(430);
    data.GetOutput(0).SetPolarity(1);
  });
  // Both links must give the same verdict and the same text.
  for (const std::string& link : {Tcp(), Pty()}) {
    const RunResult result = RunCli(link + " write " + file + " --verify");
    EXPECT_EQ(result.exitCode, 1) << link;
    EXPECT_EQ(result.out, "CH4\tGain\t3.0dB\t0.0dB\n") << link;
    EXPECT_EQ(result.err, kOneDiffers) << link;
  }
  // Stored as program 3: the slot is read back whole, the live settings stay as they were.
  const auto live = sim->State().live;
  // A stored program is checked by reading its slot back, so the same CH4 row appears, and the
  // live settings captured just before must come out unchanged.
  const RunResult stored = RunCli(Tcp() + " write " + file + " --slot 3 --verify");
  EXPECT_EQ(stored.exitCode, 1) << stored.err;
  EXPECT_EQ(stored.out, "CH4\tGain\t3.0dB\t0.0dB\n");
  EXPECT_EQ(sim->State().live, live);
  // Without --verify the same write reports success: nothing is read back.
  const RunResult unchecked = RunCli(Tcp() + " write " + file);
  EXPECT_EQ(unchecked.exitCode, 0) << unchecked.err;
  // Nothing is read back without --verify, so no difference rows are printed.
  EXPECT_EQ(unchecked.out, "");
}

// No faults are set, so every write is applied; a value the read-back limits must still count as a
// match.
TEST_F(CliVerifyTest, WriteMatchesWhenTheProcessorTakesEverythingIncludingLimitedValues) {
  StartSim();
  const std::string file = ProgramFile("limited.dia1", [](CAudio_Data& data) {
    data.SetProgramName("Limits");
    data.GetOutput(5).GetFilter(2).SetGainIndex(120);
    // Beyond what the processor reports back: the read limits it to 500, and so does the check.
    data.GetOutput(2).SetThreshold(640);
    data.GetInput(2).SetDelay(60000);
  });
  // The empty string writes the live settings; " --slot 9" stores the program in slot 9 instead.
  for (const std::string& slot : {std::string(), std::string(" --slot 9")}) {
    const RunResult result = RunCli(Pty() + " write " + file + slot + " --verify");
    EXPECT_EQ(result.exitCode, 0) << slot << result.err;
    EXPECT_EQ(result.out, "") << slot;
    EXPECT_EQ(result.err, "") << slot;
  }
  // Slot 9 is programs[8], since the state indexes slots from zero; only the first six characters
  // are compared.
  EXPECT_EQ(sim->State().programs[8].name.substr(0, 6), "Limits");
}

// CH7 and CH8 are both muted, but only the ninth write, CH8's, goes unapplied, so one row reports
// Mute written and On read.
TEST_F(CliVerifyTest, EveryNthWriteIgnoredIsFoundByTheCheck) {
  SimFaults faults;
  faults.ignoreWriteEvery = 9;  // name, CH1..CH8: the ninth write of a program is CH8
  StartSim(faults);
  const std::string file = ProgramFile("nth.dia1", [](CAudio_Data& data) {
    data.GetOutput(7).SetOn(0);
    data.GetOutput(6).SetOn(0);
  });
  const RunResult result = RunCli(Tcp() + " write " + file + " --verify");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "CH8\tMute\tMute\tOn\n");
  EXPECT_EQ(result.err, kOneDiffers);
}

// Input index 1 is CHB, so program 7's CHB polarity and program 22's CHB name are lost, while
// program 7's CHC polarity is applied.
TEST_F(CliVerifyTest, RestoreListsDifferencesWithTheirProgram) {
  SimFaults faults;
  faults.ignoreBlock = 1;  // writes to CHB are acknowledged, not applied
  faults.ignoreIndex = 1;
  StartSim(faults);
  const std::string bank = Temp("bank.add");
  ASSERT_EQ(RunCli(Tcp() + " backup " + bank).exitCode, 0);
  CKorvexLinkDoc document;
  ASSERT_TRUE(DocumentFiles::LoadBank(document, bank));
  document.BankSlot(7).inputs[1].polarity = 1;
  document.BankSlot(7).inputs[2].polarity = 1;
  document.BankSlot(22).inputs[1].name = "Kick";
  ASSERT_TRUE(DocumentFiles::SaveBank(document, bank));

  const RunResult result = RunCli(Tcp() + " restore " + bank + " --verify");
  EXPECT_EQ(result.exitCode, 1);
  // Rows come with their program number first, in program order.
  EXPECT_EQ(result.out, "7\tCHB\tPolarity\tPol-\tPol+\n22\tCHB\tName\tKick\tBox_B\n");
  EXPECT_EQ(result.err,
            "korvexlink-cli: the processor does not hold what was written - 2 parameters differ "
            "when read back (on standard output: program, channel, parameter, written, read)\n");
  // CHC of program 7 was taken.
  EXPECT_EQ(sim->State().programs[6].inputs[2][layout::kInOn + 1], 1);
}

// The same fault from korvexlink-sim's command line, the program a user starts.
class SimProcess {
 public:
  // The child sends its standard output into the pipe and execs the simulator; the parent keeps
  // only the read end, and if the pipe cannot be made, both handles stay -1.
  explicit SimProcess(const std::vector<std::string>& arguments) {
    std::array<int, 2> pipeFds{};
    if (::pipe(pipeFds.data()) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipeFds[1], STDOUT_FILENO);
      ::close(pipeFds[0]);
      // argv[0] is the program path and the list ends with a null pointer, as execv requires.
      std::vector<char*> argv = {const_cast<char*>(KORVEXLINK_SIM_PATH)};
      for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(KORVEXLINK_SIM_PATH, argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent closes the write end, so a read reports end of file once the child's copy closes.
    out_ = pipeFds[0];
  }
  // SIGTERM stops the simulator, and waitpid reaps it so no zombie outlives the test.
  ~SimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) {
      ::close(out_);
    }
  }
  // Copies would kill and reap the same child and close the same descriptor twice.
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The first line the program prints, waiting at most ten seconds.
  std::optional<std::string> FirstLine() {
    // The pipe is read one byte at a time, so nothing past the newline is consumed.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{out_, POLLIN, 0};
      // Polls run in 100 ms slices, and a timeout or error just retries until the deadline; a
      // partial line left at the deadline is dropped.
      if (::poll(&fd, 1, 100) <= 0) {
        continue;
      }
      char c = 0;
      // Zero bytes means the child closed its output before finishing a line.
      if (::read(out_, &c, 1) != 1) {
        return std::nullopt;
      }
      if (c == '\n') {
        return line;
      }
      line += c;
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// The fixture simulator only supplies the edited file; the write goes to a separately started
// korvexlink-sim whose --ignore-writes-to cha drops the CHA gain change.
TEST_F(CliVerifyTest, TheSimulatorProgramTakesTheFaultFromItsOptions) {
  StartSim();
  const std::string file =
      ProgramFile("option.dia1", [](CAudio_Data& data) { data.GetInput(0).SetGain(350); });
  SimProcess process({"--port", "0", "--ignore-writes-to", "cha"});
  const auto announced = process.FirstLine();
  ASSERT_TRUE(announced);
  ASSERT_TRUE(announced->starts_with("listening 127.0.0.1:")) << *announced;
  const std::string host = "--host " + announced->substr(std::string("listening ").size());
  const RunResult result = RunCli(host + " write " + file + " --verify");
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.out, "CHA\tGain\t-5.0dB\t0.0dB\n");
}

TEST(SimFaultOptionsTest, HelpNamesTheWriteFaultsAndABadChannelIsAUsageError) {
  const RunResult help = RunSim("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--ignore-write-every"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--ignore-writes-to"), std::string::npos) << help.out;
  const RunResult badChannel = RunSim("--port 0 --ignore-writes-to CH9");
  EXPECT_EQ(badChannel.exitCode, 2);
  // Output and error are joined, so the message may appear on either stream.
  EXPECT_EQ(badChannel.out + badChannel.err,
            "korvexlink-sim: --ignore-writes-to must name a channel CHA-CHD or CH1-CH8\n");
  EXPECT_EQ(RunSim("--port 0 --ignore-write-every -3").exitCode, 2);
}

}  // namespace
}  // namespace korvex
