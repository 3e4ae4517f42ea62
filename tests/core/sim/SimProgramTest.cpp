// The korvexlink-sim program itself: start-up line, a real exchange, shutdown on SIGTERM with
// the state saved and loaded again by the next run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SimLog.h"
#include "SimStateFile.h"
#include "SimTestSupport.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

using simtest::ParseReply;
using simtest::Wire;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Every wait on the child process (an output line, a reply, the exit) gives up after ten seconds,
// so a hung simulator fails the test instead of stalling it.
constexpr auto kBound = std::chrono::seconds(10);

// A running korvexlink-sim whose standard output is read through a pipe.
class SimProcess {
 public:
  // Spawns KORVEXLINK_SIM_PATH with the given arguments after argv[0], with the child's standard
  // output on the write end of a pipe. If pipe fails, both descriptors stay -1. If the spawn
  // fails, pid_ is -1 but the read end is still kept, so Line then finds end of file.
  explicit SimProcess(const std::vector<std::string>& arguments) {
    std::array<int, 2> out{};
    if (pipe(out.data()) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {KORVEXLINK_SIM_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all) {
      // a.data() gives the mutable char* that posix_spawn takes. The strings in all stay alive
      // until the constructor returns, after the spawn has used them.
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, KORVEXLINK_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so once the child's copies close on exit, read returns 0 and
    // Line stops with nullopt.
    close(out[1]);
    out_ = out[0];
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  // A process that is still running is killed and reaped, so no child outlives the test. Terminate
  // sets pid_ to -1, so an ended process is not signalled again.
  ~SimProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) {
      close(out_);
    }
  }

  // The next line of standard output, or nullopt when none comes within the bound.
  std::optional<std::string> Line() {
    const auto deadline = Clock::now() + kBound;
    while (Clock::now() < deadline) {
      // Lines already buffered are returned first, without their newline. Any bytes after the
      // newline stay in buffered_ for the next call.
      if (const auto end = buffered_.find('\n'); end != std::string::npos) {
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      // Polls in 100 ms slices so the deadline is checked again. A read of 0 (the child closed its
      // output) or a read error ends the call with nullopt before the bound.
      if (poll(&p, 1, 100) > 0) {
        std::array<char, 256> chunk{};
        const ssize_t n = read(out_, chunk.data(), chunk.size());
        if (n <= 0) {
          return std::nullopt;
        }
        buffered_.append(chunk.data(), static_cast<std::size_t>(n));
      }
    }
    return std::nullopt;
  }

  // Sends SIGTERM and returns the exit code, or -1 when it does not end within the bound.
  int Terminate() {
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + kBound;
    while (Clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      poll(&p, 1, 100);  // standard output closes when the program ends
      int status = 0;
      // WNOHANG keeps the loop from blocking. A child that ended by a signal rather than by exit
      // also yields -1.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::array<char, 256> drain{};
      // Output is drained while waiting, so a child blocked on a full pipe can still reach its
      // exit. A read error stops the wait and gives -1.
      if ((p.revents & POLLIN) != 0 && read(out_, drain.data(), drain.size()) < 0) {
        break;
      }
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
};

int PortOf(const std::string& line) {
  const std::string prefix = "listening 127.0.0.1:";
  return line.starts_with(prefix) ? std::stoi(line.substr(prefix.size())) : -1;
}

// Opens a new loopback connection for each request, sends the frame in wire form, and reads until
// replyLength bytes arrive, the peer closes or the bound runs out. A failed connect or a short
// write leaves received empty, and it is still handed to ParseReply.
std::optional<simtest::Parsed> Exchange(int port, const Bytes& frame, std::size_t replyLength) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  Bytes received;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const Bytes wire = Wire(frame);
    if (write(fd, wire.data(), wire.size()) == static_cast<ssize_t>(wire.size())) {
      const auto deadline = Clock::now() + kBound;
      while (received.size() < replyLength && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        std::array<std::uint8_t, 512> chunk{};
        if (poll(&p, 1, 100) > 0) {
          const ssize_t n = read(fd, chunk.data(), chunk.size());
          if (n <= 0) {
            break;
          }
          received.insert(received.end(), chunk.begin(), chunk.begin() + n);
        }
      }
    }
  }
  close(fd);
  return ParseReply(received);
}

TEST(SimProgram, ServesAnEphemeralPortAndKeepsItsStateAcrossRuns) {
  const TempFolder dir;
  const std::string state = (dir / "state.json").string();
  {
    // Port 0 lets the simulator pick its own port, which the first output line reports and PortOf
    // extracts.
    SimProcess sim({"--port", "0", "--config", "0x26", "--state", state});
    const auto line = sim.Line();
    ASSERT_TRUE(line);
    const int port = PortOf(*line);
    ASSERT_GT(port, 0) << *line;
    // Reads block 3 item 25, the configuration item, and expects 15 bytes on the wire: 3 preamble
    // bytes and a 12-byte reply.
    const auto config = Exchange(port, simtest::ReadFrame(0, 3, 25, 0), 15);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->payload, Bytes{0x26});
    // Writes 41 to block 3 item 22. The second run reads that back as the temperature, and the
    // state file holds it as temperature.
    const auto ack = Exchange(port, simtest::Frame(command::kWrite, 0, 3, 22, 0, {41}), 14);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->command, command::kAck);
    EXPECT_EQ(sim.Terminate(), 0);
  }
  std::string error;
  // The file is loaded only after the first process has exited with 0, so it holds what that run
  // left behind.
  const auto saved = SimStateFile::Load(state, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->temperature, 41);
  EXPECT_EQ(saved->configuration, 0x26);
  {
    // There is no --config here, so a 0x26 read back can only come from the state file. --pty adds
    // a second start-up line that names the terminal.
    SimProcess sim({"--port", "0", "--state", state, "--pty"});
    const auto line = sim.Line();
    ASSERT_TRUE(line);
    const auto pty = sim.Line();
    ASSERT_TRUE(pty);
    EXPECT_TRUE(pty->starts_with("pty /dev/pts/")) << *pty;
    // Both reads use the port from the first line, and each Exchange opens its own connection.
    const auto temperature = Exchange(PortOf(*line), simtest::ReadFrame(0, 3, 22, 0), 15);
    ASSERT_TRUE(temperature);
    EXPECT_EQ(temperature->payload, Bytes{41});
    const auto config = Exchange(PortOf(*line), simtest::ReadFrame(0, 3, 25, 0), 15);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->payload, Bytes{0x26}) << "the saved configuration holds without --config";
    EXPECT_EQ(sim.Terminate(), 0);
  }
}

TEST(SimProgram, LogsFramesToStandardOutputAfterTheStartLines) {
  // TCP is off, so the pty line comes first. --report-config-after 0 makes a configuration report
  // go out without any request, and --log - puts its tx line on standard output.
  SimProcess sim(
      {"--no-tcp", "--pty", "--report-config-after", "0", "--config", "24", "--log", "-"});
  const auto pty = sim.Line();
  ASSERT_TRUE(pty);
  EXPECT_TRUE(pty->starts_with("pty /dev/pts/")) << *pty;
  const auto logged = sim.Line();
  ASSERT_TRUE(logged);
  // The value given as --config 24 appears as byte 0x24. The check byte is computed with CheckByte
  // over the nine bytes between B1 and the check byte, and AA closes the line.
  EXPECT_EQ(*logged, "tx B1 53 01 00 03 19 00 00 01 24 " +
                         SimLog::Hex(std::array<std::uint8_t, 1>{CheckByte(
                             std::array<std::uint8_t, 9>{0x53, 1, 0, 3, 0x19, 0, 0, 1, 0x24})}) +
                         " AA");
  EXPECT_EQ(sim.Terminate(), 0);
}

TEST(SimProgram, HelpNamesEveryOptionAndBadOptionsAreRefused) {
  {
    SimProcess help({"--help"});
    std::string text;
    // Collects lines until Line returns nullopt, which happens once the help output ends and the
    // pipe closes, or when the bound runs out.
    while (const auto line = help.Line()) {
      text += *line + "\n";
    }
    for (const char* option :
         {"--port", "--no-tcp", "--pty", "--config", "--seed", "--state", "--log", "--silent",
          "--drop-first", "--drop-every", "--corrupt-every", "--chunk", "--delay", "--baud",
          "--greeting", "--close-after", "--report-config-after"}) {
      EXPECT_NE(text.find(option), std::string::npos) << option;
    }
  }
  // Port 70000 is beyond the 16-bit TCP range. For each of the three sets, the program must print
  // no start-up line and end with exit code 2.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--config", "30"}, {"--no-tcp"}, {"--port", "70000"}}) {
    SimProcess sim(bad);
    EXPECT_FALSE(sim.Line()) << bad[0];  // nothing is served
    // The process may already have exited when SIGTERM is sent; waitpid still reports its exit
    // code.
    EXPECT_EQ(sim.Terminate(), 2) << bad[0];
  }
}

}  // namespace
}  // namespace korvex
