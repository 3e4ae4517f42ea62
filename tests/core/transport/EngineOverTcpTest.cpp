#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "core/link/EngineFakes.h"
#include "link/Command.h"
#include "link/EngineReceiver.h"
#include "net/ClientSocket.h"

namespace korvex {
namespace {

using testing::Bytes;
using Clock = ClientSocket::Clock;

Bytes OnWire(const Bytes& frame) {
  Bytes bytes = {0x5B, 0x5B, 0x5B};
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

// The engine on the TCP link against a module that greets every new connection.
class EngineOverTcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    linkState_.mode = LinkMode::Network;
    engine_.SetPolicy(SendPolicy::Network4x8());
    engine_.SetTransport(&socket_);
    engine_.SetNotifyWindow(&listener_);
    socket_.SetEngine(&receiver_);
    ASSERT_TRUE(socket_.StartConnect("127.0.0.1", Clock::now()));
    ASSERT_TRUE(server_.Accept());
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (socket_.PollConnect(Clock::now()) == ConnectState::kConnecting &&
           Clock::now() < deadline) {
    }
    ASSERT_EQ(socket_.State(), ConnectState::kConnected);
  }

  // Lets the socket take what has arrived until the engine's queue is empty.
  void DeliverUntilQueueEmpty() {
    for (int round = 0; round < 20 && engine_.QueueCount() > 0; ++round) {
      ASSERT_TRUE(test::WaitReadable(socket_.Descriptor()));
      ASSERT_EQ(socket_.OnReceive(), ReceiveResult::kOk);
    }
  }

  test::LoopbackServer server_;
  LinkState linkState_;
  InputModes inputModes_;
  testing::RecordingListener listener_;
  Command engine_{linkState_, inputModes_};
  EngineReceiver receiver_{engine_};
  ClientSocket socket_{NetworkSettings{"127.0.0.1", server_.Port()}};
};

TEST_F(EngineOverTcpTest, GreetingIsIgnoredAndTheFirstLevelReplyIsTakenAtOnce) {
  engine_.Enqueue(testing::Request(testing::MeterPollFrame()));
  // Fed to the receiver, this greeting would look like the start of a 21-byte frame and swallow
  // the reply that follows.
  ASSERT_TRUE(server_.Send(Bytes{0x5B, 0xB1, 'W', 'I', 'F', 'I', ' ', 'O', 0x0A}));
  ASSERT_TRUE(test::WaitReadable(socket_.Descriptor()));
  ASSERT_EQ(socket_.OnReceive(), ReceiveResult::kOk);

  engine_.Tick();
  EXPECT_EQ(server_.Receive(22), OnWire(testing::MeterPollFrame()));
  ASSERT_TRUE(server_.Send(testing::Reply(command::kDataReply, 0, block::kSystem, item::kLevels, 0,
                                          Bytes{3, 9, 12, 0, 1, 2, 3, 4, 5, 6, 7, 20})));
  DeliverUntilQueueEmpty();

  EXPECT_EQ(engine_.QueueCount(), 0);
  EXPECT_EQ(listener_.events, (std::vector<std::string>{"levels"}));
  EXPECT_EQ(engine_.GetLevel(2), 9);
  EXPECT_EQ(engine_.GetLevel(11), 20);
}

}  // namespace
}  // namespace korvex
