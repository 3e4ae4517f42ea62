/*
 * Drives a Command engine through fakes: a transport that records sent frames and purges, a
 * listener that records notifications, and a sink that records decoded data. Tick runs the send
 * side, which puts one frame on the wire per exchange, resends it and finally gives up. FeedBytes
 * assembles incoming chunks into frames, completes the queue head when a matching reply arrives,
 * and passes system items to the shared state, the listener and the sink. Tests steer the engine
 * by writing state and modes directly between calls.
 */
#include "link/Command.h"

#include <gtest/gtest.h>

#include "EngineFakes.h"

namespace korvex {
namespace {

using testing::Ack;
using testing::Bytes;
using testing::FakeChangeScan;
using testing::FakeTransport;
using testing::MeterPollFrame;
using testing::RecordingListener;
using testing::RecordingSink;
using testing::Reply;
using testing::Request;

// The payload is eight copies of index, so frames built for different indexes differ and can be
// told apart in transport.sent.
Bytes WriteFrame(std::uint8_t index) {
  const Bytes payload(8, index);
  return BuildFrame({command::kWrite, 1, 0, block::kInput, index, 3, 0}, payload);
}

class CommandTest : public ::testing::Test {
 protected:
  // state and modes are declared before engine, so they exist before the engine is built over
  // them. Tests then change them directly, for example state.mode and state.busy.
  CommandTest() : engine(state, modes) {
    engine.SetTransport(&transport);
    engine.SetNotifyWindow(&listener);
    engine.SetReplySink(&sink);
  }

  // Runs `steps` ticks and returns the send step (1-based) of every frame put on the wire.
  std::vector<int> SendStepsOver(int steps) {
    std::vector<int> sentAt;
    for (int step = 1; step <= steps; ++step) {
      // A tick counts as a send step only when transport.sent grows during it.
      const auto before = transport.sent.size();
      engine.Tick();
      if (transport.sent.size() > before) {
        sentAt.push_back(step);
      }
    }
    return sentAt;
  }

  void Feed(const Bytes& bytes) { engine.FeedBytes(bytes); }

  LinkState state;
  InputModes modes;
  FakeTransport transport;
  RecordingListener listener;
  RecordingSink sink;
  Command engine;
};

// With no edits from the change scan, each completed exchange yields exactly one meter poll. A
// second tick before the reply adds no frame, so five exchanges send five polls.
TEST_F(CommandTest, PollsMetersOncePerCompletedExchangeWhenNothingChanged) {
  FakeChangeScan scan;
  engine.SetChangeScan(&scan);
  for (int exchange = 0; exchange < 5; ++exchange) {
    engine.Tick();
    engine.Tick();  // no reply yet: nothing more goes out
    EXPECT_LE(engine.QueueCount(), 2);
    Feed(Reply(command::kDataReply, 0, block::kSystem, item::kLevels, 0, Bytes(12, 3)));
  }
  ASSERT_EQ(transport.sent.size(), 5u);
  for (const Bytes& frame : transport.sent) {
    EXPECT_EQ(frame, MeterPollFrame());
  }
}

// Edits from the scan go out one per exchange: the second frame leaves only after the first is
// acknowledged.
TEST_F(CommandTest, SendsTwoEditsAsConsecutiveFramesOnePerExchange) {
  FakeChangeScan scan;
  scan.edits = {WriteFrame(0), WriteFrame(1)};
  engine.SetChangeScan(&scan);
  engine.Tick();
  engine.Tick();
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0], WriteFrame(0));
  Feed(Ack());
  engine.Tick();
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[1], WriteFrame(1));
}

// sentAt lists the ticks on which the frame went out. giveUpStep is the tick that raises the
// give-up message. purgesBeforeGiveUp counts transport purges up to the tick before it.
struct RetryCase {
  const char* name;
  SendPolicy policy;
  LinkMode mode;
  std::vector<int> sentAt;
  int giveUpStep;
  int purgesBeforeGiveUp;
};

class CommandRetryTest : public CommandTest, public ::testing::WithParamInterface<RetryCase> {};

// Up to giveUpStep - 1 there is no give-up; the next tick raises it once and empties the queue.
// For example, Serial4x8 sends on ticks 1 and 42, purges once, and gives up on tick 83.
TEST_P(CommandRetryTest, ResendsAndGivesUpOnASilentDevice) {
  const RetryCase& c = GetParam();
  engine.SetPolicy(c.policy);
  state.mode = c.mode;
  engine.Enqueue(Request(WriteFrame(2)));
  const auto sentAt = SendStepsOver(c.giveUpStep - 1);
  EXPECT_EQ(sentAt, c.sentAt);
  EXPECT_EQ(transport.purges, c.purgesBeforeGiveUp);
  EXPECT_TRUE(listener.giveUps.empty());
  engine.Tick();
  ASSERT_EQ(listener.giveUps.size(), 1u);
  EXPECT_EQ(listener.giveUps[0], c.policy.giveUpMessage);
  EXPECT_EQ(engine.QueueCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, CommandRetryTest,
    ::testing::Values(
        RetryCase{"Serial4x8", SendPolicy::Serial4x8(), LinkMode::Serial, {1, 42}, 83, 1},
        RetryCase{"Network4x8", SendPolicy::Network4x8(), LinkMode::Network, {1, 21}, 42, 0},
        RetryCase{"SerialSmall", SendPolicy::SerialSmall(), LinkMode::Serial, {1, 21}, 42, 0},
        RetryCase{"Serial2x6", SendPolicy::Serial2x6(), LinkMode::Serial, {1}, 12, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CommandTest, GiveUpMessagesAreTheLinkSpecificTexts) {
  // The texts differ per policy, down to the missing exclamation mark for SerialSmall.
  EXPECT_EQ(SendPolicy::Serial4x8().giveUpMessage, "Unable to Open COM-Port!");
  EXPECT_EQ(SendPolicy::Network4x8().giveUpMessage, "Unable to Open NetWork!");
  EXPECT_EQ(SendPolicy::SerialSmall().giveUpMessage, "Unable to Open COM-Port");
}

// The slow head takes send steps only on ticks 1, 4 and 7, so after 7 ticks it reaches TickCount
// 2. Without the pause, 3 ticks give the same count, as the next test shows. The pause continues
// past the slow head: after the acknowledgement, ticks 8 and 9 send nothing and tick 10 sends the
// next request.
TEST_F(CommandTest, SlowRequestAtTheHeadRunsTheSendStepEveryThirdTick) {
  auto slow = Request(WriteFrame(4));
  slow->SetSlow(true);
  engine.Enqueue(std::move(slow));
  SendStepsOver(7);  // send steps on ticks 1, 4, 7
  EXPECT_EQ(engine.Head().TickCount(), 2);
  Feed(Ack());
  engine.Enqueue(Request(WriteFrame(5)));
  EXPECT_EQ(SendStepsOver(2), (std::vector<int>{}));  // ticks 8 and 9 are still paused
  EXPECT_EQ(SendStepsOver(1), (std::vector<int>{1}));
}

TEST_F(CommandTest, SlowMarkIsIgnoredByPoliciesWithoutPause) {
  engine.SetPolicy(SendPolicy::SerialSmall());
  auto slow = Request(WriteFrame(4));
  slow->SetSlow(true);
  engine.Enqueue(std::move(slow));
  SendStepsOver(3);
  EXPECT_EQ(engine.Head().TickCount(), 2);
}

// Progress is reported as each marked request is sent. Busy clears when the request marked last is
// sent, while its acknowledgement is still outstanding.
TEST_F(CommandTest, BulkTransferEndsBusyWhenTheLastMarkedRequestIsSentNotAcknowledged) {
  state.busy = true;
  for (int position = 0; position < 3; ++position) {
    auto request = Request(WriteFrame(static_cast<std::uint8_t>(position)));
    request->MarkProgress(position);
    request->SetLastOfWrite(position == 2);
    engine.Enqueue(std::move(request));
  }
  for (int position = 0; position < 2; ++position) {
    engine.Tick();
    EXPECT_TRUE(state.busy);
    Feed(Ack());
  }
  engine.Tick();
  EXPECT_FALSE(state.busy);
  EXPECT_EQ(engine.QueueCount(), 1);  // sent, still waiting for its acknowledgement
  EXPECT_EQ(listener.progress, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(state.progressPosition, 2);
}

TEST_F(CommandTest, ReplySplitAcrossChunksCompletesTheHead) {
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  const Bytes reply = Reply(command::kDataReply, 0, block::kInput, 0, kWholeChannel, Bytes(96, 0));
  // 40-byte chunks; the head stays queued until the last chunk completes the reply.
  for (std::size_t offset = 0; offset < reply.size(); offset += 40) {
    EXPECT_EQ(engine.QueueCount(), 1);
    Feed(Bytes(reply.begin() + static_cast<long>(offset),
               reply.begin() + static_cast<long>(std::min(reply.size(), offset + 40))));
  }
  EXPECT_EQ(engine.QueueCount(), 0);
  EXPECT_EQ(sink.channels, (std::vector<RecordingSink::Channel>{{1, false, 0, 96}}));
}

TEST_F(CommandTest, CorruptReplyLeavesTheHeadForTheRetry) {
  engine.SetPolicy(SendPolicy::Network4x8());
  state.mode = LinkMode::Network;
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  Bytes corrupt = Ack();
  // Flipping one bit near the end spoils the frame, so it completes nothing. The head then waits
  // for the policy's resend on the 21st send step after the first.
  corrupt[corrupt.size() - 2] ^= 0x01;
  Feed(corrupt);
  EXPECT_EQ(engine.QueueCount(), 1);
  EXPECT_EQ(SendStepsOver(20), (std::vector<int>{20}));  // resent on the 21st send step
  Feed(Ack());
  EXPECT_EQ(engine.QueueCount(), 0);
}

TEST_F(CommandTest, ReplyBeforeTheHeadWasSentLeavesTheHeadQueued) {
  engine.Enqueue(Request(WriteFrame(1)));
  // Replies that arrive before the head was sent do not complete it, but their content still
  // applies.
  Feed(Ack());
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kLevels, 0, Bytes(12, 20)));
  ASSERT_EQ(engine.QueueCount(), 1);
  EXPECT_EQ(engine.GetLevel(0), 20);  // the content still counts
  engine.Tick();
  EXPECT_EQ(transport.sent.size(), 1u);
  Feed(Ack());
  EXPECT_EQ(engine.QueueCount(), 0);
}

TEST_F(CommandTest, AcknowledgementWithEmptyQueueRemovesNothing) {
  Feed(Ack());
  EXPECT_EQ(engine.QueueCount(), 0);
  // Receiving an acknowledgement while nothing is queued leaves the frame assembler
  // unsynchronised.
  EXPECT_FALSE(engine.Assembler().Synchronised());
}

TEST_F(CommandTest, OutputReplyOfWrongLengthDoesNotCompleteTheHead) {
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  // An output reply with a 96-byte payload is refused, while the 80-byte output payloads below are
  // accepted.
  Feed(Reply(command::kDataReply, 0, block::kOutput, 0, kWholeChannel, Bytes(96, 0)));
  EXPECT_EQ(engine.QueueCount(), 1);
  EXPECT_TRUE(sink.channels.empty());
}

TEST_F(CommandTest, InputReplyOfWrongLengthStillCompletesTheHead) {
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  // An input reply with 80 bytes instead of the 96 used above still completes the head.
  Feed(Reply(command::kDataReply, 0, block::kInput, 0, kWholeChannel, Bytes(80, 0)));
  EXPECT_EQ(engine.QueueCount(), 0);
}

TEST_F(CommandTest, LastOutputReplyRaisesReadBackOrImageCompletion) {
  // With eight outputs, index 7 is the last. Its reply raises "readback" for program 0 and "image
  // 12" for program 12; index 6 raises nothing.
  engine.SetOutputCount(8);
  for (int i = 0; i < 3; ++i) {
    engine.Enqueue(Request(WriteFrame(1)));
  }
  engine.Tick();
  Feed(Reply(command::kDataReply, 0, block::kOutput, 6, kWholeChannel, Bytes(80, 0)));
  engine.Tick();
  Feed(Reply(command::kDataReply, 0, block::kOutput, 7, kWholeChannel, Bytes(80, 0)));
  engine.Tick();
  Feed(Reply(command::kDataReply, 12, block::kOutput, 7, kWholeChannel, Bytes(80, 0)));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"readback", "image 12"}));
  EXPECT_EQ(sink.channels, (std::vector<RecordingSink::Channel>{
                               {2, false, 6, 80}, {2, false, 7, 80}, {2, true, 7, 80}}));
  EXPECT_EQ(engine.QueueCount(), 0);
}

TEST_F(CommandTest, StoredProgramReadWithParameterZeroDecodesLive) {
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  // Program 5 with parameter 0 rather than kWholeChannel is still decoded as a live channel.
  Feed(Reply(command::kDataReply, 5, block::kInput, 2, 0, Bytes(96, 0)));
  EXPECT_EQ(sink.channels, (std::vector<RecordingSink::Channel>{{1, false, 2, 96}}));
}

TEST_F(CommandTest, UnknownCommandOrBlockChangesNothing) {
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  // Command 0x54 and block 4 are not acted on: no level, no event, and the head stays queued.
  Feed(Reply(0x54, 0, block::kSystem, item::kLevels, 0, Bytes(12, 5)));
  Feed(Reply(command::kDataReply, 0, 4, 0, 0, Bytes(12, 5)));
  EXPECT_EQ(engine.QueueCount(), 1);
  EXPECT_EQ(engine.GetLevel(0), 0);
  EXPECT_TRUE(listener.events.empty());
}

// Frames back to back ------------------------------------------------------------------------

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The processor reports its configuration without being asked; the report can arrive right
// behind a reply, in the same chunk or split over the next one.
Bytes ConfigurationReport(std::uint8_t code) {
  return Reply(command::kDataReply, 0, block::kSystem, item::kConfiguration, 0, {code});
}

Bytes LevelReply() {
  return Reply(command::kDataReply, 0, block::kSystem, item::kLevels, 0, Bytes(12, 7));
}

struct BackToBackCase {
  const char* name;
  std::vector<Bytes> chunks;
  std::vector<std::string> events;
  int queueLeft;  // of two queued requests, the first sent before the chunks arrive
};

// Lets gtest print a parameter by its case name instead of its bytes.
void PrintTo(const BackToBackCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandBackToBackTest : public CommandTest,
                              public ::testing::WithParamInterface<BackToBackCase> {};

// Only the first request is sent before the chunks arrive. queueLeft 1 means its reply completed
// it and the next tick sends WriteFrame(2). queueLeft 2 means nothing completed and no new frame
// follows WriteFrame(1).
TEST_P(CommandBackToBackTest, EveryFrameOfAChunkIsActedUpon) {
  engine.SetOutputCount(8);
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Enqueue(Request(WriteFrame(2)));
  engine.Tick();
  for (const Bytes& chunk : GetParam().chunks) {
    Feed(chunk);
  }
  EXPECT_EQ(listener.events, GetParam().events);
  EXPECT_EQ(engine.QueueCount(), GetParam().queueLeft);
  // The request behind the answered one has not been sent yet: it goes out on the next tick.
  engine.Tick();
  EXPECT_EQ(transport.sent.back(), GetParam().queueLeft == 1 ? WriteFrame(2) : WriteFrame(1));
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, CommandBackToBackTest,
    ::testing::Values(
        BackToBackCase{"ReportBehindAnAcknowledgement",
                       {Concat({Ack(), ConfigurationReport(0x48)})},
                       {"config 72"},
                       1},
        BackToBackCase{
            "LevelsBehindTheLastOutputReply",
            {Concat({Reply(command::kDataReply, 0, block::kOutput, 7, kWholeChannel, Bytes(80, 0)),
                     LevelReply()})},
            {"readback", "levels"},
            1},
        BackToBackCase{"ReportSplitIntoTheNextChunk",
                       [] {
                         const Bytes report = ConfigurationReport(0x26);
                         return std::vector<Bytes>{
                             Concat({Ack(), Bytes(report.begin(), report.begin() + 5)}),
                             Bytes(report.begin() + 5, report.end())};
                       }(),
                       {"config 38"},
                       1},
        BackToBackCase{"NoiseBetweenTheFrames",
                       {Concat({Ack(), {0x00, 0x13, 0xB1, 0x5B, 0x00}, ConfigurationReport(0x48)})},
                       {"config 72"},
                       1},
        BackToBackCase{"ThreeFrames",
                       {Concat({Ack(), LevelReply(), ConfigurationReport(0x48)})},
                       {"levels", "config 72"},
                       1},
        // Replies are matched by order: the report answers the request the broken reply was for.
        BackToBackCase{"ReportBehindABrokenReply",
                       [] {
                         Bytes broken = Ack();
                         broken[broken.size() - 2] ^= 0x01;
                         return std::vector<Bytes>{Concat({broken, ConfigurationReport(0x48)})};
                       }(),
                       {"config 72"},
                       1},
        // A late second acknowledgement must not complete a request that was never sent.
        BackToBackCase{"SecondAcknowledgement", {Concat({Ack(), Ack()})}, {}, 1},
        // A frame the engine does not act on holds the receiver until the retry resets it.
        BackToBackCase{"ReportBehindAnUnknownCommand",
                       {Concat({Reply(0x54, 0, block::kSystem, item::kLevels, 0, Bytes(12, 5)),
                                ConfigurationReport(0x48)})},
                       {},
                       2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A listener that ends the link when the processor reports another configuration, as the
// smaller screens do.
struct EndingListener : RecordingListener {
  // Clears the queue and detaches the transport from inside the callback, so the engine must stop
  // processing the chunk it is reading.
  void OnConfigurationReported(int code) override {
    RecordingListener::OnConfigurationReported(code);
    engine->ClearQueue();
    engine->SetTransport(nullptr);
  }
  Command* engine = nullptr;
};

TEST_F(CommandTest, LinkEndedByAFrameTakesNothingBehindIt) {
  EndingListener ending;
  ending.engine = &engine;
  engine.SetNotifyWindow(&ending);
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  Feed(Concat({Ack(), ConfigurationReport(0x48), LevelReply()}));
  // The level reply behind the configuration report is dropped, so the level stays 0.
  EXPECT_EQ(ending.events, std::vector<std::string>{"config 72"});
  EXPECT_EQ(engine.GetLevel(0), 0);
}

// System items ------------------------------------------------------------------------------

Bytes Text(const std::string& text, std::size_t width) {
  // Pads with spaces up to width, the fixed field size of the text items.
  Bytes bytes(text.begin(), text.end());
  bytes.resize(width, ' ');
  return bytes;
}

TEST_F(CommandTest, ProgramNameIsSanitisedCutToEightAndTrimmed) {
  struct Case {
    std::uint8_t slot;
    Bytes payload;
    std::string expected;
  };
  // Names are cut to eight bytes and trailing spaces are trimmed. The bytes 0x01 and 0xFF become
  // spaces, while 0x7F and '%' are kept. Slot 0 is also passed to the sink as the live name.
  const std::vector<Case> cases = {
      {0, Text("Live  1", 14), "Live  1"},
      {3, {'B', 'a', 's', 's', 0x01, 0x7F, ' ', ' ', 'X', 'Y', 'Z', 'W', 'V', 'U'}, "Bass \x7F"},
      {7, {'%', 'd', 0xFF, 'k', ' ', ' ', ' ', ' ', 'q', 'q', 'q', 'q', 'q', 'q'}, "%d k"},
      {30, Text("LongNameXYZ", 14), "LongName"},
  };
  for (const Case& c : cases) {
    Feed(Reply(command::kDataReply, c.slot, block::kSystem, item::kProgramName, 0, c.payload));
    EXPECT_EQ(engine.ProgramNames()[c.slot], c.expected) << int{c.slot};
    EXPECT_EQ(engine.LastProgramName(), c.expected);
  }
  EXPECT_EQ(sink.liveName, "Live  1");
}

TEST_F(CommandTest, ProgramNameForSlotAboveThirtyIsNotStored) {
  // Slot 30 is stored above, but slot 31 stores nothing.
  Feed(Reply(command::kDataReply, 31, block::kSystem, item::kProgramName, 0, Text("Nope", 14)));
  for (const auto& name : engine.ProgramNames()) {
    EXPECT_TRUE(name.empty());
  }
}

TEST_F(CommandTest, LevelsAreClampedIntoTheLampRanges) {
  // Fourteen bytes, but only kLevelCount, 12, are read. The first four levels are capped at 9, the
  // next four at 25, and the last four pass unchanged.
  Bytes payload = {0, 9, 10, 15, 16, 25, 26, 255, 3, 4, 5, 6, 99, 99};
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kLevels, 0, payload));
  const std::vector<int> expected = {0, 9, 9, 9, 16, 25, 25, 25, 3, 4, 5, 6};
  for (int i = 0; i < Command::kLevelCount; ++i) {
    EXPECT_EQ(engine.GetLevel(i), expected[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(listener.events, (std::vector<std::string>{"levels"}));
}

TEST_F(CommandTest, InputModeBitsSetTheSharedFlags) {
  // Bit 0x01 sets digitalAB and bit 0x02 sets digitalCD. Each report rewrites both flags.
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kInputMode, 0, {0x02}));
  EXPECT_FALSE(modes.digitalAB);
  EXPECT_TRUE(modes.digitalCD);
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kInputMode, 0, {0x01}));
  EXPECT_TRUE(modes.digitalAB);
  EXPECT_FALSE(modes.digitalCD);
}

TEST_F(CommandTest, DeviceSettingBytesReachTheReadBackDataAndItem22EndsTheSettingsRead) {
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kProgramCount, 0, {30}));
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kBacklight, 0, {1}));
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kTemperature, 0, {31}));
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kUnused21, 0, {7}));
  // Program count, backlight and temperature reach read-back bytes 4, 20 and 22. The kUnused21
  // reply writes no byte and raises the only "settings" event.
  EXPECT_EQ(sink.bytes, (std::vector<std::pair<int, int>>{{4, 30}, {20, 1}, {22, 31}}));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"settings"}));
}

TEST_F(CommandTest, InterfaceTextsAreSanitisedAndTrimmedOnBothSides) {
  Bytes payload;
  // Four 20-byte fields: spaces are trimmed from both ends and control bytes become spaces, while
  // a full 20-character field is kept whole. The short text keeps its leading spaces and drops the
  // trailing control byte.
  for (const char* t : {"  Main Hall", "Stage\x01Left  ", "", "12345678901234567890"}) {
    const Bytes field = Text(t, 20);
    payload.insert(payload.end(), field.begin(), field.end());
  }
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kInterfaceTexts, 0, payload));
  EXPECT_EQ(sink.textItem, item::kInterfaceTexts);
  EXPECT_EQ(sink.texts,
            (std::array<std::string, 4>{"Main Hall", "Stage Left", "", "12345678901234567890"}));
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kShortText, 0, Text("  ab\x02", 7)));
  EXPECT_EQ(sink.shortText, "  ab");
}

TEST_F(CommandTest, ConfigurationReportOnlyWhenItDiffersFromTheCurrentOne) {
  state.configurationCode = kConfig2x4;
  struct Case {
    std::uint8_t reported;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {0x24, {}}, {0x26, {"config 38"}}, {0x48, {"config 72"}}, {0x99, {"config 72"}}};
  for (const Case& c : cases) {
    listener.events.clear();
    Feed(Reply(command::kDataReply, 0, block::kSystem, item::kConfiguration, 0, {c.reported}));
    EXPECT_EQ(listener.events, c.events) << int{c.reported};
  }
}

TEST_F(CommandTest, SystemReplyCompletesASentHead) {
  engine.Enqueue(Request(MeterPollFrame()));
  engine.Tick();
  // A system reply completes a sent head whatever its item, even with an empty payload.
  Feed(Reply(command::kDataReply, 0, block::kSystem, item::kUnused89, 0, {}));
  EXPECT_EQ(engine.QueueCount(), 0);
}

// Completion purges the transport in the default serial mode but not after switching to network
// mode, so the count stays at 1.
TEST_F(CommandTest, CompletionPurgesOnlyTheSerialLink) {
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  Feed(Ack());
  EXPECT_EQ(transport.purges, 1);
  state.mode = LinkMode::Network;
  engine.Enqueue(Request(WriteFrame(1)));
  engine.Tick();
  Feed(Ack());
  EXPECT_EQ(transport.purges, 1);
}

}  // namespace
}  // namespace korvex
