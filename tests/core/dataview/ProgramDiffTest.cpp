/*
 * Checks DiffPrograms and ListProgramParameters by building two identical rich programs, changing
 * one field in the second and expecting exactly the listed rows. Each expectation is also checked
 * with the arguments swapped, with the two texts exchanged. Further tests cover values whose texts
 * coincide, so the raw codes are appended, plus the full parameter list, its uniqueness and order,
 * and a ProgramScope that limits which channels and whether the name are compared. The fill values
 * are chosen so each channel and band holds a distinct, readable text.
 */
#include "dataview/ProgramDiff.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "model/Audio_Data.h"

namespace korvex {
namespace {

// A program in which every channel holds settings of its own, away from the defaults: bells
// and shelves, crossovers, sources, limiter settings, delays, names.
void FillRichProgram(CAudio_Data& data) {
  data.SetProgramName("Stage");
  for (int i = 0; i < data.GetInputCount(); ++i) {
    CAudio_InData& in = data.GetInput(i);
    in.SetName("In " + std::to_string(i + 1));
    // Input gains 380 + i give -2.0 dB for CHA and, by the same 0.1 dB scale, -1.8 dB for CHC
    // (382).
    in.SetGain(380 + i);
    // 96 codes per millisecond, so CHD (i = 3) holds 384 codes, shown as 4.0000ms.
    in.SetDelay(96 * (i + 1));
    in.SetOn(1);
    in.SetPolarity(0);
    // CHA holds 40, shown as -80.0dBu, and CHB holds 41, shown as -79.0dBu.
    in.SetGateThreshold(static_cast<std::uint8_t>(40 + i));
    in.SetGateDisable(0);
    for (int band = 0; band < in.GetEQ().BandCount(); ++band) {
      CFilter& filter = in.GetFilter(band);
      // Only band 8 is a shelf (type 2, slope 1, shown as 12dB). Bands 1 to 7 are bells.
      filter.SetType(band == 7 ? 2 : 0);
      // Frequencies differ per band and per input: CHB EQ3 is 100 * 3 + 1 = 301 Hz.
      filter.SetFrequency(100 * (band + 1) + i);
      filter.SetGainIndex(280 + band);
      // EQ1 holds bandwidth index 45, that is (45 + 5) / 100 = 0.50 octave.
      filter.SetBandwidthIndex(45 + band);
      filter.SetSlope(band == 7 ? 1 : 0);
    }
    in.GetHighPass().SetCharacteristic(0);
    in.GetHighPass().SetFrequency(30 + i);
    in.GetHighPass().SetSlope(1);
    in.GetLowPass().SetCharacteristic(2);
    in.GetLowPass().SetFrequency(18000 - i);
    in.GetLowPass().SetSlope(2);
  }
  for (int i = 0; i < data.GetOutputCount(); ++i) {
    CAudio_OutData& out = data.GetOutput(i);
    out.SetName("Out " + std::to_string(i + 1));
    out.SetGain(390 + i);
    out.SetDelay(200 + i);
    out.SetOn(1);
    // Polarity alternates from output to output.
    out.SetPolarity(static_cast<std::uint8_t>(i % 2));
    // Each output takes one source bit, cycling 1, 2, 4, 8. CH3 has bit 2, so adding 0x08 (0x0C in
    // total) changes only Src CHD.
    out.SetSource(static_cast<std::uint8_t>(1 << (i % 4)));
    for (int band = 0; band < out.GetEQ().BandCount(); ++band) {
      CFilter& filter = out.GetFilter(band);
      // Band 1 of every output is a shelf and the rest are bells.
      filter.SetType(band == 0 ? 1 : 0);
      filter.SetFrequency(63 * (band + 1) + i);
      // CH5 EQ6 holds 310 + 5 = 315, shown as 1.5dB with 300 as 0 dB.
      filter.SetGainIndex(310 + band);
      filter.SetBandwidthIndex(95);
      filter.SetSlope(0);
    }
    out.GetHighPass().SetCharacteristic(0);
    out.GetHighPass().SetFrequency(80 + i);
    out.GetHighPass().SetSlope(0);
    out.GetLowPass().SetCharacteristic(1);
    out.GetLowPass().SetFrequency(12000 + i);
    out.GetLowPass().SetSlope(3);
    out.SetCompressor(0);
    out.SetAutoTime(0);
    out.SetClipLimit(20);
    out.SetRatio(2);
    // 450 is 15.0dBu, since 300 is 0 dBu in 0.1 dBu steps.
    out.SetThreshold(450);
    out.SetAttack(10);
    out.SetRelease(1);
  }
}

struct DiffCase {
  const char* what;
  std::function<void(CAudio_Data&)> change;
  std::vector<ParameterDifference> expected;
};

// Lets gtest name a failing case by its description instead of dumping the std::function.
void PrintTo(const DiffCase& c, std::ostream* os) {
  *os << c.what;
}

class ProgramDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ProgramDiffTest, OneChangedFieldIsReportedExactly) {
  CAudio_Data a;
  CAudio_Data b;
  FillRichProgram(a);
  FillRichProgram(b);
  GetParam().change(b);
  EXPECT_EQ(DiffPrograms(a, b), GetParam().expected);
  // The other way round the texts swap sides.
  std::vector<ParameterDifference> reversed = GetParam().expected;
  for (auto& difference : reversed) {
    std::swap(difference.textA, difference.textB);
  }
  EXPECT_EQ(DiffPrograms(b, a), reversed);
}

// Texts follow the scales of the 4x8 family: level code 400 is 0 dB in 0.1 dB steps, band gain
// index 300 is 0 dB, the fine bandwidth step n is (n + 5) / 100 octaves, gate code 120 is
// 0 dBu, limiter threshold code 300 is 0 dBu, input delays are 1/96 ms per code.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfField, ProgramDiffTest,
    ::testing::Values(
        DiffCase{"program name", [](CAudio_Data& d) { d.SetProgramName("Stage 2"); },
                 {{"Program", "Name", "Stage", "Stage 2"}}},
        DiffCase{"input name", [](CAudio_Data& d) { d.GetInput(1).SetName("Kick"); },
                 {{"CHB", "Name", "In 2", "Kick"}}},
        DiffCase{"input level", [](CAudio_Data& d) { d.GetInput(2).SetGain(425); },
                 {{"CHC", "Gain", "-1.8dB", "2.5dB"}}},
        DiffCase{"input polarity", [](CAudio_Data& d) { d.GetInput(0).SetPolarity(1); },
                 {{"CHA", "Polarity", "Pol+", "Pol-"}}},
        DiffCase{"input delay", [](CAudio_Data& d) { d.GetInput(3).SetDelay(480); },
                 {{"CHD", "Delay", "4.0000ms", "5.0000ms"}}},
        DiffCase{"output mute", [](CAudio_Data& d) { d.GetOutput(1).SetOn(0); },
                 {{"CH2", "Mute", "On", "Mute"}}},
        DiffCase{"gate threshold", [](CAudio_Data& d) { d.GetInput(0).SetGateThreshold(100); },
                 {{"CHA", "Noisegate", "-80.0dBu", "-20.0dBu"}}},
        DiffCase{"gate disabled", [](CAudio_Data& d) { d.GetInput(1).SetGateDisable(1); },
                 {{"CHB", "Noisegate", "-79.0dBu", "Disable"}}},
        DiffCase{"band frequency",
                 [](CAudio_Data& d) { d.GetInput(1).GetFilter(2).SetFrequency(1250); },
                 {{"CHB", "EQ3 Freq", "301Hz", "1250Hz"}}},
        DiffCase{"band gain", [](CAudio_Data& d) { d.GetOutput(4).GetFilter(5).SetGainIndex(255); },
                 {{"CH5", "EQ6 Gain", "1.5dB", "-4.5dB"}}},
        DiffCase{"bandwidth and its Q",
                 [](CAudio_Data& d) { d.GetOutput(0).GetFilter(1).SetBandwidthIndex(45); },
                 {{"CH1", "EQ2 BW", "1.00Oct", "0.50Oct"},
                  {"CH1", "EQ2 Q", "1.414Q", "2.871Q"}}},
        DiffCase{"bell becomes a shelf",
                 [](CAudio_Data& d) { d.GetInput(0).GetFilter(0).SetType(1); },
                 {{"CHA", "EQ1 Type", "PEQ", "Lo_Shf"},
                  {"CHA", "EQ1 BW", "0.50Oct", ""},
                  {"CHA", "EQ1 Q", "2.871Q", ""},
                  {"CHA", "EQ1 Slope", "", "6dB"}}},
        DiffCase{"shelf slope", [](CAudio_Data& d) { d.GetInput(2).GetFilter(7).SetSlope(0); },
                 {{"CHC", "EQ8 Slope", "12dB", "6dB"}}},
        DiffCase{"output source", [](CAudio_Data& d) { d.GetOutput(2).SetSource(0x0C); },
                 {{"CH3", "Src CHD", "Off", "On"}}},
        DiffCase{"crossover characteristic",
                 [](CAudio_Data& d) { d.GetOutput(3).GetHighPass().SetCharacteristic(1); },
                 {{"CH4", "XType_HPF", "L_R", "Bessel"}}},
        DiffCase{"crossover frequency of an input",
                 [](CAudio_Data& d) { d.GetInput(3).GetLowPass().SetFrequency(16000); },
                 {{"CHD", "XFreq_LPF", "17997Hz", "16000Hz"}}},
        DiffCase{"crossover slope",
                 [](CAudio_Data& d) { d.GetOutput(7).GetHighPass().SetSlope(2); },
                 {{"CH8", "XSLope_HPF", "12dB", "24dB"}}},
        DiffCase{"limiter mode", [](CAudio_Data& d) { d.GetOutput(5).SetCompressor(1); },
                 {{"CH6", "Mode", "Limit", "Compressor"}}},
        DiffCase{"limiter control", [](CAudio_Data& d) { d.GetOutput(5).SetAutoTime(1); },
                 {{"CH6", "CompSwi", "Manual", "Auto"}}},
        DiffCase{"clip limit", [](CAudio_Data& d) { d.GetOutput(6).SetClipLimit(35); },
                 {{"CH7", "Clip Lim", "4.0dB", "5.5dB"}}},
        DiffCase{"ratio", [](CAudio_Data& d) { d.GetOutput(6).SetRatio(7); },
                 {{"CH7", "Ratio", "1:4", "1:maximum"}}},
        DiffCase{"threshold", [](CAudio_Data& d) { d.GetOutput(0).SetThreshold(280); },
                 {{"CH1", "Threshold", "15.0dBu", "-2.0dBu"}}},
        DiffCase{"attack", [](CAudio_Data& d) { d.GetOutput(1).SetAttack(3); },
                 {{"CH2", "Attack", "4ms", "0.6ms"}}},
        DiffCase{"release", [](CAudio_Data& d) { d.GetOutput(1).SetRelease(5); },
                 {{"CH2", "Release", "4X", "32X"}}},
        // Past a second the delay shows whole milliseconds: two codes 0.21 ms apart share a text.
        DiffCase{"long delays with one text",
                 [](CAudio_Data& d) {
                   // At 52800 codes both outputs show 1007ms, while their old delays of 200 and
                   // 201 codes still show distinct texts.
                   d.GetOutput(0).SetDelay(52800);
                   d.GetOutput(1).SetDelay(52800);
                 },
                 {{"CH1", "Delay", "2.0800ms", "1007ms"},
                  {"CH2", "Delay", "2.0904ms", "1007ms"}}}));

// When two codes format to the same text, the raw codes are added in brackets so the row still
// shows a visible difference.
TEST(ProgramDiff, DelaysThatShareATextDifferByTheirCodes) {
  CAudio_Data a;
  CAudio_Data b;
  a.GetOutput(0).SetDelay(52800);
  b.GetOutput(0).SetDelay(52790);
  // Confirms that the two codes really share a text before checking the brackets.
  ASSERT_EQ(a.GetOutput(0).DelayText(), b.GetOutput(0).DelayText());
  const std::vector<ParameterDifference> expected = {
      {"CH1", "Delay", "1007ms [52800]", "1007ms [52790]"}};
  EXPECT_EQ(DiffPrograms(a, b), expected);
}

TEST(ProgramDiff, EqualRichProgramsHaveNoDifferences) {
  CAudio_Data a;
  CAudio_Data b;
  FillRichProgram(a);
  FillRichProgram(b);
  EXPECT_TRUE(DiffPrograms(a, b).empty());
  CAudio_Data plain;
  // A default program differs from the rich one in at least one parameter.
  EXPECT_FALSE(DiffPrograms(a, plain).empty());
}

TEST(ProgramDiff, EveryParameterHasItsOwnNameInItsChannel) {
  CAudio_Data data;
  FillRichProgram(data);
  const auto list = ListProgramParameters(data);
  // The name; per input 5 head rows, the gate, 8 bands of 6 rows and 6 crossover rows; per
  // output 5 head rows, 6 bands, 4 sources, 6 crossover rows and 7 limiter rows.
  EXPECT_EQ(list.size(), 1U + 4U * (5 + 1 + 8 * 6 + 6) + 8U * (5 + 6 * 6 + 4 + 6 + 7));
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& parameter : list) {
    // insert's second value is false on a duplicate channel and parameter pair.
    EXPECT_TRUE(seen.insert({parameter.channel, parameter.parameter}).second)
        << parameter.channel << " " << parameter.parameter;
  }
  EXPECT_EQ(list.front().channel, "Program");
  EXPECT_EQ(list.back().channel, "CH8");
  EXPECT_EQ(list.back().parameter, "Release");
}

TEST(ProgramDiff, ScopeLeavesOutChannelsAndName) {
  CAudio_Data a;
  CAudio_Data b;
  FillRichProgram(a);
  FillRichProgram(b);
  b.SetProgramName("Other");
  b.GetInput(2).SetPolarity(1);
  b.GetOutput(4).SetPolarity(1);
  b.GetOutput(3).SetOn(0);
  const std::vector<ParameterDifference> expected = {{"CH4", "Mute", "On", "Mute"}};
  // Scope {2, 4, false} excludes CHC, CH5 and the name, leaving only the CH4 mute from the four
  // changes.
  EXPECT_EQ(DiffPrograms(a, b, ProgramScope{2, 4, false}), expected);
  EXPECT_EQ(DiffPrograms(a, b).size(), 4U);
}

}  // namespace
}  // namespace korvex
