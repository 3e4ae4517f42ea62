/*
 * Drives a SimServer through real loopback TCP sockets and a pseudo-terminal, sending wire frames
 * built by the shared test helpers and parsing the replies. Each test starts a server with chosen
 * options, talks to it through descriptors owned by Fd, and checks the replies along with the
 * state, log and stats the server exposes. ReadAtLeast and ClosedByPeer poll in 100 ms slices
 * within a five-second bound, so a silent server fails a test instead of hanging it.
 */
#include "SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "SimTestSupport.h"

namespace korvex {
namespace {

using simtest::ParseReply;
using simtest::ReadFrame;
using simtest::Wire;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr auto kBound = std::chrono::seconds(5);

// Closes the descriptor it holds.
struct Fd {
  explicit Fd(int value) : fd(value) {}
  // Moving leaves -1 in the source, so only one Fd ever closes a descriptor. This is what lets
  // ConnectLoopback return an Fd by value.
  Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  ~Fd() {
    if (fd >= 0) {
      close(fd);
    }
  }
  int fd;
};

Fd ConnectLoopback(int port) {
  Fd s(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // A failed connect is recorded as a test failure, but the socket is still returned. Later reads
  // on it then find nothing.
  EXPECT_EQ(connect(s.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return s;
}

void SendAll(int fd, const Bytes& bytes) {
  // ASSERT inside a void helper only returns from the helper, so the calling test carries on after
  // a short write.
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Reads until `count` bytes arrived, the peer closed, or the bound ran out.
Bytes ReadAtLeast(int fd, std::size_t count) {
  Bytes received;
  const auto deadline = Clock::now() + kBound;
  while (received.size() < count && Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // A poll that times out just loops back to check the deadline again.
    if (poll(&p, 1, 100) <= 0) {
      continue;
    }
    std::array<std::uint8_t, 512> buffer{};
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) {
      break;
    }
    received.insert(received.end(), buffer.begin(), buffer.begin() + n);
  }
  return received;
}

// True when the peer closes within the bound.
bool ClosedByPeer(int fd) {
  const auto deadline = Clock::now() + kBound;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      std::array<std::uint8_t, 64> buffer{};
      // A read of 0 means the peer closed. Any data that arrives first is read and discarded while
      // waiting.
      if (read(fd, buffer.data(), buffer.size()) <= 0) {
        return true;
      }
    }
  }
  return false;
}

// An output-channel read reply on the wire: 3 preamble bytes, an 80-byte payload and 11 bytes of
// frame around it, 94 in all.
constexpr std::size_t kOutputReplyOnWire = 3 + 80 + 11;

TEST(SimServer, AnswersAReadOverLoopbackTcp) {
  SimServer server(SimServerOptions{});
  ASSERT_TRUE(server.Start()) << server.Error();
  ASSERT_GT(server.Port(), 0);
  Fd client = ConnectLoopback(server.Port());
  // Reads block 2 index 5. The reply payload must equal DefaultOutput(5), since nothing has been
  // written yet.
  SendAll(client.fd, Wire(ReadFrame(0, 2, 5, 119)));
  const auto reply = ParseReply(ReadAtLeast(client.fd, kOutputReplyOnWire));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->command, command::kDataReply);
  EXPECT_EQ(reply->index, 5);
  const auto expected = SimProgram::DefaultOutput(5);
  EXPECT_EQ(reply->payload, Bytes(expected.begin(), expected.end()));
  server.Stop();
  EXPECT_FALSE(server.Running());
}

TEST(SimServer, AnswersAReadOverAPseudoTerminal) {
  SimServerOptions options;
  options.tcp = false;
  options.pty = true;
  SimServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  ASSERT_TRUE(server.PtyPath().starts_with("/dev/pts/")) << server.PtyPath();
  // O_NOCTTY keeps the test from taking the terminal as its controlling terminal. Raw mode stops
  // the line discipline from changing the binary frame bytes.
  Fd port(open(server.PtyPath().c_str(), O_RDWR | O_NOCTTY));
  ASSERT_GE(port.fd, 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(port.fd, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(port.fd, TCSANOW, &raw), 0);
  SendAll(port.fd, Wire(ReadFrame(0, 3, 25, 0)));
  const auto reply = ParseReply(ReadAtLeast(port.fd, 15));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->index, item::kConfiguration);
  // 0x48 is the configuration a server started with default options reports.
  EXPECT_EQ(reply->payload, Bytes{0x48});
}

TEST(SimServer, WritesOverTcpChangeTheStateThatLaterReadsReturn) {
  SimServer server(SimServerOptions{});
  ASSERT_TRUE(server.Start()) << server.Error();
  Fd client = ConnectLoopback(server.Port());
  const Bytes levels = {1, 1, 0x20, 3, 0x60, 0, 0, 0};  // on, inverted, wire 800, delay 96
  SendAll(client.fd, Wire(simtest::Frame(command::kWrite, 0, 1, 2, 8, levels)));
  const auto ack = ParseReply(ReadAtLeast(client.fd, 14));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->command, command::kAck);

  SendAll(client.fd, Wire(ReadFrame(0, 1, 2, 119)));
  // Input-channel read replies are longer than output ones: 3 preamble bytes, a 96-byte payload
  // and 11 framing bytes.
  const auto reply = ParseReply(ReadAtLeast(client.fd, 3 + 96 + 11));
  ASSERT_TRUE(reply);
  // Bytes 64 to 69 of the 96-byte payload carry the first six written bytes. The live state holds
  // the second written byte, 1, at inputs[2][65].
  EXPECT_EQ(Bytes(reply->payload.begin() + 64, reply->payload.begin() + 70),
            Bytes(levels.begin(), levels.begin() + 6));
  EXPECT_EQ(server.State().live.inputs[2][65], 1);
}

TEST(SimServer, GreetsChunksAndHangsUpAfterTheRequestLimit) {
  SimServerOptions options;
  options.faults.greeting = "HELLO";
  options.faults.chunkSize = 10;
  options.faults.closeAfter = 1;
  SimServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  Fd client = ConnectLoopback(server.Port());
  // The greeting is sent on connect, before the client has sent any request.
  const Bytes greeting = ReadAtLeast(client.fd, 5);
  EXPECT_EQ(std::string(greeting.begin(), greeting.end()), "HELLO");

  SendAll(client.fd, Wire(ReadFrame(0, 2, 0, 119)));
  EXPECT_TRUE(ParseReply(ReadAtLeast(client.fd, kOutputReplyOnWire)));
  // With closeAfter 1, the server hangs up after answering this single request.
  EXPECT_TRUE(ClosedByPeer(client.fd));
  // Counted once the server has hung up, so every write is in: the greeting, then 94 reply
  // bytes in pieces of 10.
  EXPECT_EQ(server.Stats().writes, 1 + 10);
  EXPECT_EQ(server.Stats().connections, 1);
  EXPECT_EQ(server.Stats().requests, 1);
}

TEST(SimServer, ServesClientsOneAfterAnotherAndStopsWithOneConnected) {
  SimServer server(SimServerOptions{});
  ASSERT_TRUE(server.Start()) << server.Error();
  for (int round = 0; round < 3; ++round) {
    Fd client = ConnectLoopback(server.Port());
    SendAll(client.fd, Wire(ReadFrame(0, 3, 22, 0)));
    EXPECT_TRUE(ParseReply(ReadAtLeast(client.fd, 15))) << round;
  }
  // This client connects but sends nothing. Stop must still close it rather than wait on it.
  Fd lingering = ConnectLoopback(server.Port());
  server.Stop();
  EXPECT_TRUE(ClosedByPeer(lingering.fd));
  // Only the three rounds produced rx lines; the lingering client sent none.
  EXPECT_EQ(server.Log().Lines("rx").size(), 3u);
}

TEST(SimServer, CountsRepliesPerConnectionForTheFaults) {
  SimServerOptions options;
  // dropFirst is counted per connection, so each of the two clients loses its own first reply.
  options.faults.dropFirst = 1;
  SimServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  Fd first = ConnectLoopback(server.Port());
  Fd second = ConnectLoopback(server.Port());
  for (const int fd : {first.fd, second.fd}) {
    SendAll(fd, Wire(ReadFrame(0, 3, 20, 0)));  // each connection's first reply is withheld
  }
  const auto deadline = Clock::now() + kBound;
  // Waits on the log rather than the sockets, since a dropped reply sends nothing. The poll only
  // paces the loop in 10 ms steps.
  while (server.Log().Lines("drop").size() < 2 && Clock::now() < deadline) {
    pollfd p{first.fd, POLLIN, 0};
    poll(&p, 1, 10);
  }
  ASSERT_EQ(server.Log().Lines("drop").size(), 2u);
  // The connections are served in reverse order. On each one, the next reply must answer index 22
  // and not the withheld index 20.
  for (const int fd : {second.fd, first.fd}) {
    SendAll(fd, Wire(ReadFrame(0, 3, 22, 0)));
    const auto reply = ParseReply(ReadAtLeast(fd, 15));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->index, 22) << "the withheld reply never arrives late";
  }
}

TEST(SimServer, ReportsAPortInUse) {
  SimServer first(SimServerOptions{});
  ASSERT_TRUE(first.Start()) << first.Error();
  SimServerOptions same;
  // Asks for the exact port the first server is already listening on.
  same.port = first.Port();
  SimServer second(same);
  EXPECT_FALSE(second.Start());
  // The error text names the loopback address and the port in use.
  EXPECT_NE(second.Error().find("127.0.0.1:" + std::to_string(first.Port())), std::string::npos)
      << second.Error();
}

}  // namespace
}  // namespace korvex
