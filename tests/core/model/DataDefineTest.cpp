/*
 * Checks the free conversion helpers that turn stored codes into wire values, decibels,
 * milliseconds, distances and display texts. The checks cover channel gain per model type, fine
 * and coarse delay scales, polarity, on, source and input-mode flags, and EQ band gain and
 * bandwidth. They also cover the coarse and fine Q step lists with their inverse lookup, filter,
 * gate, limiter and device-setting texts, and the saturating TruncToInt. Most tests are tables run
 * through one loop, with SCOPED_TRACE naming the failing code.
 */
#include "base/DataDefine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace korvex {
namespace {

struct GainCase {
  int code;
  int modelType;
  int wire;
  const char* text;
};

// The cases give wire values of code plus 700 on the 4x8 type and code plus 740 on 2x4 and 3x6.
// Decoding as wire / 10 - 110, code 400 gives 1100, or 0.0dB, on 4x8, and 1140, or 4.0dB, on 2x4.
TEST(ChannelGain, WireTextAndCommonWireRule) {
  const std::vector<GainCase> cases = {
      {400, model_type::k2x4, 1140, "4.0dB"},  {400, model_type::k4x8, 1100, "0.0dB"},
      {400, model_type::k3x6, 1140, "4.0dB"},  {0, model_type::k4x8, 700, "-40.0dB"},
      {0, model_type::k2x4, 740, "-36.0dB"},   {460, model_type::k4x8, 1160, "6.0dB"},
      {550, model_type::k4x8, 1250, "15.0dB"}, {560, model_type::k2x4, 1300, "20.0dB"},
      {355, model_type::k4x8, 1055, "-4.5dB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GainToWire(c.code, c.modelType), c.wire);
    EXPECT_EQ(GainText(c.code, c.modelType), c.text);
    // Every model type decodes with level dB = wire / 10 - 110.
    EXPECT_NEAR(GainDb(c.code, c.modelType), c.wire / 10.0 - 110.0, 1e-9);
  }
}

TEST(Delay, FineAndCoarseScalesAroundTheirKnees) {
  struct Case {
    int code;
    DelayScale scale;
    double ms;
  };
  const std::vector<Case> cases = {
      {0, DelayScale::kFine, 0.0},        {96, DelayScale::kFine, 1.0},
      {9600, DelayScale::kFine, 100.0},   {9601, DelayScale::kFine, 100.0 + 1.0 / 48.0},
      {52800, DelayScale::kFine, 1000.0}, {0, DelayScale::kCoarse, 0.0},
      {1, DelayScale::kCoarse, 0.021},    {475, DelayScale::kCoarse, 9.975},
      {476, DelayScale::kCoarse, 10.0},   {1465, DelayScale::kCoarse, 999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_NEAR(DelayMs(c.code, c.scale), c.ms, 1e-9);
  }
}

// The cases fit a speed of 331 + 0.6 * T m/s, so 25 degrees gives 346 and 50 gives 361. Ten
// milliseconds at 50 degrees then covers 3.61 m. Feet are metres times 3.28.
TEST(Delay, DistanceFollowsTemperature) {
  EXPECT_DOUBLE_EQ(SpeedOfSound(25), 346.0);
  EXPECT_DOUBLE_EQ(SpeedOfSound(0), 331.0);
  EXPECT_NEAR(DelayMetres(100.0, 25), 34.6, 1e-9);
  EXPECT_NEAR(DelayFeet(100.0, 25), 34.6 * 3.28, 1e-9);
  EXPECT_NEAR(DelayMetres(10.0, 50), 3.61, 1e-9);
}

// Any nonzero polarity reads Pol-. Source and input-mode texts depend on the input index as well
// as the code, so each case is checked for all four inputs.
TEST(ChannelFlags, PolarityOnSourceAndInputModeTexts) {
  EXPECT_EQ(PolarityText(0), "Pol+");
  EXPECT_EQ(PolarityText(1), "Pol-");
  EXPECT_EQ(PolarityText(255), "Pol-");
  EXPECT_EQ(OnText(0), "Mute");
  EXPECT_EQ(OnText(1), "On");
  const std::vector<std::string> sourceFive = {"On", "Off", "On", "Off"};
  const std::vector<std::string> modeTwo = {"Analog", "Analog", "Digital", "Digital"};
  const std::vector<std::string> modeOne = {"Digital", "Digital", "Analog", "Analog"};
  for (int input = 0; input < 4; ++input) {
    SCOPED_TRACE(input);
    EXPECT_EQ(SourceText(5, input), sourceFive[static_cast<std::size_t>(input)]);
    EXPECT_EQ(SourceText(kDefaultSource, input), input == 0 ? "On" : "Off");
    EXPECT_EQ(InputModeText(2, input), modeTwo[static_cast<std::size_t>(input)]);
    EXPECT_EQ(InputModeText(1, input), modeOne[static_cast<std::size_t>(input)]);
  }
}

// The wire value is index + 300 and the level is (index - 300) / 10 dB, so 420 sends 720 at 12 dB.
// A flat band always sends 600, whatever its index.
TEST(EqBand, GainWireAndFlatBandSendsSixHundred) {
  struct Case {
    int index;
    bool flat;
    int wire;
    double db;
  };
  const std::vector<Case> cases = {
      {420, true, 600, 12.0}, {420, false, 720, 12.0}, {300, false, 600, 0.0},
      {0, false, 300, -30.0}, {450, false, 750, 15.0}, {0, true, 600, -30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(BandGainToWire(c.index, c.flat), c.wire);
    EXPECT_NEAR(BandGainDb(c.index), c.db, 1e-9);
  }
  EXPECT_EQ(BandGainDb(kFlatGainIndex), 0.0);
}

// The 2x4 and 3x6 types use the coarse steps and 4x8 the fine ones, five fine steps to one coarse
// step. Coarse 19 and fine 95 therefore both send 95.
TEST(EqBand, BandwidthWireIsOctavesTimesHundredMinusFive) {
  struct Case {
    int step;
    int modelType;
    int wire;
  };
  const std::vector<Case> cases = {
      {95, model_type::k4x8, 95},   {19, model_type::k2x4, 95}, {19, model_type::k3x6, 95},
      {0, model_type::k4x8, 0},     {0, model_type::k2x4, 0},   {59, model_type::k2x4, 295},
      {295, model_type::k4x8, 295},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(BandwidthToWire(c.step, c.modelType), c.wire);
    const double octaves = IsFineScale(c.modelType) ? FineOctaves(c.step) : CoarseOctaves(c.step);
    EXPECT_EQ(std::lround(octaves * 100.0 - 5.0), c.wire);
  }
}

// The coarse list has 60 entries and the fine list 296, and each coarse entry equals every fifth
// fine entry. Q falls as the step rises, from 28.852 at step 0 to 0.404 at the last step.
TEST(QLists, ComputedFromTheOctaveRule) {
  const auto& coarse = CoarseQList();
  const auto& fine = FineQList();
  ASSERT_EQ(coarse.size(), 60u);
  ASSERT_EQ(fine.size(), 296u);
  struct Case {
    std::span<const double> list;
    int step;
    double q;
  };
  const std::vector<Case> cases = {
      {coarse, 0, 28.852}, {coarse, 19, 1.414}, {coarse, 59, 0.404}, {fine, 0, 28.852},
      {fine, 1, 24.043},   {fine, 2, 20.608},   {fine, 95, 1.414},   {fine, 295, 0.404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_DOUBLE_EQ(QOfStep(c.step, c.list), c.q);
  }
  for (std::size_t i = 0; i < coarse.size(); ++i) {
    EXPECT_DOUBLE_EQ(coarse[i], fine[i * 5]) << i;
  }
}

TEST(QLists, EveryStepRoundTripsThroughItsQ) {
  for (auto list : {std::span<const double>(CoarseQList()), std::span<const double>(FineQList())}) {
    for (int step = 0; step < static_cast<int>(list.size()); ++step) {
      ASSERT_EQ(StepOfQ(QOfStep(step, list), list), step);
    }
  }
}

TEST(QLists, TypedQSelectsFirstStepNotAboveIt) {
  const std::span<const double> coarse = CoarseQList();
  const std::span<const double> fine = FineQList();
  EXPECT_EQ(StepOfQ(0.3, coarse), 59);
  EXPECT_EQ(StepOfQ(0.3, fine), 295);
  EXPECT_EQ(StepOfQ(30.0, coarse), 0);
  EXPECT_EQ(StepOfQ(30.0, fine), 0);
  const int step = StepOfQ(1.0, fine);
  EXPECT_DOUBLE_EQ(QOfStep(step, fine), 0.999);
  EXPECT_GT(QOfStep(step - 1, fine), 1.0);
  // Steps outside a list read its nearest end.
  EXPECT_DOUBLE_EQ(QOfStep(-3, fine), 28.852);
  EXPECT_DOUBLE_EQ(QOfStep(400, coarse), 0.404);
}

// Codes outside a choice list give an empty text rather than a neighbouring choice.
TEST(FilterNames, ChoicesAndOutOfRangeCodes) {
  EXPECT_EQ(FilterTypeText(0), "PEQ");
  EXPECT_EQ(FilterTypeText(2), "Hi_Shf");
  EXPECT_EQ(FilterTypeText(3), "");
  EXPECT_EQ(CharacteristicText(1), "Bessel");
  EXPECT_EQ(CharacteristicText(2), "BTWorth");
  EXPECT_EQ(CharacteristicText(-1), "");
  EXPECT_EQ(CrossoverSlopeText(3), "48dB");
  EXPECT_EQ(CrossoverSlopeText(4), "");
  EXPECT_EQ(ShelfSlopeText(1), "12dB");
  EXPECT_EQ(ShelfSlopeComboText(0), "6");
}

// The cases fit dBu = code - 120, so 130 reads 10.0dBu. A disable value equal to
// kDefaultGateDisable shows Disable whatever the threshold.
TEST(Gate, ThresholdOrDisable) {
  EXPECT_EQ(GateText(kDefaultGateThreshold, 0), "0.0dBu");
  EXPECT_EQ(GateText(0, 0), "-120.0dBu");
  EXPECT_EQ(GateText(130, 0), "10.0dBu");
  EXPECT_EQ(GateText(50, kDefaultGateDisable), "Disable");
}

// The threshold reads code / 10 - 30 dBu, the centred form 5 dB higher, and the clip limit code /
// 10 + 2 dB. Attack codes 0 to 6 step 0.1 ms up from 0.3 ms, and from code 7 the attack reads code
// - 6 whole milliseconds.
TEST(Limiter, ThresholdAttackReleaseClipTexts) {
  struct Case {
    int code;
    const char* threshold;
    const char* centred;
    const char* clip;
  };
  const std::vector<Case> cases = {
      {0, "-30.0dBu", "-25.0dBu", "2.0dB"},
      {20, "-28.0dBu", "-23.0dBu", "4.0dB"},
      {100, "-20.0dBu", "-15.0dBu", "12.0dB"},
      {500, "20.0dBu", "25.0dBu", "52.0dB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(LimiterThresholdText(c.code), c.threshold);
    EXPECT_EQ(CentredLimiterThresholdText(c.code), c.centred);
    EXPECT_EQ(ClipLimitText(c.code), c.clip);
  }
  const std::vector<std::pair<int, const char*>> attacks = {
      {0, "0.3ms"}, {6, "0.9ms"}, {7, "1ms"}, {56, "50ms"}, {106, "100ms"}};
  for (const auto& [code, text] : attacks) {
    EXPECT_EQ(AttackText(code), text) << code;
  }
  const std::vector<const char*> releases = {"2X", "4X", "6X", "8X", "16X", "32X"};
  for (int code = 0; code < 6; ++code) {
    EXPECT_EQ(ReleaseText(code), releases[static_cast<std::size_t>(code)]);
  }
  EXPECT_EQ(ReleaseText(kDefaultRelease), "16X");
  EXPECT_EQ(ReleaseText(6), "");
}

// The editor and list styles spell and capitalise some choices differently, so each style is
// checked separately.
TEST(Limiter, RatioModeAndControlTextsPerStyle) {
  EXPECT_EQ(RatioText(0, TextStyle::kEditor), "1:1");
  EXPECT_EQ(RatioText(6, TextStyle::kList), "1:64");
  EXPECT_EQ(RatioText(7, TextStyle::kEditor), "1:maxmum");
  EXPECT_EQ(RatioText(7, TextStyle::kList), "1:maximum");
  EXPECT_EQ(RatioText(8, TextStyle::kList), "");
  EXPECT_EQ(LimiterModeText(0, TextStyle::kEditor), "limit");
  EXPECT_EQ(LimiterModeText(1, TextStyle::kList), "Compressor");
  EXPECT_EQ(CompSwiText(0, TextStyle::kList), "Manual");
  EXPECT_EQ(CompSwiText(1, TextStyle::kEditor), "auto");
}

// AutoAttack maps frequency bands to attack codes. Each band is tested at both of its edges, for
// example 30 Hz gives 51 and 31 Hz gives 22.
TEST(Limiter, AutoAttackTableEdges) {
  const std::vector<std::pair<int, int>> cases = {
      {20, 51}, {30, 51}, {31, 22}, {62, 22},  {63, 14},  {124, 14}, {125, 8},
      {499, 8}, {500, 7}, {999, 7}, {1000, 2}, {1999, 2}, {2000, 0}, {20000, 0},
  };
  for (const auto& [hz, attack] : cases) {
    EXPECT_EQ(AutoAttack(hz), attack) << hz;
  }
}

// Generator frequencies are clamped to the range 20 to 20000.
TEST(DeviceSettings, BacklightGeneratorTexts) {
  EXPECT_EQ(BacklightText(0, BacklightStyle::kList), "Keep on");
  EXPECT_EQ(BacklightText(0, BacklightStyle::kDeviceDialog), "Keep On");
  EXPECT_EQ(BacklightText(1, BacklightStyle::kList), "25s");
  EXPECT_EQ(GeneratorModeText(1), "Pink Noise");
  EXPECT_EQ(GeneratorModeText(2), "Tones\xEF\xBC\x9A");
  EXPECT_EQ(ClampGeneratorFrequency(5), 20);
  EXPECT_EQ(ClampGeneratorFrequency(30000), 20000);
  EXPECT_EQ(GeneratorFrequencyText(kDefaultGeneratorFrequency), "1000");
}

// NaN gives 0, and values beyond the int range saturate toward the matching end instead of
// wrapping.
TEST(TruncToInt, TruncatesTowardZeroAndSaturates) {
  EXPECT_EQ(TruncToInt(2.9), 2);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
  EXPECT_GT(TruncToInt(1e300), 1'000'000'000 / 2);
  EXPECT_LT(TruncToInt(-std::numeric_limits<double>::infinity()), -1'000'000'000 / 2);
}

}  // namespace
}  // namespace korvex
