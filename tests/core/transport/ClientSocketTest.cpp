/*
 * Tests ClientSocket against a loopback server in the same process. It covers starting a connect
 * and polling it against a timeout, putting three 0x5B bytes in front of every outgoing frame,
 * throwing away a greeting the module sends after connecting, and passing received bytes to a
 * ReceiveTarget in chunks of limited size, but only while that target awaits a reply. It also
 * checks how closes, resets, refused connects and bad addresses are reported. The fixture connects
 * before each test, and Deliver waits until the descriptor is readable before calling OnReceive.
 */
#include "net/ClientSocket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

#include "LoopbackServer.h"
#include "base/Frame.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = ClientSocket::Clock;

// Stands in for the engine: records every chunk it is given while it waits for a reply.
class RecordingEngine : public ReceiveTarget {
 public:
  // Tests switch this off to check that bytes arriving while no reply is awaited are dropped.
  bool awaiting = true;
  std::vector<Bytes> chunks;

  [[nodiscard]] bool AwaitingReply() const override { return awaiting; }
  void FeedBytes(std::span<const std::uint8_t> chunk) override {
    chunks.emplace_back(chunk.begin(), chunk.end());
  }
  // Joins the chunks, so tests compare byte content however the reads were split.
  [[nodiscard]] Bytes All() const {
    Bytes all;
    for (const Bytes& chunk : chunks) {
      all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
  }
};

Bytes Reply() {
  // An acknowledgement frame with a one-byte zero payload.
  return BuildFrame({command::kAck, 1, 0, block::kSystem, 2, 0, 0}, Bytes{0});
}

Bytes OnWire(const Bytes& frame) {
  // Three 0x5B bytes, which the socket is expected to send before every frame.
  Bytes bytes = {0x5B, 0x5B, 0x5B};
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

class ClientSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.Port(), 0);
    // The engine is attached before connecting, so bytes arriving right after the connect already
    // have somewhere to go.
    socket_.SetEngine(&engine_);
    ASSERT_TRUE(socket_.StartConnect("127.0.0.1", Clock::now()));
    ASSERT_TRUE(server_.Accept());
    ASSERT_TRUE(Connected());
  }

  bool Connected() {
    // Polls for up to two seconds of real time, not of the socket's own connect timeout.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
      if (socket_.PollConnect(Clock::now()) == ConnectState::kConnected) {
        return true;
      }
    }
    return false;
  }

  // Lets the socket take what the server sent, once it has arrived.
  ReceiveResult Deliver() {
    EXPECT_TRUE(test::WaitReadable(socket_.Descriptor()));
    return socket_.OnReceive();
  }

  test::LoopbackServer server_;
  RecordingEngine engine_;
  // Declared after server_ because members are built in declaration order, so server_.Port() is
  // already valid here.
  ClientSocket socket_{NetworkSettings{"127.0.0.1", server_.Port()}};
};

TEST_F(ClientSocketTest, GreetingIsDiscardedAndTheFirstReplyReachesTheEngine) {
  // The greeting ends with bytes that also appear in frames, yet none of it may reach the engine.
  ASSERT_TRUE(server_.Send(Bytes{'H', 'F', '-', 'L', 'P', 'T', 0x5B, 0xB1}));
  EXPECT_EQ(Deliver(), ReceiveResult::kOk);
  EXPECT_TRUE(engine_.chunks.empty());

  const Bytes request = BuildFrame({command::kRead, 1, 0, block::kSystem, 2, 0, 0}, Bytes(8, 0));
  ASSERT_TRUE(socket_.SendFrame(request));
  // What the server reads is the request plus its three-byte preamble.
  EXPECT_EQ(server_.Receive(request.size() + 3), OnWire(request));

  // Once the greeting is gone, even a lone 0x5B arriving before the reply is passed to the engine.
  ASSERT_TRUE(server_.Send(Bytes{0x5B}));
  ASSERT_TRUE(server_.Send(Reply()));
  // TCP may split the data, so the loop reads until every expected byte has arrived or a read
  // stops returning kOk.
  while (engine_.All().size() < Reply().size() + 1 && Deliver() == ReceiveResult::kOk) {
  }
  Bytes expected = {0x5B};
  const Bytes reply = Reply();
  expected.insert(expected.end(), reply.begin(), reply.end());
  EXPECT_EQ(engine_.All(), expected);
}

TEST_F(ClientSocketTest, WithoutAGreetingTheReplyToTheFirstRequestIsNotLost) {
  ASSERT_TRUE(socket_.SendFrame(Bytes{0xB1, 0xAA}));
  EXPECT_EQ(server_.Receive(5), (Bytes{0x5B, 0x5B, 0x5B, 0xB1, 0xAA}));
  ASSERT_TRUE(server_.Send(Reply()));
  while (engine_.All().size() < Reply().size() && Deliver() == ReceiveResult::kOk) {
  }
  EXPECT_EQ(engine_.All(), Reply());
}

TEST_F(ClientSocketTest, AGreetingNotYetTakenWhenTheFirstRequestGoesOutIsStillDiscarded) {
  ASSERT_TRUE(server_.Send(Bytes{'H', 'E', 'L', 'L', 'O'}));
  // The greeting is readable but not yet read when the request goes out; it must still be dropped
  // and not mixed into the reply.
  ASSERT_TRUE(test::WaitReadable(socket_.Descriptor()));
  ASSERT_TRUE(socket_.SendFrame(Bytes{0xB1, 0xAA}));
  ASSERT_TRUE(server_.Send(Reply()));
  while (engine_.All().size() < Reply().size() && Deliver() == ReceiveResult::kOk) {
  }
  EXPECT_EQ(engine_.All(), Reply());
}

TEST_F(ClientSocketTest, BytesArriveInChunksOfAtMostOneHundredFiftyBytes) {
  ASSERT_TRUE(socket_.SendFrame(Bytes{0xB1}));
  Bytes sent(1000);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // i*13+1 gives bytes that change with position, so lost or reordered bytes show up in the
    // comparison.
    sent[i] = static_cast<std::uint8_t>(i * 13 + 1);
  }
  ASSERT_TRUE(server_.Send(sent));
  for (int round = 0; round < 100 && engine_.All().size() < sent.size(); ++round) {
    ASSERT_EQ(Deliver(), ReceiveResult::kOk);
  }
  EXPECT_EQ(engine_.All(), sent);
  for (const Bytes& chunk : engine_.chunks) {
    EXPECT_LE(chunk.size(), ClientSocket::kChunkSize);
    EXPECT_FALSE(chunk.empty());
  }
  // 1000 bytes in chunks of at most 150 need at least ceil(1000/150) = 7 chunks.
  EXPECT_GE(engine_.chunks.size(), 7u);
}

TEST_F(ClientSocketTest, BytesArrivingWhileNoRequestWaitsAreDropped) {
  ASSERT_TRUE(socket_.SendFrame(Bytes{0xB1}));
  engine_.awaiting = false;
  ASSERT_TRUE(server_.Send(Bytes{1, 2, 3}));
  // Dropped bytes still count as a successful receive.
  EXPECT_EQ(Deliver(), ReceiveResult::kOk);
  engine_.awaiting = true;
  ASSERT_TRUE(server_.Send(Bytes{4, 5}));
  while (engine_.All().size() < 2 && Deliver() == ReceiveResult::kOk) {
  }
  EXPECT_EQ(engine_.All(), (Bytes{4, 5}));
}

TEST_F(ClientSocketTest, PeerClosingMidReplyIsReportedAndLaterSendsFail) {
  ASSERT_TRUE(socket_.SendFrame(Bytes{0xB1}));
  // Four bytes: the three preamble bytes and the one-byte frame.
  ASSERT_EQ(server_.Receive(4).size(), 4u);
  const Bytes reply = Reply();
  ASSERT_TRUE(server_.Send(Bytes(reply.begin(), reply.begin() + 5)));
  server_.CloseClient();

  ReceiveResult result = ReceiveResult::kOk;
  for (int round = 0; round < 10 && result == ReceiveResult::kOk; ++round) {
    result = Deliver();
  }
  EXPECT_EQ(result, ReceiveResult::kPeerClosed);
  // The five bytes that arrived before the close must still reach the engine before kPeerClosed is
  // reported.
  EXPECT_EQ(engine_.All(), Bytes(reply.begin(), reply.begin() + 5));

  // The peer is gone: sending must fail rather than raise SIGPIPE or hang.
  bool sent = true;
  // The first sends after a close can still land in the kernel buffer, so the test allows up to 20
  // tries before requiring a failure.
  for (int i = 0; i < 20 && sent; ++i) {
    sent = socket_.SendFrame(Bytes(64, 0x11));
  }
  EXPECT_FALSE(sent);
}

TEST_F(ClientSocketTest, PeerResettingTheConnectionIsReported) {
  // The module drops the link without reading the request: the connection is reset.
  ASSERT_TRUE(socket_.SendFrame(Bytes{0xB1}));
  // Closing while the server holds unread data makes its TCP stack send a reset instead of a
  // normal close.
  ASSERT_TRUE(test::WaitReadable(server_.Descriptor()));
  server_.CloseClient();
  ReceiveResult result = ReceiveResult::kOk;
  for (int round = 0; round < 10 && result == ReceiveResult::kOk; ++round) {
    result = Deliver();
  }
  EXPECT_EQ(result, ReceiveResult::kError);
  EXPECT_EQ(socket_.LastError(), ECONNRESET);
}

TEST(ClientSocketConnect, AGreetingBeforeTheConnectWasPolledCompletesTheConnect) {
  test::LoopbackServer server;
  RecordingEngine engine;
  ClientSocket socket(NetworkSettings{"127.0.0.1", server.Port()});
  socket.SetEngine(&engine);
  ASSERT_TRUE(socket.StartConnect("127.0.0.1", Clock::now()));
  ASSERT_TRUE(server.Accept());
  // The greeting arrives before PollConnect was ever called, and reading it alone has to finish
  // the connect.
  ASSERT_TRUE(server.Send(Bytes{'H', 'I'}));
  ASSERT_TRUE(test::WaitReadable(socket.Descriptor()));
  EXPECT_EQ(socket.OnReceive(), ReceiveResult::kOk);
  EXPECT_EQ(socket.State(), ConnectState::kConnected);
  EXPECT_TRUE(engine.chunks.empty());
  EXPECT_TRUE(socket.SendFrame(Bytes{0xB1}));
  EXPECT_EQ(server.Receive(4), (Bytes{0x5B, 0x5B, 0x5B, 0xB1}));
}

TEST(ClientSocketConnect, ConnectToAClosedPortFails) {
  std::uint16_t port = 0;
  {
    // The server is destroyed at the end of this block, so nothing listens on the port it had.
    test::LoopbackServer closed;
    port = closed.Port();
  }
  ASSERT_NE(port, 0);
  ClientSocket socket(NetworkSettings{"127.0.0.1", port});
  const auto start = Clock::now();
  // The refusal may come from StartConnect itself or later while polling; either way the end state
  // must be the same.
  if (socket.StartConnect("127.0.0.1", start)) {
    // Polled as the link tick would, for at most the connect timeout.
    auto now = start;
    while (socket.PollConnect(now) == ConnectState::kConnecting) {
      now = Clock::now();
    }
  }
  EXPECT_EQ(socket.State(), ConnectState::kFailed);
  EXPECT_EQ(socket.LastError(), ECONNREFUSED);
  EXPECT_EQ(socket.Descriptor(), -1);
  EXPECT_FALSE(socket.SendFrame(Bytes{0xB1}));
}

TEST(ClientSocketConnect, ConnectStillPendingAtTheLimitGivesUp) {
  // A listener whose accept queue is full leaves further connects unanswered.
  test::LoopbackServer busy(0);
  // The two fillers take up the accept queue, so the third connect stays pending.
  ClientSocket filler1(NetworkSettings{"127.0.0.1", busy.Port()});
  ClientSocket filler2(NetworkSettings{"127.0.0.1", busy.Port()});
  ClientSocket socket(NetworkSettings{"127.0.0.1", busy.Port()});
  const auto start = Clock::now();
  ASSERT_TRUE(filler1.StartConnect("127.0.0.1", start));
  ASSERT_TRUE(filler2.StartConnect("127.0.0.1", start));
  ASSERT_TRUE(socket.StartConnect("127.0.0.1", start));
  if (socket.PollConnect(start) != ConnectState::kConnecting) {
    GTEST_SKIP() << "this kernel completed the connect anyway";
  }
  // The connect timeout is 2000 ms: at 1999 ms the connect is still pending, and at exactly 2000
  // ms it fails with ETIMEDOUT.
  EXPECT_EQ(socket.PollConnect(start + std::chrono::milliseconds(1999)), ConnectState::kConnecting);
  EXPECT_EQ(socket.PollConnect(start + std::chrono::milliseconds(2000)), ConnectState::kFailed);
  EXPECT_EQ(socket.LastError(), ETIMEDOUT);
  EXPECT_EQ(socket.Descriptor(), -1);
}

TEST(ClientSocketConnect, SettingsDefaultToTheModulesAddressAndPort) {
  const NetworkSettings settings;
  EXPECT_EQ(settings.address, "10.10.100.254");
  EXPECT_EQ(settings.port, 8899);
  EXPECT_EQ(settings.connectTimeout, std::chrono::milliseconds(2000));
}

TEST(ClientSocketConnect, AddressesThatAreNotDottedIpv4AreRefusedAtOnce) {
  ClientSocket socket;
  // An empty string, three parts, an octet of 256, a host name and an IPv6 literal are each
  // refused at once with EINVAL.
  for (const char* address : {"", "10.10.100", "10.10.100.256", "module.local", "::1"}) {
    EXPECT_FALSE(socket.StartConnect(address, Clock::now())) << address;
    EXPECT_EQ(socket.State(), ConnectState::kFailed);
    EXPECT_EQ(socket.LastError(), EINVAL);
  }
}

}  // namespace
}  // namespace korvex
