/*
 * Tests EqTextReader::Read, which works through filter-settings text line by line and returns an
 * EqTextRead. The result holds the accepted filters with their line numbers, an optional preamp,
 * the skipped lines (filters that are off or empty) and the refusals, each with a line and a
 * reason. Cases() pairs sample texts with their expected outcomes, which the first test compares
 * field by field. The other tests check filter numbers, note texts, the size limit and the cap on
 * listed refusals.
 */
#include "filters/EqTextReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace korvex {
namespace {

// The expected fields of one accepted filter; q, octaves and slopeDb stay empty unless the text
// gave them.
struct Expected {
  int line;
  EqTextKind kind;
  double frequency;
  double gain;
  std::optional<double> q;
  std::optional<double> octaves;
  std::optional<double> slopeDb;
};

// A refusal is matched by a part of its text, so the wording around that part may change.
struct Refusal {
  int line;
  std::string says;  // part of the reason
};

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<Expected> filters;
  std::optional<double> preamp;
  std::vector<int> skippedLines;
  std::vector<Refusal> refusals;
};

constexpr auto kPk = EqTextKind::kPeaking;
constexpr auto kLs = EqTextKind::kLowShelf;
constexpr auto kHs = EqTextKind::kHighShelf;

const std::string kRoomEqWizard =
    "Filter Settings file\n"
    "\n"
    "Room EQ V5.20.13\n"
    "Dated: 13-Dec-2026 10:12:45\n"
    "\n"
    "Notes:measured at the mix position\n"
    "second line of the notes, free text\n"
    "Equaliser: Generic\n"
    "13-Dec-2026 10:12:45\n"
    "Average 1\n"
    "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -5.0 dB  Q  4.00\n"
    "Filter  2: ON  PK       Fc   125 Hz  Gain  -3.5 dB  Q  2.10\n"
    "Filter  3: ON  LS       Fc   80.0 Hz  Gain   3.0 dB\n"
    "Filter  4: ON  HSC 12dB Fc   8000 Hz  Gain  -2.0 dB\n"
    "Filter  5: OFF PK       Fc   500 Hz  Gain   1.0 dB  Q  1.00\n"
    "Filter  6: ON  None\n"
    "Filter  7: ON  LSC      Fc   40 Hz  Gain   2.5 dB  Q  0.71\n"
    "Filter  8: OFF None\n";

const std::string kEqualizerApo =
    "# Room correction, left speaker\r\n"
    "Preamp: -6 dB\r\n"
    "Filter 1: ON PK Fc 1000 Hz Gain -3.0 dB Q 1.41\r\n"
    "Filter 2: ON PK Fc 250 Hz Gain 2 dB BW Oct 0.5\r\n"
    "Filter: ON LSC 6 dB Fc 100 Hz Gain 4,5 dB\r\n"
    "filter 4: on hs fc 10 khz gain +1.5 db q 0.7\r\n"
    "   \r\n"
    "Filter 5:ON PK Fc 6.3e1Hz Gain -1dB Q 2\r\n";

std::vector<ReadCase> Cases() {
  return {
      {"room eq wizard with header, shelves, off and empty filters",
       kRoomEqWizard,
       {{11, kPk, 63.0, -5.0, 4.0, {}, {}},
        {12, kPk, 125.0, -3.5, 2.1, {}, {}},
        {13, kLs, 80.0, 3.0, {}, {}, {}},
        {14, kHs, 8000.0, -2.0, {}, {}, 12.0},
        {17, kLs, 40.0, 2.5, 0.71, {}, {}}},
       {},
       {15, 16, 18},
       {}},
      {"equalizer apo with comment, preamp, Q and bandwidth forms, case and decimal forms",
       kEqualizerApo,
       {{3, kPk, 1000.0, -3.0, 1.41, {}, {}},
        {4, kPk, 250.0, 2.0, {}, 0.5, {}},
        {5, kLs, 100.0, 4.5, {}, {}, 6.0},
        {6, kHs, 10000.0, 1.5, 0.7, {}, {}},
        {8, kPk, 63.0, -1.0, 2.0, {}, {}}},
       -6.0,
       {},
       {}},
      {"empty text", "", {}, {}, {}, {{0, "no filter that is switched on"}}},
      {"only comments and blank lines",
       "# nothing here\n\n# yet\n",
       {},
       {},
       {},
       {{0, "no filter that is switched on"}}},
      {"unknown type",
       "Filter 1: ON XY Fc 100 Hz Gain 1 dB Q 1\n",
       {},
       {},
       {},
       {{1, "unknown filter type 'XY'"}}},
      {"types the processor lacks",
       "Filter 1: ON HP Fc 80 Hz\nFilter 2: ON NO Fc 50 Hz\nFilter 3: ON PK Fc 100 Hz Gain 1 dB "
       "Q 1\n",
       {{3, kPk, 100.0, 1.0, 1.0, {}, {}}},
       {},
       {},
       {{1, "cannot do a high-pass (HP); set it with the channel's crossover"},
        {2, "cannot do a notch (NO)"}}},
      {"garbage between filters",
       "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\nhello world\n\x01\xFF\xFEzz\n",
       {{1, kPk, 100.0, 1.0, 1.0, {}, {}}},
       {},
       {},
       {{2, "not a filter line, a known header or a comment: 'hello world'"},
        {3, "not a filter line, a known header or a comment: '???zz'"}}},
      {"missing and malformed values",
       "Filter 1: ON PK Fc 100 Hz Gain 1 dB\n"
       "Filter 2: ON PK Fc abc Hz Gain 1 dB Q 1\n"
       "Filter 3: ON PK Fc 100 Hz Gain 1 dB Q 1 Q 2\n"
       "Filter 4: ON PK Fc 100 Hz Gain 1 dB Q 1 BW Oct 1\n"
       "Filter 5: PK Fc 100 Hz Gain 1 dB Q 1\n"
       "Filter 6: ON PK Fc 100MHz Gain 1 dB Q 1\n"
       "Filter 7: ON PK Fc 100 Hz Gain nan dB Q 1\n"
       "Filter 8: ON LS 12dB Fc 100 Hz Gain 1 dB Q 0.7\n"
       "Filter 9: ON PK Fc 100 Hz Gain 80 dB Q 1\n"
       "Filter 10: ON PK Gain 1 dB Q 1\n",
       {},
       {},
       {},
       {{1, "Q (or BW Oct) is missing"},
        {2, "Fc needs a number, not 'abc'"},
        {3, "Q is given twice"},
        {4, "both a Q and a bandwidth"},
        {5, "expected ON or OFF after \"Filter 5:\", not 'PK'"},
        {6, "Fc has the unknown unit 'MHz'"},
        {7, "Gain needs a number, not 'nan'"},
        {8, "both a slope and a Q"},
        {9, "Gain must be -60 dB to +60 dB"},
        {10, "Fc (the frequency) is missing"}}},
      {"equalizer apo commands that change what the filters apply to",
       "Channel: L\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\nGraphicEQ: 25 0; 40 1\n",
       {{2, kPk, 100.0, 1.0, 1.0, {}, {}}},
       {},
       {},
       {{1, "\"Channel:\" picks other channels"},
        {3, "'GraphicEQ:' lines are not imported; only Filter and Preamp lines are"}}},
      {"preamp forms and a second preamp",
       "Preamp: -3.5dB\nPreamp: -2 dB\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n",
       {{3, kPk, 100.0, 1.0, 1.0, {}, {}}},
       -3.5,
       {},
       {{2, "a second Preamp line (the first is line 1)"}}},
      {"free header lines only in a measurement program's header, before the filters",
       "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n13-Dec-2026 10:12:45\n",
       {{1, kPk, 100.0, 1.0, 1.0, {}, {}}},
       {},
       {},
       {{2, "not a filter line"}}},
      {"nothing of the header after the first filter",
       "Filter Settings file\nAverage 1\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\nAverage 2\n",
       {{3, kPk, 100.0, 1.0, 1.0, {}, {}}},
       {},
       {},
       {{4, "not a filter line, a known header or a comment: 'Average 2'"}}},
  };
}

TEST(EqTextReader, ReadsTheTextsOfBothMeasurementPrograms) {
  for (const ReadCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const EqTextRead read = EqTextReader::Read(c.text);
    // The size is asserted first so that the loop never indexes past the end of the result.
    // EXPECT_EQ on the optionals checks both whether a value is there and the value itself.
    ASSERT_EQ(read.filters.size(), c.filters.size());
    for (std::size_t i = 0; i < c.filters.size(); ++i) {
      const EqTextFilter& got = read.filters[i];
      const Expected& want = c.filters[i];
      SCOPED_TRACE("filter " + std::to_string(i));
      EXPECT_EQ(got.line, want.line);
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_DOUBLE_EQ(got.frequency, want.frequency);
      EXPECT_DOUBLE_EQ(got.gain, want.gain);
      EXPECT_EQ(got.q, want.q);
      EXPECT_EQ(got.octaves, want.octaves);
      EXPECT_EQ(got.slopeDb, want.slopeDb);
    }
    EXPECT_EQ(read.preamp, c.preamp);
    std::vector<int> skipped;
    // Only the line numbers of skipped notes are compared here; their texts are checked in the
    // next test.
    for (const EqTextNote& note : read.skipped) {
      skipped.push_back(note.line);
    }
    EXPECT_EQ(skipped, c.skippedLines);
    ASSERT_EQ(read.refusals.size(), c.refusals.size());
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
      EXPECT_EQ(read.refusals[i].line, c.refusals[i].line) << read.refusals[i].text;
      // The refusal passes if its text contains the expected part anywhere.
      EXPECT_NE(read.refusals[i].text.find(c.refusals[i].says), std::string::npos)
          << read.refusals[i].text;
    }
  }
}

TEST(EqTextReader, FilterNumbersAndSkippedReasonsNameTheLine) {
  const EqTextRead read = EqTextReader::Read(kRoomEqWizard);
  ASSERT_EQ(read.filters.size(), 5u);
  // number is the number written after "Filter", not the position in the list. Filters 5 and 6 are
  // skipped, so the fifth accepted filter is filter 7.
  EXPECT_EQ(read.filters[0].number, 1);
  EXPECT_EQ(read.filters[4].number, 7);
  ASSERT_EQ(read.skipped.size(), 3u);
  // NoteText puts "line N: " in front of the reason.
  EXPECT_EQ(NoteText(read.skipped[0]), "line 15: filter 5 is off");
  EXPECT_EQ(NoteText(read.skipped[1]), "line 16: filter 6 is empty (None)");
}

TEST(EqTextReader, RefusesOversizedTextsAndCapsTheListOfRefusedLines) {
  const EqTextRead huge = EqTextReader::Read(std::string(EqTextReader::kMaxTextSize + 1, '#'));
  ASSERT_EQ(huge.refusals.size(), 1u);
  EXPECT_EQ(huge.refusals[0].line, 0);
  EXPECT_NE(huge.refusals[0].text.find("larger than 1 MiB"), std::string::npos);

  std::string garbage;
  for (int i = 0; i < 60; ++i) {
    garbage += "junk\n";
  }
  const EqTextRead read = EqTextReader::Read(garbage);
  // 60 junk lines: the first 50 are listed, then how many more.
  ASSERT_EQ(read.refusals.size(), EqTextReader::kMaxRefusals + 1);
  EXPECT_EQ(read.refusals[49].line, 50);
  EXPECT_EQ(NoteText(read.refusals.back()), "10 more lines refused");
}

}  // namespace
}  // namespace korvex
