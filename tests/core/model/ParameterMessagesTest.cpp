// Byte layouts of the requests the data set builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/Filter.h"
#include "model/Audio_Data.h"
#include "model/InputModes.h"
#include "model/LinkGroups.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes of a built request. A null request records a failure and gives an empty frame,
// so the test goes on instead of dereferencing null.
Bytes FrameOf(const std::unique_ptr<SendData>& request) {
  EXPECT_NE(request, nullptr);
  if (!request) {
    return {};
  }
  return {request->Data().begin(), request->Data().end()};
}

// Frame bytes 1..8: command, address, slot, block, index, parameter, flag, length.
Bytes HeaderOf(const Bytes& frame) {
  // Byte 0 is the start byte (0xB1 in the full frames below), so the header starts at byte 1.
  return {frame.begin() + 1, frame.begin() + 9};
}
// Drops the start byte and the eight header bytes at the front. At the back it drops the check
// byte and the end byte 0xAA.
Bytes PayloadOf(const Bytes& frame) {
  return {frame.begin() + 9, frame.end() - 2};
}

// Level 400 goes on the wire as 400 + 700 = 1100, low byte first as 0x4C 0x04, and delay 96 goes
// as 0x60. The check byte 0x89 is the XOR of every byte from the command 0xA1 through the last
// payload byte.
TEST(ParameterMessages, WorkedInputLevelsFrame) {
  CAudio_Data data;
  data.SetDeviceAddress(1);
  CAudio_InData& b = data.GetInput(1);
  b.SetOn(1);
  b.SetPolarity(0);
  b.SetGain(400);
  b.SetDelay(96);
  const Bytes expected = {0xB1, 0xA1, 0x01, 0x00, 0x01, 0x01, 0x08, 0x00, 0x08, 0x01,
                          0x00, 0x4C, 0x04, 0x60, 0x00, 0x00, 0x00, 0x89, 0xAA};
  EXPECT_EQ(FrameOf(data.NextRequest()), expected);
}

// Gain travels as index + 300 (59 → 359, 450 → 750), or as 600 when the band is flat. The two
// model types differ in bandwidth: model 0 multiplies its step by five (19 → 95, 59 → 295), while
// model 3 sends its step unchanged.
TEST(ParameterMessages, BandPayloadGainAndBandwidthWire) {
  struct Case {
    int modelType;
    int gainIndex;
    bool flat;
    int step;
    Bytes gainAndWidth;  // payload bytes 2..5
  };
  const std::vector<Case> cases = {
      {3, 0, true, 295, {0x58, 0x02, 0x27, 0x01}},    // flat sends 600 whatever the index
      {0, 59, false, 59, {0x67, 0x01, 0x27, 0x01}},   // coarse step 59 -> 295; 59 + 300 = 359
      {3, 450, false, 95, {0xEE, 0x02, 0x5F, 0x00}},  // fine step 95 -> 95; 750
      {0, 420, false, 19, {0xD0, 0x02, 0x5F, 0x00}},  // coarse step 19 -> 95; 720
  };
  for (const Case& c : cases) {
    CAudio_Data data;
    ASSERT_TRUE(data.SetModelType(c.modelType));
    // Clears the marks left by building the data set and changing the model, so the next request
    // is the band write alone.
    data.ClearAllMarks();
    CFilter& band = data.GetOutput(0).GetFilter(2);
    band.SetGainIndex(c.gainIndex);
    band.SetBandwidthIndex(c.step);
    if (c.flat) {
      band.SetFlat(1);
    }
    const Bytes frame = FrameOf(data.NextRequest());
    ASSERT_EQ(frame.size(), 19u);
    EXPECT_EQ(HeaderOf(frame), (Bytes{0xA1, 0, 0, 2, 0, 2, 0, 8}));
    // Frame bytes 11..14 are payload bytes 2..5: gain, then bandwidth, each 16 bits low byte
    // first.
    EXPECT_EQ(Bytes(frame.begin() + 11, frame.begin() + 15), c.gainAndWidth)
        << c.modelType << " " << c.gainIndex;
  }
}

// With auto time on, the frame carries attack 14 and release 4 in place of the stored 99 and 1.
// With it off, the stored values go out. Threshold 450 is 0x01C2, sent low byte first.
TEST(ParameterMessages, LimiterAutoTimeSendsDerivedAttackAndRelease) {
  CAudio_Data data;
  CAudio_OutData& out = data.GetOutput(3);
  out.GetHighPass().SetFrequency(80);
  out.SetAttack(99);
  out.SetRelease(1);
  out.SetThreshold(450);
  out.SetClipLimit(20);
  out.SetRatio(7);
  out.SetCompressor(1);
  out.SetAutoTime(1);
  data.ClearAllMarks();
  // ClearAllMarks dropped every pending change, so the limiter is marked by hand to get its
  // request.
  out.SetLimiterChanged(1);
  const Bytes frame = FrameOf(data.NextRequest());
  EXPECT_EQ(HeaderOf(frame), (Bytes{0xA1, 0, 0, 2, 3, 8, 0, 8}));
  EXPECT_EQ(PayloadOf(frame), (Bytes{0xC2, 0x01, 14, 4, 20, 7, 1, 1}));
  // Changing auto time marks the limiter again by itself, with no SetLimiterChanged call.
  out.SetAutoTime(0);
  EXPECT_EQ(PayloadOf(FrameOf(data.NextRequest())), (Bytes{0xC2, 0x01, 99, 1, 20, 7, 1, 0}));
}

// The single-parameter request sends the stored threshold even while the gate is disabled. Only
// the whole-channel frame puts 0 at payload offset 80, and it carries 100 there again once the
// gate is enabled.
TEST(ParameterMessages, DisabledGateSendsZeroThresholdOnlyInWholeChannel) {
  CAudio_Data data;
  CAudio_InData& in = data.GetInput(2);
  in.SetGateThreshold(100);
  in.SetGateDisable(1);
  EXPECT_EQ(PayloadOf(FrameOf(data.NextRequest())), (Bytes{100, 1, 0, 0, 0, 0, 0, 0}));
  const Bytes whole = FrameOf(data.BuildInputChannel(0, 2));
  // That is 96 payload bytes plus the start byte, eight header bytes, the check byte and the end
  // byte.
  ASSERT_EQ(whole.size(), 96u + 11u);
  EXPECT_EQ(HeaderOf(whole), (Bytes{0xA1, 0, 0, 1, 2, 0, 0, 96}));
  EXPECT_EQ(whole[9 + 80], 0);
  EXPECT_EQ(whole[9 + 81], 1);
  in.SetGateDisable(0);
  EXPECT_EQ(FrameOf(data.BuildInputChannel(0, 2))[9 + 80], 100);
}

// An output channel frame carries 80 payload bytes. Level 550 goes out as 550 + 700 = 1250 (0xE2
// 0x04), and delay 52800 as 0xCE40, low byte first. The name fills the last eight bytes, padded
// with zeros.
TEST(ParameterMessages, WholeOutputChannelLayout) {
  CAudio_Data data;
  CAudio_OutData& out = data.GetOutput(7);
  out.SetName("Sub");
  out.SetOn(1);
  out.SetPolarity(1);
  out.SetGain(550);
  out.SetDelay(52800);
  out.SetSource(0x0F);
  out.GetHighPass().SetFrequency(45);
  out.GetHighPass().SetCharacteristic(1);
  out.GetHighPass().SetSlope(3);
  out.SetThreshold(300);
  const Bytes frame = FrameOf(data.BuildOutputChannel(12, 7));
  ASSERT_EQ(frame.size(), 91u);
  EXPECT_EQ(HeaderOf(frame), (Bytes{0xA1, 0, 12, 2, 7, 0, 0, 80}));
  const Bytes p = PayloadOf(frame);
  // Level wire 1250, delay 52800, source, 55 = 0, high-pass 45 Hz Bessel 48 dB.
  EXPECT_EQ(Bytes(p.begin() + 48, p.begin() + 60),
            (Bytes{1, 1, 0xE2, 0x04, 0x40, 0xCE, 0x0F, 0, 45, 0, 1, 3}));
  EXPECT_EQ(Bytes(p.begin() + 64, p.begin() + 72), (Bytes{0x2C, 0x01, 56, 4, 20, 0, 0, 0}));
  EXPECT_EQ(Bytes(p.begin() + 72, p.end()), (Bytes{'S', 'u', 'b', 0, 0, 0, 0, 0}));
  // The check byte covers frame bytes 1 through size − 3, from the command to the end of the
  // payload.
  EXPECT_EQ(frame[frame.size() - 2], CheckByte(std::span(frame).subspan(1, frame.size() - 3)));
}

// For an output band, header byte 6 (frame byte 7) is 1, and the request is slow, only when the
// link groups make the write linked. groups.Reset at the start of each pass removes the previous
// pass's grouping.
TEST(ParameterMessages, LinkedOutputBandCarriesFlagAndSlowMark) {
  LinkGroups groups;
  CAudio_Data data;
  data.SetLinkGroups(&groups);
  struct Case {
    bool linked;
    std::uint8_t flag;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    groups.Reset();
    if (c.linked) {
      groups.SetOutputGroup(5, 1);
    }
    data.GetOutput(1).GetFilter(4).SetFrequency(2000);
    auto band = data.NextRequest();
    EXPECT_EQ(FrameOf(band)[7], c.flag);
    EXPECT_EQ(band->Slow(), c.linked);
    data.GetOutput(1).GetLowPass().SetFrequency(8000);
    auto crossover = data.NextRequest();
    EXPECT_EQ(HeaderOf(FrameOf(crossover)), (Bytes{0xA1, 0, 0, 2, 1, 7, 0, 8}));
    EXPECT_EQ(crossover->Slow(), c.linked);
    // Input filter writes are slow when linked but never flagged.
    if (c.linked) {
      groups.SetInputGroup(3, 0);
    }
    data.GetInput(0).GetFilter(9).SetFrequency(12000);
    auto filter = data.NextRequest();
    const Bytes frame = FrameOf(filter);
    EXPECT_EQ(HeaderOf(frame), (Bytes{0xA1, 0, 0, 1, 0, 9, 0, 8}));
    // Frame byte 9 + 7 is payload byte 7 of the input filter write.
    EXPECT_EQ(frame[9 + 7], 4);  // the low-pass type travels in the band payload
    EXPECT_EQ(filter->Slow(), c.linked);
  }
}

// Program names are 15 bytes padded with spaces, and the delete request sends 15 zero bytes.
// Interface texts fill four centred 20-byte fields, so a 25-character text is cut to 20. The short
// text is left-aligned in seven bytes. Item 1 carries mode 2 and frequency 1000 (0xE8 0x03); item
// 21 has no request.
TEST(ParameterMessages, SystemWrites) {
  CAudio_Data data;
  data.SetProgramName("Concert");
  data.SetInterfaceText(0, "abc");
  data.SetInterfaceText(3, std::string(25, 'x'));
  data.SetShortText("V1.2");
  data.SetGenMode(2);
  data.SetGenFrequency(1000);
  data.SetBacklight(1);
  data.SetTemperature(31);
  const Bytes name = FrameOf(data.BuildProgramName(7));
  EXPECT_EQ(HeaderOf(name), (Bytes{0xA1, 0, 7, 3, 0, 0, 0, 15}));
  EXPECT_EQ(std::string(name.begin() + 9, name.begin() + 24), "Concert        ");
  EXPECT_EQ(PayloadOf(FrameOf(data.BuildDeleteProgram(30))), Bytes(15, 0));
  const Bytes texts = PayloadOf(FrameOf(data.BuildSystemItem(16)));
  ASSERT_EQ(texts.size(), 80u);
  EXPECT_EQ(std::string(texts.begin(), texts.begin() + 20), "        abc         ");
  EXPECT_EQ(std::string(texts.begin() + 20, texts.begin() + 40), std::string(20, ' '));
  EXPECT_EQ(std::string(texts.begin() + 60, texts.end()), std::string(20, 'x'));
  EXPECT_EQ(PayloadOf(FrameOf(data.BuildSystemItem(18))),
            (Bytes{'V', '1', '.', '2', ' ', ' ', ' '}));
  EXPECT_EQ(FrameOf(data.BuildSystemItem(1)),
            (Bytes{0xB1, 0xA1, 0, 0, 3, 1, 0, 0, 8, 2, 0xE8, 0x03, 0, 0, 0, 0, 0,
                   0xA1 ^ 3 ^ 1 ^ 8 ^ 2 ^ 0xE8 ^ 0x03, 0xAA}));
  EXPECT_EQ(PayloadOf(FrameOf(data.BuildSystemItem(20))), Bytes{1});
  EXPECT_EQ(PayloadOf(FrameOf(data.BuildSystemItem(22))), Bytes{31});
  EXPECT_EQ(data.BuildSystemItem(21), nullptr);
  InputModes modes;
  modes.digitalCD = true;
  data.SetInputModes(&modes);
  // With the digital mode set, each of the eight input-mode bytes is 2.
  EXPECT_EQ(PayloadOf(FrameOf(data.BuildInputMode())), Bytes(8, 2));
}

// Reads use command 0xA2 and an eight-byte zero payload. Here the check byte is 0xA2 ^ 0x01 ^ 0x05
// ^ 0x03 ^ 0x08 = 0xAD. ReadChannel's last three arguments appear as the block, index and
// parameter bytes.
TEST(ParameterMessages, ReadRequests) {
  CAudio_Data data;
  data.SetDeviceAddress(1);
  EXPECT_EQ(FrameOf(data.ReadSystemItem(0, 5)), (Bytes{0xB1, 0xA2, 0x01, 0x05, 0x03, 0, 0, 0, 0x08,
                                                       0, 0, 0, 0, 0, 0, 0, 0, 0xAD, 0xAA}));
  EXPECT_EQ(HeaderOf(FrameOf(data.ReadChannel(0, 2, 6, 119))),
            (Bytes{0xA2, 1, 0, 2, 6, 119, 0, 8}));
}

}  // namespace
}  // namespace korvex
