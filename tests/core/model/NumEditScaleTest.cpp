/*
 * Tests NumEditScale, which turns an integer code into the text a numeric field shows and turns
 * typed text back into a code. Text gives an empty optional when a code has no text. Commit parses
 * the text, clamps values beyond the limits to minimum or maximum, and keeps the previous code
 * when the text is no number. Read keeps the previous code for out-of-range values as well, and
 * some modes never read at all. Scale builds a configured scale, EveryMode lists the setups the
 * round-trip test walks code by code, and the table tests pin exact codes and texts.
 */
#include "base/NumEditScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DataDefine.h"

namespace korvex {
namespace {

// Sets the public fields one by one. Step, offset and temperature matter only to the modes that
// use them, so the defaults of 0, 0 and 25 serve the others.
NumEditScale Scale(int mode, int minimum, int maximum, double step = 0.0, double offset = 0.0,
                   int temperature = 25) {
  NumEditScale scale;
  scale.mode = mode;
  scale.minimum = minimum;
  scale.maximum = maximum;
  scale.step = step;
  scale.offset = offset;
  scale.temperature = temperature;
  return scale;
}

// The fields as the editors configure them.
std::vector<NumEditScale> EveryMode() {
  // Some modes appear twice with a different offset or temperature. Their text, and so the code a
  // text maps back to, depends on those fields.
  return {
      Scale(num_mode::kFineDelayTime, 0, kFineDelayMax),
      Scale(num_mode::kFineDelayMetres, 0, kFineDelayMax, 0, 0, 20),
      Scale(num_mode::kFineDelayFeet, 0, kFineDelayMax, 0, 0, 0),
      Scale(num_mode::kCentred, 0, 500, 0.1),
      Scale(num_mode::kInteger, 20, 20000),
      Scale(num_mode::kAttack, 0, kAttackMax),
      Scale(num_mode::kFineBandwidth, 0, kFineSteps - 1),
      Scale(num_mode::kIntegerNoRead, 0, 130),
      Scale(num_mode::kOffset, 0, 560, 0.1, 36),
      Scale(num_mode::kOffset, 0, 450, 0.1, 30),
      Scale(num_mode::kFineQ, 0, kFineSteps - 1),
      Scale(num_mode::kCoarseDelayTime, 0, kCoarseDelayMax),
      Scale(num_mode::kCoarseDelayMetres, 0, kCoarseDelayMax, 0, 0, 20),
      Scale(num_mode::kCoarseDelayMetres, 0, kCoarseDelayMax, 0, 0, 25),
      Scale(num_mode::kCoarseDelayFeet, 0, kCoarseDelayMax, 0, 0, 25),
      Scale(num_mode::kCoarseDelayFeet, 0, kCoarseDelayMax, 0, 0, 50),
      Scale(num_mode::kCoarseQ, 0, kCoarseSteps - 1),
      Scale(num_mode::kCoarseBandwidth, 0, kCoarseSteps - 1),
  };
}

// Retyping what a field shows must give back what it showed: the code itself wherever each code
// has a text of its own, and always the same text.
TEST(NumEditScale, EveryCodeOfEveryModeSurvivesTextToCodeToText) {
  for (const NumEditScale& scale : EveryMode()) {
    SCOPED_TRACE(testing::Message() << "mode " << scale.mode << " at " << scale.temperature);
    int codeMismatches = 0;
    for (int code = scale.minimum; code <= scale.maximum; ++code) {
      // value() throws if Text has no text for the code, so every code from minimum to maximum of
      // these modes must have one.
      const std::string shown = scale.Text(code).value();
      // The previous code is -1, which lies outside every range here, so a text that failed to
      // parse shows up as a mismatch below.
      const int committed = scale.Commit(shown, -1);
      // An ASSERT inside the loop ends the whole test at the first code whose text does not
      // survive, which keeps the output to one failure.
      ASSERT_EQ(scale.Text(committed).value(), shown) << "code " << code;
      // kIntegerNoRead never reads, so Read hands back its second argument, -1. Every other mode
      // must read what Commit committed.
      EXPECT_EQ(scale.Read(shown, -1), scale.mode == num_mode::kIntegerNoRead ? -1 : committed);
      // Several codes can share one text, and such codes cannot all come back exactly. Only codes
      // whose text differs from both neighbours must return to themselves. Comparing an optional
      // with a string is false when the neighbour has no text.
      const bool ownText = (code == scale.minimum || scale.Text(code - 1) != shown) &&
                           (code == scale.maximum || scale.Text(code + 1) != shown);
      if (ownText && committed != code) {
        ++codeMismatches;
      }
    }
    // Mismatches are counted per mode rather than reported per code, so a broken mode gives one
    // failure.
    EXPECT_EQ(codeMismatches, 0);
  }
}

// One typed entry: the scale, the code held before typing, the text typed, and the code and text
// expected after Commit.
struct TypedCase {
  NumEditScale scale;
  // This code is kept when the typed text is not a number or the mode does no conversion.
  int before;
  const char* typed;
  int committed;
  const char* shown;  // text of the committed code
};

TEST(NumEditScale, TypedValuesOnCommit) {
  // In the level rows the shown value is code × 0.1 − 36, so code 560 gives 20.0. "25" clamps to
  // 560 and "-40" clamps to 0. "-35.96" lies 0.4 steps above code 0 and rounds there, while
  // "-35.94" lies 0.6 steps up and rounds to 1.
  const std::vector<TypedCase> cases = {
      // Level field of a small screen: -36 dB .. +20 dB.
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "25", 560, "20.0"},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "-40", 0, "-36.0"},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "-35.96", 0, "-36.0"},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "-35.94", 1, "-35.9"},
      // Coarse delay: whole milliseconds above the knee, nearest code below it.
      {Scale(num_mode::kCoarseDelayTime, 0, 1465), 7, "10.5", 476, "10.0"},
      {Scale(num_mode::kCoarseDelayTime, 0, 1465), 7, "10.6", 477, "11.0"},
      {Scale(num_mode::kCoarseDelayTime, 0, 1465), 7, "0.5", 24, "0.504"},
      {Scale(num_mode::kCoarseDelayTime, 0, 1465), 7, "1200", 1465, "999.0"},
      {Scale(num_mode::kCoarseDelayTime, 0, 1465), 7, "-3", 0, "0.000"},
      // Fine delay: the largest value is 1000 ms.
      {Scale(num_mode::kFineDelayTime, 0, 52800), 7, "1000.5", 52800, "1000.0000"},
      {Scale(num_mode::kFineDelayTime, 0, 52800), 7, "0.0104", 1, "0.0104"},
      {Scale(num_mode::kFineDelayTime, 0, 52800), 7, "100.02", 9601, "100.0208"},
      // Coarse distance at 20 °C: 10 ms is 3.43 m, shown with one decimal.
      {Scale(num_mode::kCoarseDelayMetres, 0, 1465, 0, 0, 20), 7, "3.43", 476, "3.4"},
      {Scale(num_mode::kCoarseDelayMetres, 0, 1465, 0, 0, 20), 7, "3.4", 476, "3.4"},
      {Scale(num_mode::kCoarseDelayMetres, 0, 1465, 0, 0, 20), 7, "3.40", 472, "3.400"},
      // Attack: tenths up to 0.9 ms, whole ms from 1 ms; nothing in between.
      {Scale(num_mode::kAttack, 0, 106), 50, "0.6", 3, "0.6"},
      {Scale(num_mode::kAttack, 0, 106), 50, "0.95", 50, "44"},
      {Scale(num_mode::kAttack, 0, 106), 50, "0.1", 0, "0.3"},
      {Scale(num_mode::kAttack, 0, 106), 50, "1", 7, "1"},
      {Scale(num_mode::kAttack, 0, 106), 50, "250", 106, "100"},
      // Bandwidth and Q.
      {Scale(num_mode::kFineBandwidth, 0, 295), 0, "1", 95, "1.00"},
      {Scale(num_mode::kFineBandwidth, 0, 295), 0, "9", 295, "3.00"},
      {Scale(num_mode::kCoarseBandwidth, 0, 59), 0, "1.02", 19, "1.00"},
      {Scale(num_mode::kFineQ, 0, 295), 0, "1.0", 134, "0.999"},
      {Scale(num_mode::kFineQ, 0, 295), 0, "0.3", 295, "0.404"},
      {Scale(num_mode::kCoarseQ, 0, 59), 0, "30", 0, "28.852"},
      {Scale(num_mode::kCoarseQ, 0, 59), 30, "1.414", 19, "1.414"},
      // Centred: the middle code shows 0.
      {Scale(num_mode::kCentred, 0, 500, 0.1), 0, "0", 250, "0.0"},
      {Scale(num_mode::kCentred, 0, 500, 0.1), 0, "-99", 0, "-25.0"},
      // Integer: clamped to the range, "OFF" stays, decimals taken to the nearest.
      {Scale(num_mode::kInteger, 20, 20000), 400, "20001", 20000, "20000"},
      {Scale(num_mode::kInteger, 20, 20000), 400, "5", 20, "20"},
      {Scale(num_mode::kInteger, 20, 20000), 400, "OFF", 400, "400"},
      {Scale(num_mode::kInteger, 20, 20000), 400, "999.6", 1000, "1000"},
      {Scale(num_mode::kInteger, 0, 130), 4, "500", 130, "130"},
      // Text that is no number keeps the code.
      {Scale(num_mode::kInteger, 20, 20000), 400, "", 400, "400"},
      {Scale(num_mode::kInteger, 20, 20000), 400, "-", 400, "400"},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "1.2.3", 100, "-26.0"},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "4-2", 100, "-26.0"},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), 100, "1e3", 100, "-26.0"},
      // No conversion at all.
      {Scale(num_mode::kTemperature, 0, 50), 25, "30", 25, "25C(77F)"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.scale.mode << " typed " << c.typed);
    // Commit clamps a number beyond the limits instead of rejecting it, unlike Read in the next
    // test.
    const int committed = c.scale.Commit(c.typed, c.before);
    EXPECT_EQ(committed, c.committed);
    // value_or turns a missing text into "?" so the mismatch is reported instead of throwing.
    EXPECT_EQ(c.scale.Text(committed).value_or("?"), c.shown);
  }
}

// For the same inputs Read returns its second argument, 100, in three cases: the number maps
// outside minimum..maximum, it can be no code (attack "0.95" falls between 0.9 and 1), or the mode
// does not read. In range it converts: "-20" on the level scale gives (−20 + 36) / 0.1 = 160.
TEST(NumEditScale, ReadingPathKeepsTheCodeForValuesOutsideTheLimits) {
  struct Case {
    NumEditScale scale;
    const char* typed;
    int read;
  };
  const std::vector<Case> cases = {
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), "25", 100},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), "-40", 100},
      {Scale(num_mode::kOffset, 0, 560, 0.1, 36), "-20", 160},
      {Scale(num_mode::kFineDelayTime, 0, 52800), "1000.5", 100},
      {Scale(num_mode::kFineDelayTime, 0, 52800), "1000", 52800},
      {Scale(num_mode::kFineQ, 0, 295), "0.3", 100},
      {Scale(num_mode::kInteger, 20, 20000), "20001", 100},
      {Scale(num_mode::kInteger, 20, 20000), "50", 50},
      {Scale(num_mode::kIntegerNoRead, 0, 130), "50", 100},
      {Scale(num_mode::kNone, 0, 130), "50", 100},
      {Scale(num_mode::kTemperature, 0, 50), "30", 100},
      {Scale(num_mode::kAttack, 0, 106), "0.95", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.scale.mode << " typed " << c.typed);
    EXPECT_EQ(c.scale.Read(c.typed, 100), c.read);
  }
}

// A temperature code is whole degrees Celsius with Fahrenheit appended, so 25 gives 25 × 9 / 5 +
// 32 = 77. A code above the maximum, and any code of kNone, has no text.
TEST(NumEditScale, TextsOfTheSpecialModes) {
  const NumEditScale temperature = Scale(num_mode::kTemperature, 0, 50);
  EXPECT_EQ(temperature.Text(0), "0C(32F)");
  EXPECT_EQ(temperature.Text(25), "25C(77F)");
  EXPECT_EQ(temperature.Text(50), "50C(122F)");
  EXPECT_FALSE(temperature.Text(51).has_value());
  EXPECT_FALSE(Scale(num_mode::kNone, 0, 10).Text(3).has_value());
  // Distances follow the temperature: 10 ms at 25 °C is 3.46 m.
  EXPECT_EQ(Scale(num_mode::kCoarseDelayMetres, 0, 1465, 0, 0, 25).Text(476), "3.5");
  EXPECT_EQ(Scale(num_mode::kFineDelayFeet, 0, 52800, 0, 0, 25).Text(9600), "113.4880");
  // Attack codes step from tenths to whole milliseconds between codes 6 and 7.
  EXPECT_EQ(Scale(num_mode::kAttack, 0, 106).Text(6), "0.9");
  EXPECT_EQ(Scale(num_mode::kAttack, 0, 106).Text(7), "1");
}

// Accepts an optional leading minus and digits with at most one point, needing a digit on at least
// one side of it. A plus sign, whitespace, an exponent, hex digits or letters give no value.
TEST(NumEditScale, ParseTypedNumberAcceptsOnlyPlainDecimals) {
  EXPECT_EQ(ParseTypedNumber("12.5"), 12.5);
  EXPECT_EQ(ParseTypedNumber("-0.25"), -0.25);
  EXPECT_EQ(ParseTypedNumber(".5"), 0.5);
  EXPECT_EQ(ParseTypedNumber("7."), 7.0);
  for (const char* garbage : {"", "-", ".", "--1", "1-", "1..2", "+1", " 1", "1e2", "0x10", "a"}) {
    EXPECT_FALSE(ParseTypedNumber(garbage).has_value()) << garbage;
  }
}

}  // namespace
}  // namespace korvex
