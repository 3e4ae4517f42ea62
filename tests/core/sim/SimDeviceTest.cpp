/*
 * Exercises SimDevice directly by building frames with the simtest helpers and passing them to
 * Handle, with no session involved. Answer requires a reply and returns it; ReadPayload reduces a
 * read reply to its payload. Parameter writes are therefore checked by reading the whole channel
 * before and after. The cases cover reply framing and payload lengths, where each parameter lands
 * in a channel, stored programs and recall, system items, configuration reports, requests that
 * must be ignored with no state change, and level meters that repeat from a fixed seed.
 */
#include "SimDevice.h"

#include <gtest/gtest.h>

#include <string>

#include "SimTestSupport.h"

namespace korvex {
namespace {

using simtest::Frame;
using simtest::PayloadOf;
using simtest::ReadFrame;
using simtest::Request;
using Bytes = std::vector<std::uint8_t>;

// EXPECT rather than ASSERT lets the test go on with whatever outcome.reply holds; the device's
// reason is printed on failure.
Bytes Answer(SimDevice& device, const Bytes& frame) {
  const SimOutcome outcome = device.Handle(Request(frame));
  EXPECT_TRUE(outcome.answered) << outcome.reason;
  return outcome.reply;
}

Bytes ReadPayload(SimDevice& device, int slot, int block, int index, int parameter) {
  return PayloadOf(Answer(device, ReadFrame(slot, block, index, parameter)));
}

// resize pads with fill up to width, or cuts longer text down to width.
Bytes Padded(const std::string& text, std::size_t width, std::uint8_t fill = ' ') {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(width, fill);
  return bytes;
}

// Each case gives the expected payload length; for example, slot 0, block 1, index 3, parameter
// 119 gives 96 bytes. The reply must be that length plus kFrameOverhead and echo request bytes 2
// to 6. Its check byte, covering bytes 1 to size-3, must sit just before the end byte.
TEST(SimDevice, ReadIsAnsweredWithDataReplyCarryingTheRequestHeader) {
  SimDevice device;
  struct Case {
    int slot, block, index, parameter;
    std::size_t length;
  };
  for (const Case c : {Case{0, 1, 3, 119, 96}, Case{0, 2, 7, 119, 80}, Case{12, 2, 0, 119, 80},
                       Case{5, 3, 0, 0, 14}, Case{0, 3, 2, 0, 12}, Case{0, 3, 16, 0, 80},
                       Case{0, 3, 18, 0, 7}, Case{0, 3, 22, 0, 1}}) {
    const Bytes request =
        Frame(command::kRead, c.slot, c.block, c.index, c.parameter, Bytes(8, 0), 9);
    const Bytes reply = Answer(device, request);
    ASSERT_EQ(reply.size(), c.length + kFrameOverhead);
    EXPECT_EQ(reply[0], kStartByte);
    EXPECT_EQ(reply[1], command::kDataReply);
    EXPECT_EQ(Bytes(reply.begin() + 2, reply.begin() + 7),
              Bytes(request.begin() + 2, request.begin() + 7));  // address .. parameter
    EXPECT_EQ(reply[8], c.length);
    EXPECT_EQ(reply.back(), kEndByte);
    EXPECT_EQ(reply[reply.size() - 2], CheckByte(std::span(reply).subspan(1, reply.size() - 3)));
  }
}

// A fixed literal frame, not one built by Frame. The reply payload is the stored name padded with
// spaces to 14 bytes.
TEST(SimDevice, ProgramNameReadOfTheDocumentedFrameIsAnswered) {
  const Bytes request = {0xB1, 0xA2, 0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x08, 0,
                         0,    0,    0,    0,    0,    0,    0,    0xAD, 0xAA};
  SimDeviceState state;
  state.programs[4].name = "Hall";
  SimDevice device(state);
  EXPECT_EQ(PayloadOf(Answer(device, request)), Padded("Hall", 14));
}

// Each row is one parameter write plus the bytes expected at offset in the whole-channel read.
struct ParameterWrite {
  const char* what;
  int block, index, parameter;
  Bytes payload;
  int offset;    // where the channel payload changes
  Bytes stored;  // the bytes found there afterwards
};

// Makes gtest print only the label when a case fails, not the raw bytes.
void PrintTo(const ParameterWrite& w, std::ostream* os) {
  *os << w.what;
}

class SimDeviceParameterWrite : public testing::TestWithParam<ParameterWrite> {};

// Reads the channel before writing, so the expected read equals the earlier one except for stored
// copied at offset. Any change outside that range fails the test.
TEST_P(SimDeviceParameterWrite, IsAcknowledgedAndShowsInTheWholeChannelRead) {
  const ParameterWrite& w = GetParam();
  SimDevice device;
  const Bytes before = ReadPayload(device, 0, w.block, w.index, 119);

  const Bytes request = Frame(command::kWrite, 0, w.block, w.index, w.parameter, w.payload);
  const Bytes ack = Answer(device, request);
  ASSERT_EQ(ack.size(), static_cast<std::size_t>(kFrameOverhead));
  EXPECT_EQ(ack[1], command::kAck);
  EXPECT_EQ(Bytes(ack.begin() + 3, ack.begin() + 7),
            Bytes(request.begin() + 3, request.begin() + 7));

  Bytes expected = before;
  std::copy(w.stored.begin(), w.stored.end(), expected.begin() + w.offset);
  EXPECT_EQ(ReadPayload(device, 0, w.block, w.index, 119), expected);
}

// Some rows store fewer bytes than they send: the gate keeps 2, the input crossovers 4 and the
// output levels 7.
INSTANTIATE_TEST_SUITE_P(
    Writes, SimDeviceParameterWrite,
    testing::Values(
        // The documented levels write of input B: on, normal, level wire 1100, delay 96.
        ParameterWrite{"InLevels",
                       1,
                       1,
                       8,
                       {1, 0, 0x4C, 4, 0x60, 0, 0, 0},
                       64,
                       {1, 0, 0x4C, 4, 0x60, 0, 0, 0}},
        ParameterWrite{"InBand3",
                       1,
                       0,
                       3,
                       {0xE8, 3, 0x58, 2, 0x28, 0, 1, 2},
                       24,
                       {0xE8, 3, 0x58, 2, 0x28, 0, 1, 2}},
        ParameterWrite{"InBand7",
                       1,
                       3,
                       7,
                       {0x20, 0x4E, 0x20, 3, 5, 1, 0, 1},
                       56,
                       {0x20, 0x4E, 0x20, 3, 5, 1, 0, 1}},
        ParameterWrite{"InGate", 1, 2, 10, {90, 0, 0, 0, 0, 0, 0, 0}, 80, {90, 0}},
        ParameterWrite{"InName",
                       1,
                       0,
                       11,
                       {'K', 'i', 'c', 'k', 0, 0, 0, 0},
                       88,
                       {'K', 'i', 'c', 'k', 0, 0, 0, 0}},
        // Crossover writes of an input carry a band payload: frequency, slope, type 3 or 4.
        ParameterWrite{"InHighPass", 1, 0, 9, {0x50, 0, 0x58, 2, 0, 0, 2, 3}, 72, {0x50, 0, 0, 2}},
        ParameterWrite{
            "InLowPass", 1, 1, 9, {0x40, 0x1F, 0x58, 2, 0, 0, 3, 4}, 76, {0x40, 0x1F, 0, 3}},
        ParameterWrite{
            "OutLevels", 2, 5, 6, {0, 1, 0x4C, 4, 0x10, 0, 3, 0}, 48, {0, 1, 0x4C, 4, 0x10, 0, 3}},
        ParameterWrite{"OutBand5",
                       2,
                       7,
                       5,
                       {0x64, 0, 0x2C, 1, 0x95, 0, 0, 1},
                       40,
                       {0x64, 0, 0x2C, 1, 0x95, 0, 0, 1}},
        ParameterWrite{"OutCrossover",
                       2,
                       0,
                       7,
                       {0x50, 0, 1, 2, 0x88, 0x13, 2, 3},
                       56,
                       {0x50, 0, 1, 2, 0x88, 0x13, 2, 3}},
        ParameterWrite{"OutLimiter",
                       2,
                       3,
                       8,
                       {0xC2, 1, 14, 4, 20, 3, 1, 1},
                       64,
                       {0xC2, 1, 14, 4, 20, 3, 1, 1}},
        ParameterWrite{"OutName",
                       2,
                       6,
                       9,
                       {'S', 'u', 'b', 0, 0, 0, 0, 0},
                       72,
                       {'S', 'u', 'b', 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ParameterWrite>& testInfo) { return testInfo.param.what; });

// A write with parameter 0 and a full-length payload replaces the whole channel. Input 1, which
// was not written, still reads as its default.
TEST(SimDevice, WholeChannelWritesReplaceTheChannel) {
  SimDevice device;
  Bytes input(96);
  Bytes output(80);
  for (std::size_t i = 0; i < input.size(); ++i) {
    input[i] = static_cast<std::uint8_t>(i * 7 + 1);
  }
  for (std::size_t i = 0; i < output.size(); ++i) {
    output[i] = static_cast<std::uint8_t>(255 - i);
  }
  EXPECT_EQ(Answer(device, Frame(command::kWrite, 0, 1, 2, 0, input))[1], command::kAck);
  EXPECT_EQ(Answer(device, Frame(command::kWrite, 0, 2, 4, 0, output))[1], command::kAck);
  EXPECT_EQ(ReadPayload(device, 0, 1, 2, 119), input);
  EXPECT_EQ(ReadPayload(device, 0, 2, 4, 119), output);
  const auto untouched = SimProgram::DefaultInput(1);
  EXPECT_EQ(ReadPayload(device, 0, 1, 1, 119), Bytes(untouched.begin(), untouched.end()));
}

// A 15-byte name write to slot 7 reads back as 14 bytes, and slot 8 stays empty. Writing 15 zero
// bytes deletes the program: the name reads blank and the output returns to its default.
TEST(SimDevice, StoredProgramIsWrittenReadAndDeleted) {
  SimDevice device;
  const int slot = 7;
  Bytes output(80, 0x33);
  EXPECT_EQ(Answer(device, Frame(command::kWrite, slot, 3, 0, 0, Padded("Stage", 15)))[1],
            command::kAck);
  EXPECT_EQ(Answer(device, Frame(command::kWrite, slot, 2, 2, 0, output))[1], command::kAck);

  EXPECT_EQ(ReadPayload(device, slot, 3, 0, 0), Padded("Stage", 14));
  EXPECT_EQ(ReadPayload(device, slot, 2, 2, 119), output);
  const auto defaultOutput = SimProgram::DefaultOutput(2);
  EXPECT_EQ(ReadPayload(device, 0, 2, 2, 119), Bytes(defaultOutput.begin(), defaultOutput.end()))
      << "a stored program write leaves the live settings alone";
  EXPECT_EQ(ReadPayload(device, slot + 1, 3, 0, 0), Padded("", 14));

  EXPECT_EQ(Answer(device, Frame(command::kWrite, slot, 3, 0, 0, Bytes(15, 0)))[1], command::kAck);
  EXPECT_EQ(ReadPayload(device, slot, 3, 0, 0), Padded("", 14));
  EXPECT_EQ(ReadPayload(device, slot, 2, 2, 119),
            Bytes(defaultOutput.begin(), defaultOutput.end()));
}

// A fifteen-character name is cut to fourteen, both in state and in the read reply.
TEST(SimDevice, LiveProgramNameWriteIsCutToFourteenCharacters) {
  SimDevice device;
  Answer(device, Frame(command::kWrite, 0, 3, 0, 0, Padded("ABCDEFGHIJKLMNO", 15)));
  EXPECT_EQ(device.State().live.name, "ABCDEFGHIJKLMN");
  EXPECT_EQ(ReadPayload(device, 0, 3, 0, 0), Padded("ABCDEFGHIJKLMN", 14));
}

// Parameter 119 reads slot 3 without touching the live settings. Parameter 0 copies the stored
// program, name included, into them.
TEST(SimDevice, ReadingAStoredProgramWithParameterZeroRecallsIt) {
  SimDevice device;
  const Bytes stored(80, 0x44);
  Answer(device, Frame(command::kWrite, 3, 3, 0, 0, Padded("Church", 15)));
  Answer(device, Frame(command::kWrite, 3, 2, 1, 0, stored));

  EXPECT_EQ(ReadPayload(device, 3, 2, 1, 119), stored);
  EXPECT_NE(ReadPayload(device, 0, 2, 1, 119), stored) << "a bank read (119) recalls nothing";

  EXPECT_EQ(ReadPayload(device, 3, 2, 1, 0), stored);
  EXPECT_EQ(ReadPayload(device, 0, 2, 1, 119), stored);
  EXPECT_EQ(device.State().live.name, "Church");
}

// Each item is written, then read. Item 1 takes eight bytes but reads back one, and the texts
// items hold four 20-byte fields.
TEST(SimDevice, SystemWritesShowInSystemReads) {
  SimDevice device;
  Bytes texts = Padded("        One         ", 20);
  for (const char* t : {"Two", "Three", "Four"}) {
    const auto field = Padded(t, 20);
    texts.insert(texts.end(), field.begin(), field.end());
  }
  struct Case {
    int item;
    Bytes write;
    Bytes read;
  };
  for (const Case& c :
       {Case{20, {1}, {1}}, Case{22, {37}, {37}}, Case{16, texts, texts}, Case{17, texts, texts},
        Case{18, Padded("v1.2", 7), Padded("v1.2", 7)}, Case{1, Bytes(8, 2), {2}}}) {
    EXPECT_EQ(Answer(device, Frame(command::kWrite, 0, 3, c.item, 0, c.write))[1], command::kAck)
        << c.item;
    EXPECT_EQ(ReadPayload(device, 0, 3, c.item, 0), c.read) << c.item;
  }
  // The signal generator shares item 1 with the input mode but does not change it.
  Answer(device, Frame(command::kWrite, 0, 3, 1, 0, {2, 0xE8, 0x03, 0, 0, 0, 0, 0}));
  // A generator write to item 1 stores mode 2 and frequency 1000 (0x03E8, little-endian), while
  // the read of item 1 still gives 2.
  EXPECT_EQ(ReadPayload(device, 0, 3, 1, 0), Bytes{2});
  EXPECT_EQ(device.State().generatorMode, 2);
  EXPECT_EQ(device.State().generatorFrequency, 1000);
  EXPECT_EQ(ReadPayload(device, 0, 3, 4, 0), Bytes{30});
}

// The read of item 25 and the unsolicited report both return the code the state was built with.
TEST(SimDevice, ConfigurationIsReportedAsChosen) {
  for (const std::uint8_t code : {configuration::k2x4, configuration::k2x6, configuration::k4x8}) {
    SimDeviceState state;
    state.configuration = code;
    SimDevice device(state);
    EXPECT_EQ(ReadPayload(device, 0, 3, 25, 0), Bytes{code});
    EXPECT_EQ(PayloadOf(device.ConfigurationReport(1)), Bytes{code});
  }
}

TEST(SimDevice, RequestsItCannotApplyAreIgnoredAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes frame;
  };
  const std::vector<Case> cases = {
      {"input 4", ReadFrame(0, 1, 4, 119)},
      {"output 8", Frame(command::kWrite, 0, 2, 8, 0, Bytes(80, 1))},
      {"slot 31", Frame(command::kWrite, 31, 2, 0, 0, Bytes(80, 1))},
      {"block 4", ReadFrame(0, 4, 0, 0)},
      {"short input write", Frame(command::kWrite, 0, 1, 0, 8, Bytes(7, 1))},
      {"input parameter 12", Frame(command::kWrite, 0, 1, 0, 12, Bytes(8, 1))},
      {"output parameter 10", Frame(command::kWrite, 0, 2, 0, 10, Bytes(8, 1))},
      {"crossover of type 0", Frame(command::kWrite, 0, 1, 0, 9, Bytes(8, 0))},
      {"live program delete", Frame(command::kWrite, 0, 3, 0, 0, Bytes(15, 0))},
      {"temperature of 2 bytes", Frame(command::kWrite, 0, 3, 22, 0, Bytes(2, 1))},
      {"reply frame", Frame(command::kAck, 0, 3, 22, 0, {})},
  };
  // A fresh device for each case keeps cases independent. Each must go unanswered, give a reason
  // and leave the state equal to before.
  for (const Case& c : cases) {
    SimDevice device;
    const SimDeviceState before = device.State();
    const SimOutcome outcome = device.Handle(Request(c.frame));
    EXPECT_FALSE(outcome.answered) << c.what;
    EXPECT_FALSE(outcome.reason.empty()) << c.what;
    EXPECT_TRUE(device.State() == before) << c.what;
  }
}

// Two devices with the same seed must give identical meter sequences with codes up to 9. Channels
// listed as absent or muted must read 0, and every live one must change at least once in 20 polls.
TEST(SimDevice, LevelMetersWalkRepeatablyAndStayDarkWhenMutedOrAbsent) {
  SimDeviceState state;
  state.configuration = configuration::k2x6;
  SimDevice first(state, 42);
  SimDevice second(state, 42);
  Answer(first, Frame(command::kWrite, 0, 2, 0, 6, {0, 0, 0x4C, 4, 0, 0, 1, 0}));  // mute out 1
  Answer(second, Frame(command::kWrite, 0, 2, 0, 6, {0, 0, 0x4C, 4, 0, 0, 1, 0}));

  std::vector<Bytes> seen;
  for (int poll = 0; poll < 20; ++poll) {
    const Bytes a = ReadPayload(first, 0, 3, 2, 0);
    ASSERT_EQ(a, ReadPayload(second, 0, 3, 2, 0)) << "poll " << poll;
    ASSERT_EQ(a.size(), 12u);
    for (std::uint8_t code : a) {
      EXPECT_LE(code, 9);
    }
    for (int dark : {2, 3, 4, 10, 11}) {  // inputs C, D; output 1 muted; outputs 7, 8 absent
      EXPECT_EQ(a[static_cast<std::size_t>(dark)], 0) << "channel " << dark;
    }
    seen.push_back(a);
  }
  for (int live : {0, 1, 5, 6, 7, 8, 9}) {
    bool moved = false;
    for (const Bytes& s : seen) {
      moved = moved || s[static_cast<std::size_t>(live)] != seen[0][static_cast<std::size_t>(live)];
    }
    EXPECT_TRUE(moved) << "meter " << live << " never moved";
  }
  EXPECT_EQ(first.LastLevels(), second.LastLevels());
}

}  // namespace
}  // namespace korvex
