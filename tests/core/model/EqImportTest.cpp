#include "model/EqImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/FilterResponse.h"
#include "model/Audio_Data.h"
#include "model/LinkGroups.h"
#include "model/ProgramImage.h"
#include "support/FilterTextSamples.h"

namespace korvex {
namespace {

constexpr EqChannel kInputA{true, 0};
constexpr EqChannel kOutput3{false, 2};

std::vector<std::uint8_t> Bytes(const CAudio_Data& data) {
  ArchiveWriter writer;
  data.Serialize(writer);
  return writer.Bytes();
}

const CEQ& Chain(const CAudio_Data& data, EqChannel channel) {
  return channel.isInput ? data.GetInput(channel.index).GetEQ()
                         : data.GetOutput(channel.index).GetEQ();
}

CEQ& Chain(CAudio_Data& data, EqChannel channel) {
  return channel.isInput ? data.GetInput(channel.index).GetEQ()
                         : data.GetOutput(channel.index).GetEQ();
}

// What the processor receives of a band: its type, frequency, gain index (300 when bypassed),
// bandwidth step and, for a shelf, its slope.
struct BandView {
  int type;
  int frequency;
  int gainIndex;
  int step;
  int slope;
  bool operator==(const BandView&) const = default;
};

std::vector<BandView> Bands(const CAudio_Data& data, EqChannel channel) {
  std::vector<BandView> bands;
  const CEQ& chain = Chain(data, channel);
  for (int b = 0; b < chain.BandCount(); ++b) {
    const CFilter& f = chain.GetAt(b);
    const bool shelf = f.GetType() != filter_type::kParametric;
    bands.push_back({f.GetType(), f.GetFrequency(), f.GetGainIndex(),
                     shelf ? 0 : f.GetBandwidthIndex(), shelf ? f.GetSlope() : 0});
  }
  return bands;
}

using test::kApoText;

TEST(EqImport, ChannelNames) {
  struct Case {
    const char* name;
    std::optional<EqChannel> channel;
  };
  const std::vector<Case> cases = {
      {"CHA", EqChannel{true, 0}},  {"chd", EqChannel{true, 3}}, {"CH1", EqChannel{false, 0}},
      {"CH8", EqChannel{false, 7}}, {"CHE", std::nullopt},       {"CH9", std::nullopt},
      {"CH0", std::nullopt},        {"CH10", std::nullopt},      {"", std::nullopt},
      {"XHA", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqChannelNamed(c.name), c.channel) << c.name;
    if (c.channel) {
      EXPECT_EQ(EqChannelNamed(EqChannelName(*c.channel)), c.channel);
    }
  }
}

TEST(EqImport, AppliesTheFiltersInOrderBypassesTheRestAndMarksEveryBand) {
  CAudio_Data data;
  data.ClearAllMarks();
  const EqImportPlan plan = EqImport::Plan(data, kInputA, kApoText);
  ASSERT_TRUE(plan.Accepted()) << NoteText(plan.refusals.front());
  EXPECT_EQ(plan.filterCount, 3);
  ASSERT_TRUE(plan.levelCode);
  EXPECT_EQ(*plan.levelCode, 340);  // -6 dB with the 4x8 family's offset of 40 dB
  ASSERT_EQ(plan.notes.size(), 2u);
  EXPECT_EQ(NoteText(plan.notes[0]), "line 4: filter 2 is off");
  EXPECT_EQ(NoteText(plan.notes[1]), "bands 4 .. 8 are set to Bypass");

  const std::vector<BandView> before = Bands(data, kInputA);
  ASSERT_TRUE(EqImport::Apply(data, plan));
  const std::vector<BandView> after = Bands(data, kInputA);
  EXPECT_EQ(after[0], (BandView{filter_type::kParametric, 63, 250, 31, 0}));
  EXPECT_EQ(after[1], (BandView{filter_type::kLowShelf, 80, 330, 0, 1}));
  EXPECT_EQ(after[2], (BandView{filter_type::kParametric, 1000, 325, 95, 0}));
  for (std::size_t b = 3; b < after.size(); ++b) {
    // Bypassed: sent as 0 dB, the rest of the band kept for the user to switch back on.
    EXPECT_EQ(after[b].gainIndex, kFlatGainIndex);
    EXPECT_EQ(after[b].frequency, before[b].frequency);
    EXPECT_EQ(Chain(data, kInputA).GetAt(static_cast<int>(b)).GetFlat(), 1);
  }
  EXPECT_EQ(data.GetInput(0).GetGain(), 340);
  for (int b = 0; b < Chain(data, kInputA).BandCount(); ++b) {
    EXPECT_EQ(Chain(data, kInputA).GetAt(b).GetChanged(), 1) << b;
  }
  EXPECT_EQ(data.GetInput(0).GetLevelsChanged(), 1);
  // Nothing else is touched.
  EXPECT_EQ(data.GetInput(1).GetLevelsChanged(), 0);
  EXPECT_EQ(Chain(data, kInputA).GetHighPass().GetChanged(), 0);
  EXPECT_EQ(data.GetInput(1).GetEQ().GetAt(0).GetChanged(), 0);
}

TEST(EqImport, LinkedChannelsFollowAsForAnyEdit) {
  LinkGroups groups;
  CAudio_Data data;
  data.SetLinkGroups(&groups);
  groups.SetOutputGroup(4, groups.OutputGroup(2));  // outputs 3 and 5 linked
  const EqImportPlan plan = EqImport::Plan(data, kOutput3, kApoText);
  ASSERT_TRUE(plan.Accepted());
  const std::vector<BandView> untouched = Bands(data, {false, 3});
  ASSERT_TRUE(EqImport::Apply(data, plan));
  EXPECT_EQ(Bands(data, {false, 4}), Bands(data, kOutput3));
  EXPECT_EQ(data.GetOutput(4).GetGain(), data.GetOutput(2).GetGain());
  EXPECT_EQ(Bands(data, {false, 3}), untouched);
}

TEST(EqImport, RefusedTextsChangeNothing) {
  struct Case {
    const char* name;
    int modelType;
    EqChannel channel;
    std::string text;
    int line;
    std::string says;
  };
  std::string nine;
  for (int i = 1; i <= 9; ++i) {
    nine += "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(100 * i) +
            " Hz Gain 1 dB Q 2\n";
  }
  const std::string seven = "Filter 0: OFF None\n" + nine.substr(0, nine.find("Filter 8"));
  const std::vector<Case> cases = {
      {"nine filters for eight input bands", model_type::k4x8, kInputA, nine, 9,
       "CHA has 8 EQ bands, but the text has 9 filters that are on; this is the 9th"},
      {"seven filters for six output bands", model_type::k2x4, kOutput3, seven, 8,
       "CH3 has 6 EQ bands, but the text has 7 filters that are on; this is the 7th"},
      {"preamp below an input's -40 dB", model_type::k4x8, kInputA,
       "Preamp: -50 dB\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 2\n", 1,
       "Preamp -50.0 dB is beyond CHA's level range, -40.0dB .. 6.0dB"},
      {"preamp above the small families' +20 dB", model_type::k2x4, kOutput3,
       "Preamp: 20.5 dB\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 2\n", 1,
       "Preamp +20.5 dB is beyond CH3's level range, -36.0dB .. 20.0dB"},
      {"a type the processor cannot do", model_type::k4x8, kInputA,
       "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 2\nFilter 2: ON LP Fc 100 Hz\n", 2, "low-pass"},
      {"an empty file", model_type::k4x8, kInputA, "", 0, "no filter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAudio_Data data;
    ASSERT_TRUE(data.SetModelType(c.modelType));
    data.ClearAllMarks();
    const auto bytes = Bytes(data);
    const EqImportPlan plan = EqImport::Plan(data, c.channel, c.text);
    ASSERT_FALSE(plan.Accepted());
    EXPECT_EQ(plan.refusals.front().line, c.line);
    EXPECT_NE(plan.refusals.front().text.find(c.says), std::string::npos)
        << plan.refusals.front().text;
    EXPECT_FALSE(EqImport::Apply(data, plan));
    EXPECT_EQ(Bytes(data), bytes);
    EXPECT_FALSE(data.AnyMarked());
  }
}

TEST(EqImport, PreampWithinTheLevelRangeOfEachFamily) {
  struct Case {
    int modelType;
    EqChannel channel;
    const char* preamp;
    int code;
  };
  const std::vector<Case> cases = {
      {model_type::k4x8, kInputA, "6", 460},   {model_type::k4x8, kInputA, "-40", 0},
      {model_type::k4x8, kOutput3, "15", 550}, {model_type::k2x4, kInputA, "20", 560},
      {model_type::k3x6, kOutput3, "-36", 0},  {model_type::k2x4, kOutput3, "-3.04", 330},
  };
  for (const Case& c : cases) {
    CAudio_Data data;
    ASSERT_TRUE(data.SetModelType(c.modelType));
    const EqImportPlan plan = EqImport::Plan(
        data, c.channel,
        std::string("Preamp: ") + c.preamp + " dB\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 2\n");
    ASSERT_TRUE(plan.Accepted()) << c.preamp;
    EXPECT_EQ(plan.levelCode, c.code) << c.preamp;
  }
}

// Two peaking filters of the same Fc and Q and opposite gain cancel exactly, so the ideal
// curve is 0 dB everywhere. The bands cannot: +20 dB is held as the band's +15 dB, -20 dB as
// -20 dB, and two bands of the same frequency and bandwidth with gains of opposite sign cancel
// too, so the bands' sum is the +15 dB band less a +20 dB band. The difference of two peaks of
// one shape is largest at their centre, 1000 Hz, a grid point: 15 - 20 = -5 dB.
TEST(EqImport, FitOfAKnownCase) {
  CAudio_Data data;
  const EqImportPlan plan = EqImport::Plan(data, kInputA,
                                           "Filter 1: ON PK Fc 1000 Hz Gain 20 dB Q 1\n"
                                           "Filter 2: ON PK Fc 1000 Hz Gain -20 dB Q 1\n");
  ASSERT_TRUE(plan.Accepted());
  ASSERT_EQ(plan.notes.size(), 2u);  // the clamped gain and the bypassed bands
  EXPECT_EQ(plan.notes[0].line, 1);
  EXPECT_NEAR(plan.fitDb, 5.0, 1e-6);

  // Filters the bands hold exactly apart from the drawing of the processor's bands: the fit of
  // a flat correction is 0.
  const EqImportPlan flat =
      EqImport::Plan(data, kInputA, "Filter 1: ON PK Fc 1000 Hz Gain 0 dB Q 1\n");
  ASSERT_TRUE(flat.Accepted());
  EXPECT_DOUBLE_EQ(flat.fitDb, 0.0);
}

// Export writes the processor's values; importing the text gives the same bands and level back,
// for every bandwidth step of both scales, shelves of both slopes, bypassed bands, levels from
// the bottom to the top of the input range and both formats.
TEST(EqImport, ExportThenImportGivesTheSameBandsAndLevel) {
  for (const int modelType : {model_type::k4x8, model_type::k2x4}) {
    for (const EqTextFormat format : {EqTextFormat::kRoomEqWizard, EqTextFormat::kEqualizerApo}) {
      CAudio_Data source;
      ASSERT_TRUE(source.SetModelType(modelType));
      const int steps = IsFineScale(modelType) ? kFineSteps : kCoarseSteps;
      CEQ& chain = Chain(source, kInputA);
      for (int first = 0; first < steps; first += chain.BandCount()) {
        for (int b = 0; b < chain.BandCount(); ++b) {
          CFilter& band = chain.GetAt(b);
          band.SetType(filter_type::kParametric);
          band.SetFrequency(20 + 2497 * b + first);
          band.SetBandwidthIndex(std::min(first + b, steps - 1));
          band.SetGainIndex((first * 7 + b * 61) % (kBandGainIndexMax + 1));
        }
        const int levelMax = EqImport::LevelCodeMax(modelType, true);
        source.GetInput(0).SetGain(first == 0 ? levelMax : (first * 37) % (levelMax + 1));
        if (first == 0) {
          chain.GetAt(1).SetType(filter_type::kLowShelf);
          chain.GetAt(2).SetType(filter_type::kHighShelf);
          chain.GetAt(2).SetSlope(1);
          chain.GetAt(3).SetFlat(1);
        }
        CAudio_Data target;
        ASSERT_TRUE(target.SetModelType(modelType));
        const std::string text = EqImport::Export(source, kInputA, format);
        const EqImportPlan plan = EqImport::Plan(target, kOutput3, text);
        // An output has 6 bands: import into an input of the same family.
        const EqImportPlan planIn = EqImport::Plan(target, {true, 2}, text);
        ASSERT_FALSE(plan.Accepted());
        ASSERT_TRUE(planIn.Accepted()) << NoteText(planIn.refusals.front()) << "\n" << text;
        EXPECT_TRUE(planIn.notes.empty()) << NoteText(planIn.notes.front());
        EXPECT_EQ(planIn.levelCode, source.GetInput(0).GetGain()) << text;
        ASSERT_TRUE(EqImport::Apply(target, planIn));
        EXPECT_EQ(Bands(target, {true, 2}), Bands(source, kInputA)) << text;
        EXPECT_EQ(target.GetInput(2).GetGain(), source.GetInput(0).GetGain()) << text;
      }
    }
  }
}

TEST(EqImport, ExportedTextsLookAsTheMeasurementProgramsWriteThem) {
  CAudio_Data data;
  data.SetProgramName("Club");
  CEQ& chain = Chain(data, kOutput3);
  chain.GetAt(0).SetFrequency(63);
  chain.GetAt(0).SetGainIndex(250);
  chain.GetAt(0).SetBandwidthIndex(95);
  chain.GetAt(1).SetType(filter_type::kLowShelf);
  chain.GetAt(1).SetFrequency(80);
  chain.GetAt(1).SetGainIndex(330);
  chain.GetAt(1).SetSlope(1);
  data.GetOutput(2).SetGain(340);  // -6 dB on the 4x8 family's scale (code / 10 - 40)
  // Room EQ Wizard keeps the Preamp line as a line of the notes; Equalizer APO applies it.
  const std::string rew = EqImport::Export(data, kOutput3, EqTextFormat::kRoomEqWizard);
  EXPECT_EQ(rew.substr(0, rew.find("Filter  3")),
            "Filter Settings file\n\nNotes: KorvexLink EQ of CH3 (Box_3), program Club\n"
            "Preamp: -6.0 dB\n\n"
            "Equaliser: Generic\n"
            "Filter  1: ON  PK       Fc    63 Hz  Gain  -5.0 dB  Q  1.414\n"
            "Filter  2: ON  LS 12dB  Fc    80 Hz  Gain   3.0 dB\n");
  const std::string apo = EqImport::Export(data, kOutput3, EqTextFormat::kEqualizerApo);
  EXPECT_EQ(apo.substr(0, apo.find("Filter 3")),
            "# KorvexLink EQ of CH3 (Box_3), program Club\n"
            "Preamp: -6.0 dB\n"
            "Filter 1: ON PK Fc 63 Hz Gain -5.0 dB Q 1.414\n"
            "Filter 2: ON LS 12dB Fc 80 Hz Gain 3.0 dB\n");
  // The level and six bands, nothing else.
  EXPECT_EQ(std::count(apo.begin(), apo.end(), '\n'), 8);
}

// The Preamp line is the channel's level in dB on its family's scale: code / 10 - 40 on the 4x8
// family (model type 3), code / 10 - 36 on the others; 0 dB is never written as "-0.0".
TEST(EqImport, ExportWritesTheLevelAsPreampOnTheFamilysScale) {
  struct Case {
    int modelType;
    EqChannel channel;
    int code;
    const char* line;
  };
  const std::vector<Case> cases = {
      {model_type::k4x8, kInputA, 400, "Preamp: 0.0 dB\n"},
      {model_type::k4x8, kInputA, 0, "Preamp: -40.0 dB\n"},
      {model_type::k4x8, kOutput3, 550, "Preamp: 15.0 dB\n"},
      {model_type::k2x4, kOutput3, 560, "Preamp: 20.0 dB\n"},
      {model_type::k2x4, kInputA, 359, "Preamp: -0.1 dB\n"},
      {model_type::k2x4, kInputA, 400, "Preamp: 4.0 dB\n"},
  };
  for (const Case& c : cases) {
    CAudio_Data data;
    ASSERT_TRUE(data.SetModelType(c.modelType));
    if (c.channel.isInput) {
      data.GetInput(c.channel.index).SetGain(c.code);
      ASSERT_EQ(data.GetInput(c.channel.index).GetGain(), c.code);
    } else {
      data.GetOutput(c.channel.index).SetGain(c.code);
      ASSERT_EQ(data.GetOutput(c.channel.index).GetGain(), c.code);
    }
    for (const EqTextFormat format : {EqTextFormat::kRoomEqWizard, EqTextFormat::kEqualizerApo}) {
      const std::string text = EqImport::Export(data, c.channel, format);
      EXPECT_NE(text.find(std::string("\n") + c.line), std::string::npos) << c.line << text;
      EXPECT_EQ(EqImport::Plan(data, c.channel, text).levelCode, c.code) << text;
    }
  }
}

TEST(EqImport, StoredProgramImageTakesTheImportedBandsAndLevel) {
  CAudio_Data data;
  ProgramImage image;
  data.LoadFromImage(image);
  const EqImportPlan plan = EqImport::Plan(data, kOutput3, kApoText);
  ASSERT_TRUE(EqImport::Apply(data, plan));
  EqImport::StoreInImage(data, kOutput3, image);
  EXPECT_EQ(image.outputs[2].level, 340);
  EXPECT_EQ(image.outputs[2].bands[0].frequency, 63);
  EXPECT_EQ(image.outputs[2].bands[1].type, filter_type::kLowShelf);
  EXPECT_EQ(image.outputs[1], ProgramImage{}.outputs[1]);

  CAudio_Data reloaded;
  reloaded.LoadFromImage(image);
  EXPECT_EQ(Bands(reloaded, kOutput3), Bands(data, kOutput3));
}

}  // namespace
}  // namespace korvex
