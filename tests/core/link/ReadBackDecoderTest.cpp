/*
 * Checks how ReadBackDecoder turns 96-byte input and 80-byte output channel payloads into either
 * the read-back CAudio_Data or a ProgramImage; the bool argument picks the target. Most tests feed
 * one payload to both targets and expect the same values in each. The tests cover clamping of
 * out-of-range band, gain and limiter values, model-type-dependent gain mapping, name cleaning,
 * and refusal of a wrong index or length without touching either target. A last round trip through
 * BuildInputChannel and BuildOutputChannel shows that decoding a built payload rebuilds the same
 * frame.
 */
#include "link/ReadBackDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/Filter.h"
#include "model/Audio_Data.h"
#include "model/ChannelPayload.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores v little-endian, low byte first, at p[at] and p[at + 1].
void Put16(Bytes& p, std::size_t at, int v) {
  p[at] = static_cast<std::uint8_t>(v & 0xFF);
  p[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// A neutral input reply: valid values everywhere, so one field at a time can be varied.
Bytes InputReply() {
  // Eight 8-byte band records at 0..63 get frequency 1000 and gain 600. The word at 66 (channel
  // level) gets 1100, and words 72 and 76 get 20 and 20000. The name bytes at 88..95 stay zero.
  Bytes p(96, 0);
  for (std::size_t j = 0; j < 8; ++j) {
    Put16(p, j * 8, 1000);
    Put16(p, j * 8 + 2, 600);
  }
  Put16(p, 66, 1100);
  Put16(p, 72, 20);
  Put16(p, 76, 20000);
  return p;
}

// Six band records at 0..47. The level word is at 50, words 56 and 60 get 20 and 20000, and the
// threshold word at 64 gets 500.
Bytes OutputReply() {
  Bytes p(80, 0);
  for (std::size_t j = 0; j < 6; ++j) {
    Put16(p, j * 8, 1000);
    Put16(p, j * 8 + 2, 600);
  }
  Put16(p, 50, 1100);
  Put16(p, 56, 20);
  Put16(p, 60, 20000);
  Put16(p, 64, 500);
  return p;
}

// Members are initialised in declaration order, so readBack and image exist before the decoder is
// bound to them.
struct World {
  CAudio_Data readBack;
  ProgramImage image;
  ReadBackDecoder decoder{readBack, image};
};

TEST(ReadBackDecoder, BandClampsLiveAndImage) {
  struct Case {
    int modelType;
    int frequencyWire;
    int gainWire;
    int widthWire;
    int frequency;
    int gainIndex;
    int step;
  };
  // Each row holds the model, the wire frequency, gain and width, then the expected frequency,
  // gain index and width step. On model 3, frequency 0 gives 20 and 65535 gives 20000, while gain
  // 300, 600 and 800 give 0, 300 and 450. Width 400 caps at 295 on model 3 but at 59 on model 0.
  const std::vector<Case> cases = {
      {3, 0, 300, 0, 20, 0, 0},
      {3, 65535, 600, 400, 20000, 300, 295},
      {3, 1000, 800, 95, 1000, 450, 95},
      {0, 19, 0, 100, 20, 0, 20},
      {0, 20001, 65535, 400, 20000, 450, 59},
  };
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.readBack.SetModelType(c.modelType));
    Bytes p = InputReply();
    Put16(p, 3 * 8, c.frequencyWire);
    Put16(p, 3 * 8 + 2, c.gainWire);
    Put16(p, 3 * 8 + 4, c.widthWire);
    p[3 * 8 + 6] = 7;  // slope, max 1
    p[3 * 8 + 7] = 9;  // type, max 2
    // The same payload goes to the live set and then to the image, so both must hold the clamped
    // values.
    ASSERT_TRUE(w.decoder.DecodeInputChannel(false, 1, p));
    ASSERT_TRUE(w.decoder.DecodeInputChannel(true, 1, p));
    const CFilter& band = w.readBack.GetInput(1).GetFilter(3);
    EXPECT_EQ(band.GetFrequency(), c.frequency) << c.frequencyWire;
    EXPECT_EQ(band.GetGainIndex(), c.gainIndex) << c.gainWire;
    EXPECT_EQ(band.GetBandwidthIndex(), c.step) << c.widthWire;
    EXPECT_EQ(band.GetSlope(), 1);
    EXPECT_EQ(band.GetType(), 2);
    // BandEntry holds frequency, gain index, width step, slope and type, in that order.
    EXPECT_EQ(w.image.inputs[1].bands[3], (BandEntry{static_cast<std::int16_t>(c.frequency),
                                                     static_cast<std::int16_t>(c.gainIndex),
                                                     static_cast<std::int16_t>(c.step), 1, 2}));
  }
}

TEST(ReadBackDecoder, ChannelGainByFamily) {
  struct Case {
    int modelType;
    bool input;
    int wire;
    int code;
  };
  // Results depend on model type. Wire 1300 on an output gives 550 on model 3 but 560 on model 2.
  // On model 0 inputs, 1500 caps at 560 like 1400. Low wires such as 600 on model 3 give 0.
  const std::vector<Case> cases = {
      {3, true, 700, 0},    {3, true, 1200, 460}, {3, true, 600, 0},     {0, true, 740, 0},
      {0, true, 1400, 560}, {0, true, 1500, 560}, {3, false, 1300, 550}, {2, false, 1300, 560},
  };
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.readBack.SetModelType(c.modelType));
    Bytes p = c.input ? InputReply() : OutputReply();
    // The level word is at 66 in an input payload and at 50 in an output payload.
    Put16(p, c.input ? 66 : 50, c.wire);
    if (c.input) {
      ASSERT_TRUE(w.decoder.DecodeInputChannel(false, 0, p));
      ASSERT_TRUE(w.decoder.DecodeInputChannel(true, 0, p));
      EXPECT_EQ(w.readBack.GetInput(0).GetGain(), c.code) << c.wire;
      EXPECT_EQ(w.image.inputs[0].level, c.code);
    } else {
      ASSERT_TRUE(w.decoder.DecodeOutputChannel(false, 0, p));
      ASSERT_TRUE(w.decoder.DecodeOutputChannel(true, 0, p));
      EXPECT_EQ(w.readBack.GetOutput(0).GetGain(), c.code) << c.wire;
      EXPECT_EQ(w.image.outputs[0].level, c.code);
    }
  }
}

TEST(ReadBackDecoder, OutputLimitsLiveAndImage) {
  struct Case {
    int thresholdWire;
    std::uint8_t attack;
    std::uint8_t release;
    int delayWire;
    int modelType;
    int threshold;
    int attackCode;
    int releaseCode;
    int delay;
  };
  // The first row is in range and passes through. In the second, threshold 600 drops to 500,
  // attack 200 to 106, release 9 to 5 and delay 60000 to 52800. On model 0, delay 1500 becomes
  // 1465 while zero attack and release stay.
  const std::vector<Case> cases = {
      {450, 106, 5, 52800, 3, 450, 106, 5, 52800},
      {600, 200, 9, 60000, 3, 500, 106, 5, 52800},
      {600, 0, 0, 1500, 0, 500, 0, 0, 1465},
  };
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.readBack.SetModelType(c.modelType));
    Bytes p = OutputReply();
    Put16(p, 64, c.thresholdWire);
    p[66] = c.attack;
    p[67] = c.release;
    Put16(p, 52, c.delayWire);
    p[56 + 2] = 5;  // high-pass characteristic, max 2
    p[60 + 3] = 5;  // low-pass slope, max 3
    ASSERT_TRUE(w.decoder.DecodeOutputChannel(false, 5, p));
    ASSERT_TRUE(w.decoder.DecodeOutputChannel(true, 5, p));
    const CAudio_OutData& out = w.readBack.GetOutput(5);
    EXPECT_EQ(out.GetThreshold(), c.threshold);
    EXPECT_EQ(out.GetAttack(), c.attackCode);
    EXPECT_EQ(out.GetRelease(), c.releaseCode);
    EXPECT_EQ(out.GetDelay(), c.delay);
    EXPECT_EQ(out.GetHighPass().GetCharacteristic(), 2);
    EXPECT_EQ(out.GetLowPass().GetSlope(), 3);
    const OutputBlock& block = w.image.outputs[5];
    EXPECT_EQ(block.threshold, c.threshold);
    EXPECT_EQ(block.attack, c.attackCode);
    EXPECT_EQ(block.release, c.releaseCode);
    EXPECT_EQ(block.delay, c.delay);
    EXPECT_EQ(block.highPass.characteristic, 2);
    EXPECT_EQ(block.lowPass.slope, 3);
  }
}

TEST(ReadBackDecoder, FlagsAndUnchangedBytes) {
  World w;
  Bytes p = InputReply();
  // Only the live path is checked here. Nonzero bytes at 64, 65 and 70 read as 1 for on, polarity
  // and ReportedA.
  p[64] = 7;
  p[65] = 0x80;
  p[70] = 3;
  // Bytes 71 and 80 come through unchanged, so ReportedB and the gate threshold keep their raw
  // values.
  p[71] = 0xC3;
  p[80] = 140;
  p[81] = 0;
  ASSERT_TRUE(w.decoder.DecodeInputChannel(false, 3, p));
  const CAudio_InData& in = w.readBack.GetInput(3);
  EXPECT_EQ(in.GetOn(), 1);
  EXPECT_EQ(in.GetPolarity(), 1);
  EXPECT_EQ(in.GetReportedA(), 1);
  EXPECT_EQ(in.GetReportedB(), 0xC3);
  EXPECT_EQ(in.GetGateThreshold(), 140);
  EXPECT_EQ(in.GetGateDisable(), 0);
}

TEST(ReadBackDecoder, Names) {
  struct Case {
    Bytes name;
    std::string expected;
  };
  // Bytes outside printable text (0x00, 0x01, 0x1F, 0x80, 0xFF) become spaces and trailing spaces
  // are dropped. So "A\0B" reads "A B", and a name of spaces and a zero becomes empty.
  const std::vector<Case> cases = {
      {{'K', 'i', 'c', 'k', 0x01, 0x1F, ' ', ' '}, "Kick"},
      {{'A', 0x00, 'B', 0x80, 'C', 0xFF, 'D', ' '}, "A B C D"},
      {{'1', '2', '3', '4', '5', '6', '7', '8'}, "12345678"},
      {{' ', ' ', ' ', ' ', ' ', ' ', ' ', 0}, ""},
  };
  for (const Case& c : cases) {
    World w;
    Bytes in = InputReply();
    // The name takes 8 bytes, at 88 in an input payload and at 72 in an output payload. The input
    // goes to the live set and the output to the image, covering both paths.
    std::copy(c.name.begin(), c.name.end(), in.begin() + 88);
    Bytes out = OutputReply();
    std::copy(c.name.begin(), c.name.end(), out.begin() + 72);
    ASSERT_TRUE(w.decoder.DecodeInputChannel(false, 2, in));
    ASSERT_TRUE(w.decoder.DecodeOutputChannel(true, 7, out));
    EXPECT_EQ(w.readBack.GetInput(2).GetName(), c.expected);
    EXPECT_EQ(w.image.outputs[7].name, c.expected);
  }
}

TEST(ReadBackDecoder, RefusesWrongIndexOrLength) {
  struct Case {
    bool input;
    int index;
    std::size_t length;
  };
  // Valid indexes are 0..3 for inputs and 0..7 for outputs. Lengths other than 96 or 80
  // respectively are refused.
  const std::vector<Case> cases = {
      {true, 4, 96},  {true, -1, 96}, {true, 0, 80}, {true, 0, 97},
      {false, 8, 80}, {false, 0, 96}, {false, 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    Bytes p = c.input ? InputReply() : OutputReply();
    p.resize(c.length, 0);
    // Every byte is set to 0x33, so any partial write would show as a mark or a changed image.
    std::fill(p.begin(), p.end(), std::uint8_t{0x33});
    const bool decoded = c.input ? w.decoder.DecodeInputChannel(false, c.index, p)
                                 : w.decoder.DecodeOutputChannel(false, c.index, p);
    EXPECT_FALSE(decoded) << c.index << " " << c.length;
    EXPECT_FALSE(w.readBack.AnyMarked());
    if (c.input) {
      // The sink callbacks are checked as well, with the image as target. They return nothing, so
      // only the image comparison below shows the refusal.
      w.decoder.OnInputChannel(true, c.index, p);
    } else {
      w.decoder.OnOutputChannel(true, c.index, p);
    }
    // Equality with a default-built image shows nothing was written.
    EXPECT_EQ(w.image, ProgramImage{});
  }
}

TEST(ReadBackDecoder, WholeChannelWriteDecodesToTheSameValues) {
  CAudio_Data source;
  CAudio_InData& in = source.GetInput(2);
  in.SetOn(1);
  in.SetGain(321);
  in.SetDelay(40000);
  in.SetGateThreshold(77);
  in.SetGateDisable(0);
  in.SetName("Snare");
  in.GetFilter(6).SetGainIndex(111);
  in.GetFilter(6).SetBandwidthIndex(200);
  in.GetLowPass().SetFrequency(15000);
  in.GetLowPass().SetCharacteristic(1);
  CAudio_OutData& out = source.GetOutput(4);
  out.SetSource(6);
  out.SetThreshold(234);
  out.SetAttack(33);
  out.SetRatio(6);
  out.SetName("Fill");
  out.GetHighPass().SetFrequency(120);
  out.GetHighPass().SetSlope(2);
  const auto inFrame = source.BuildInputChannel(0, 2);
  const auto outFrame = source.BuildOutputChannel(0, 4);

  World w;
  // subspan(9, ...) skips the start byte, seven header fields and length byte, so only the payload
  // reaches the decoder.
  ASSERT_TRUE(w.decoder.DecodeInputChannel(false, 2, inFrame->Data().subspan(9, 96)));
  ASSERT_TRUE(w.decoder.DecodeOutputChannel(false, 4, outFrame->Data().subspan(9, 80)));
  const auto again = w.readBack.BuildInputChannel(0, 2);
  const auto outAgain = w.readBack.BuildOutputChannel(0, 4);
  // Whole frames are compared, so header, every payload byte and the check byte must all match.
  EXPECT_TRUE(std::ranges::equal(again->Data(), inFrame->Data()));
  EXPECT_TRUE(std::ranges::equal(outAgain->Data(), outFrame->Data()));
}

// Item 4 lands in the program count, 20 in the backlight and 22 in the temperature. Texts item 16
// fills the interface texts and item 17 the info texts.
TEST(ReadBackDecoder, SystemValuesGoToTheReadBackDataSet) {
  World w;
  w.decoder.OnLiveProgramName("Live");
  w.decoder.OnSystemByte(4, 20);
  w.decoder.OnSystemByte(20, 1);
  w.decoder.OnSystemByte(22, 37);
  w.decoder.OnSystemTexts(16, {"a", "b", "c", "d"});
  w.decoder.OnSystemTexts(17, {"e", "f", "g", "h"});
  w.decoder.OnShortText("Rev7");
  EXPECT_EQ(w.readBack.GetProgramName(), "Live");
  EXPECT_EQ(w.readBack.GetProgramCount(), 20);
  EXPECT_EQ(w.readBack.GetBacklight(), 1);
  EXPECT_EQ(w.readBack.GetTemperature(), 37);
  EXPECT_EQ(w.readBack.GetInterfaceText(3), "d");
  EXPECT_EQ(w.readBack.GetInfoText(0), "e");
  EXPECT_EQ(w.readBack.GetShortText(), "Rev7");
}

}  // namespace
}  // namespace korvex
