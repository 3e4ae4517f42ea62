/*
 * Tests the Command engine over PtyDevice, a device whose path CSerial can open as a serial port.
 * It covers opening and closing the port, the framing of sent requests, building replies from
 * receive events, the tick counts for resending and giving up, and a report that arrives right
 * behind a reply. Port events are posted to a MessageInbox, and the tests pass each message's
 * wParam to OnSerialEvent as the screen does, so the engine reads the port only during those
 * calls.
 */
#include <gtest/gtest.h>

#include "MessageInbox.h"
#include "PtyDevice.h"
#include "core/link/EngineFakes.h"
#include "link/Command.h"

namespace korvex {
namespace {

using testing::Bytes;

struct OpenListener : testing::RecordingListener {
  // Keeps the user-facing message and the reason in separate lists, so tests can check the exact
  // message text.
  void OnOpenFailed(const std::string& message, const std::string& reason) override {
    openFailures.push_back(message);
    openReasons.push_back(reason);
  }
  std::vector<std::string> openFailures;
  std::vector<std::string> openReasons;
};

class EngineOverSerialTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device_.Ready()); }

  test::PtyDevice device_;
  test::MessageInbox inbox_;
  LinkState linkState_;
  InputModes inputModes_;
  OpenListener listener_;
  // Declared after linkState_ and inputModes_, which it takes at construction, so they already
  // exist when it is built.
  Command engine_{linkState_, inputModes_};
};

TEST_F(EngineOverSerialTest, OpenSerialReportsAPortThatCannotBeOpened) {
  // A missing name, a relative path and a device that is not a serial port all give the same
  // message.
  for (const char* port : {"ttyKorvexMissing", "../tmp", "/dev/null"}) {
    listener_.openFailures.clear();
    EXPECT_FALSE(engine_.OpenSerial(port, &listener_, inbox_.Destination())) << port;
    EXPECT_EQ(listener_.openFailures, std::vector<std::string>{"Unable to open COM-port!"}) << port;
  }
}

TEST_F(EngineOverSerialTest, OpenSerialOfAPortInUseFailsWithTheMessage) {
  CSerial other;
  // The port is held by another CSerial, so the engine's open must fail.
  ASSERT_EQ(other.Open(device_.Path()), SerialError::kSuccess);
  EXPECT_FALSE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
  EXPECT_EQ(listener_.openFailures, std::vector<std::string>{"Unable to open COM-port!"});
}

TEST_F(EngineOverSerialTest, OpenSerialMakesThePortTheTransport) {
  ASSERT_TRUE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
  EXPECT_TRUE(listener_.openFailures.empty());
  engine_.Enqueue(testing::Request(testing::MeterPollFrame()));
  engine_.Tick();
  // The meter poll reaches the device with the three-byte 0x5B preamble in front of it.
  Bytes expected = {0x5B, 0x5B, 0x5B};
  const Bytes frame = testing::MeterPollFrame();
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(device_.Receive(expected.size()), expected);
}

TEST_F(EngineOverSerialTest, CloseSerialClosesAnOpenPortOnly) {
  // Closing with no port open reports false, and so does a second close after a successful one.
  EXPECT_FALSE(engine_.CloseSerial());
  ASSERT_TRUE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
  EXPECT_TRUE(engine_.CloseSerial());
  EXPECT_FALSE(engine_.CloseSerial());
  // The port is free for others.
  CSerial other;
  // Opening the port again from elsewhere shows that the close really let go of it.
  EXPECT_EQ(other.Open(device_.Path()), SerialError::kSuccess);
}

// The engine of the 4x8 screen on a linked port, the test playing the processor.
class LinkedEngineTest : public EngineOverSerialTest {
 protected:
  void SetUp() override {
    EngineOverSerialTest::SetUp();
    // The policy is set before the port opens, and each test's first Tick sends the queued meter
    // poll.
    engine_.SetPolicy(SendPolicy::Serial4x8());
    ASSERT_TRUE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
    engine_.Enqueue(testing::Request(testing::MeterPollFrame()));
  }

  static Bytes Request() {
    Bytes wire = {0x5B, 0x5B, 0x5B};
    const Bytes frame = testing::MeterPollFrame();
    wire.insert(wire.end(), frame.begin(), frame.end());
    return wire;
  }
  static Bytes LevelReply() {
    // Twelve payload bytes, one for each level the test later checks.
    return testing::Reply(command::kDataReply, 0, block::kSystem, item::kLevels, 0,
                          Bytes{1, 12, 9, 0, 16, 30, 2, 3, 4, 5, 6, 7});
  }

  // Hands the port's messages to the engine, as the screen does, until the queue is empty.
  void ServeMessagesUntilQueueEmpty() {
    // Each inbox message stands for one receive event, and at most ten are served, so a reply that
    // never completes fails the test instead of hanging.
    for (int round = 0; round < 10 && engine_.QueueCount() > 0; ++round) {
      const auto message = inbox_.Next();
      ASSERT_TRUE(message.has_value());
      engine_.OnSerialEvent(message->wParam);
    }
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.Tick();
    }
  }
};

TEST_F(LinkedEngineTest, AReadAnsweredByTheDeviceCompletesTheRequest) {
  engine_.Tick();
  ASSERT_EQ(device_.Receive(Request().size()), Request());
  ASSERT_TRUE(device_.Send(LevelReply()));
  ServeMessagesUntilQueueEmpty();

  EXPECT_EQ(engine_.QueueCount(), 0);
  EXPECT_EQ(listener_.events, std::vector<std::string>{"levels"});
  // Most levels match the payload, but index 1 (sent 12) reads 9 and index 5 (sent 30) reads 25.
  const int expected[] = {1, 9, 9, 0, 16, 25, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(engine_.GetLevel(i), expected[i]) << i;
  }
}

TEST_F(LinkedEngineTest, AReplyThatArrivesInPiecesIsAssembled) {
  engine_.Tick();
  ASSERT_EQ(device_.Receive(Request().size()), Request());
  const Bytes reply = LevelReply();
  // Only the first six bytes arrive, so after that event the request must still be queued.
  ASSERT_TRUE(device_.Send(Bytes(reply.begin(), reply.begin() + 6)));
  const auto first = inbox_.Next();
  ASSERT_TRUE(first.has_value());
  engine_.OnSerialEvent(first->wParam);
  EXPECT_EQ(engine_.QueueCount(), 1);
  ASSERT_TRUE(device_.Send(Bytes(reply.begin() + 6, reply.end())));
  ServeMessagesUntilQueueEmpty();
  EXPECT_EQ(listener_.events, std::vector<std::string>{"levels"});
}

TEST_F(LinkedEngineTest, ADroppedReplyIsRecoveredByTheResend) {
  engine_.Tick();
  ASSERT_EQ(device_.Receive(Request().size()), Request());
  Ticks(40);       // send steps 2 to 41: waiting, then marked for resending
  engine_.Tick();  // step 42 sends again
  ASSERT_EQ(device_.Receive(Request().size()), Request());
  ASSERT_TRUE(device_.Send(LevelReply()));
  ServeMessagesUntilQueueEmpty();

  EXPECT_EQ(engine_.QueueCount(), 0);
  EXPECT_EQ(listener_.events, std::vector<std::string>{"levels"});
  EXPECT_TRUE(listener_.giveUps.empty());
}

TEST_F(LinkedEngineTest, ASilentDeviceMakesTheEngineGiveUpWithTheSerialMessage) {
  engine_.Tick();
  EXPECT_EQ(device_.Receive(Request().size()), Request());
  // One tick is counted as one send step, so the first send and these 41 ticks bring the count to
  // 42.
  Ticks(41);  // steps 2 to 42: the resend goes out on step 42
  EXPECT_EQ(device_.Receive(Request().size()), Request());
  Ticks(40);  // steps 43 to 82
  // After the resend, 40 more ticks of waiting are still allowed without giving up.
  EXPECT_TRUE(listener_.giveUps.empty());
  EXPECT_EQ(engine_.QueueCount(), 1);
  engine_.Tick();  // step 83
  // The give-up reports this exact text, which differs in case from the open-failure message.
  EXPECT_EQ(listener_.giveUps, std::vector<std::string>{"Unable to Open COM-Port!"});
  EXPECT_EQ(engine_.QueueCount(), 0);
}

TEST_F(LinkedEngineTest, AReportRightBehindAReplyIsActedUponToo) {
  engine_.Tick();
  ASSERT_EQ(device_.Receive(Request().size()), Request());
  // The processor answers and then reports its configuration on its own, in one write.
  Bytes both = LevelReply();
  const Bytes report = testing::Reply(command::kDataReply, 0, block::kSystem, item::kConfiguration,
                                      0, Bytes{kConfig4x8});
  both.insert(both.end(), report.begin(), report.end());
  ASSERT_TRUE(device_.Send(both));
  for (int round = 0; round < 10 && listener_.events.size() < 2; ++round) {
    const auto message = inbox_.Next();
    ASSERT_TRUE(message.has_value());
    engine_.OnSerialEvent(message->wParam);
  }
  // The configuration report right behind the reply, in the same write, is acted on as well.
  EXPECT_EQ(listener_.events, (std::vector<std::string>{"levels", "config 72"}));
  EXPECT_EQ(engine_.QueueCount(), 0);
  EXPECT_EQ(engine_.GetLevel(1), 9);
}

TEST_F(LinkedEngineTest, EventsWithoutTheReceiveBitReadNothing) {
  engine_.Tick();
  ASSERT_EQ(device_.Receive(Request().size()), Request());
  ASSERT_TRUE(device_.Send(LevelReply()));
  // The receive message is taken from the inbox, but the event flags given to the engine lack the
  // receive bit, so nothing is read and the request stays queued.
  ASSERT_TRUE(inbox_.Next().has_value());
  engine_.OnSerialEvent(serial_event::kError | serial_event::kBreak);
  EXPECT_EQ(engine_.QueueCount(), 1);
  // The receive bit alone makes the engine read the waiting reply and finish the request.
  engine_.OnSerialEvent(serial_event::kReceive);
  EXPECT_EQ(engine_.QueueCount(), 0);
}

}  // namespace
}  // namespace korvex
