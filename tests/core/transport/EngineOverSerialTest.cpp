#include <gtest/gtest.h>

#include "MessageInbox.h"
#include "PtyDevice.h"
#include "core/link/EngineFakes.h"
#include "link/Command.h"

namespace korvex {
namespace {

using testing::Bytes;

struct OpenListener : testing::RecordingListener {
  void OnOpenFailed(const std::string& message) override { openFailures.push_back(message); }
  std::vector<std::string> openFailures;
};

class EngineOverSerialTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device_.Ready()); }

  test::PtyDevice device_;
  test::MessageInbox inbox_;
  LinkState linkState_;
  InputModes inputModes_;
  OpenListener listener_;
  Command engine_{linkState_, inputModes_};
};

TEST_F(EngineOverSerialTest, OpenSerialReportsAPortThatCannotBeOpened) {
  for (const char* port : {"ttyKorvexMissing", "../tmp", "/dev/null"}) {
    listener_.openFailures.clear();
    EXPECT_FALSE(engine_.OpenSerial(port, &listener_, inbox_.Destination())) << port;
    EXPECT_EQ(listener_.openFailures, std::vector<std::string>{"Unable to open COM-port!"}) << port;
  }
}

TEST_F(EngineOverSerialTest, OpenSerialOfAPortInUseFailsWithTheMessage) {
  CSerial other;
  ASSERT_EQ(other.Open(device_.Path()), SerialError::kSuccess);
  EXPECT_FALSE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
  EXPECT_EQ(listener_.openFailures, std::vector<std::string>{"Unable to open COM-port!"});
}

TEST_F(EngineOverSerialTest, OpenSerialMakesThePortTheTransport) {
  ASSERT_TRUE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
  EXPECT_TRUE(listener_.openFailures.empty());
  engine_.Enqueue(testing::Request(testing::MeterPollFrame()));
  engine_.Tick();
  Bytes expected = {0x5B, 0x5B, 0x5B};
  const Bytes frame = testing::MeterPollFrame();
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(device_.Receive(expected.size()), expected);
}

TEST_F(EngineOverSerialTest, CloseSerialClosesAnOpenPortOnly) {
  EXPECT_FALSE(engine_.CloseSerial());
  ASSERT_TRUE(engine_.OpenSerial(device_.Path(), &listener_, inbox_.Destination()));
  EXPECT_TRUE(engine_.CloseSerial());
  EXPECT_FALSE(engine_.CloseSerial());
  // The port is free for others.
  CSerial other;
  EXPECT_EQ(other.Open(device_.Path()), SerialError::kSuccess);
}

}  // namespace
}  // namespace korvex
