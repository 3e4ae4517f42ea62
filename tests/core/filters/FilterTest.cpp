/*
 * Tests CFilter, one band or crossover of a chain, covering its defaults and the changed flag.
 * Parameter setters and LoadBand set that flag; ClearChanged resets it, and display setters and
 * LoadCrossover leave it alone. Other tests cover the gain and bandwidth index conversions of each
 * scale mode, the parameter texts and labels, CopyFrom, and the 44-byte archive record. Load must
 * refuse a bad record without changing the filter. The response and its outline are worked out
 * when read, and after any change they must equal ComputeResponse of the current GetParams.
 */
#include "filters/Filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "filters/PlotMap.h"

namespace korvex {
namespace {

bool AllZero(const GridArray& response) {
  return std::all_of(response.begin(), response.end(), [](double db) { return db == 0.0; });
}

// Bandwidth 0.05 octaves is step 0 of the fine scale mode 3, which a new filter uses.
TEST(FilterState, NewFilterIsAFlatBandAtTwentyHertz) {
  const CFilter filter;
  EXPECT_EQ(filter.GetType(), filter_type::kParametric);
  EXPECT_EQ(filter.GetFrequency(), 20);
  EXPECT_EQ(filter.GetSavedFrequency(), 20);
  EXPECT_EQ(filter.GetGain(), 0.0);
  EXPECT_EQ(filter.GetFlat(), 1);
  EXPECT_EQ(filter.GetBandwidth(), 0.05);
  EXPECT_EQ(filter.GetHasGainMarker(), 1);
  EXPECT_EQ(filter.GetScaleMode(), 3);
  EXPECT_EQ(filter.GetChanged(), 0);
  EXPECT_TRUE(AllZero(filter.GetResponse()));
}

TEST(FilterState, ParameterSettersMarkAndDisplaySettersDoNot) {
  struct Case {
    const char* name;
    std::function<void(CFilter&)> apply;
    int changed;
  };
  // SetFlat(1) marks the filter even though a new filter is already flat, so setters mark without
  // comparing to the old value.
  const std::vector<Case> cases = {
      {"frequency", [](CFilter& f) { f.SetFrequency(100); }, 1},
      {"type", [](CFilter& f) { f.SetType(1); }, 1},
      {"gain index", [](CFilter& f) { f.SetGainIndex(310); }, 1},
      {"gain", [](CFilter& f) { f.SetGain(2.5); }, 1},
      {"flat", [](CFilter& f) { f.SetFlat(1); }, 1},
      {"bandwidth index", [](CFilter& f) { f.SetBandwidthIndex(3); }, 1},
      {"bandwidth", [](CFilter& f) { f.SetBandwidth(1.5); }, 1},
      {"characteristic", [](CFilter& f) { f.SetCharacteristic(2); }, 1},
      {"slope", [](CFilter& f) { f.SetSlope(3); }, 1},
      {"band number", [](CFilter& f) { f.SetBandNumber(4); }, 0},
      {"scale mode", [](CFilter& f) { f.SetScaleMode(0); }, 0},
      {"gain marker", [](CFilter& f) { f.SetHasGainMarker(0); }, 0},
      {"plot",
       [](CFilter& f) {
         f.SetPlotRect({0, 0, 600, 300});
       },
       0},
      {"crossover load", [](CFilter& f) { f.LoadCrossover(1, 500, 2); }, 0},
      {"band load", [](CFilter& f) { f.LoadBand(0, 500, 320, 10, 0); }, 1},
  };
  for (const auto& c : cases) {
    CFilter filter;
    c.apply(filter);
    EXPECT_EQ(filter.GetChanged(), c.changed) << c.name;
    filter.ClearChanged();
    EXPECT_EQ(filter.GetChanged(), 0) << c.name;
  }
}

TEST(FilterState, GainIndexAndFlatRules) {
  CFilter filter;
  // Index 300 is 0 dB, and a 0 dB gain makes the filter flat.
  filter.SetGainIndex(300);
  EXPECT_EQ(filter.GetGain(), 0.0);
  EXPECT_EQ(filter.GetFlat(), 1);
  filter.SetFlat(0);  // a 0 dB band stays flat
  EXPECT_EQ(filter.GetFlat(), 1);

  // Indices step 0.1 dB up from -30 dB: 450 is +15 dB and 0 is -30 dB.
  filter.SetGainIndex(450);
  EXPECT_DOUBLE_EQ(filter.GetGain(), 15.0);
  EXPECT_EQ(filter.GetFlat(), 0);
  EXPECT_EQ(filter.GetGainIndex(), 450);
  filter.SetGainIndex(0);
  EXPECT_DOUBLE_EQ(filter.GetGain(), -30.0);
  EXPECT_EQ(filter.GetGainIndex(), 0);

  // Flat hides the stored gain from the index, which reads 300 while GetGain keeps 5.0. Clearing
  // flat gives 300 + 5.0 * 10 = 350.
  filter.SetGain(5.0);
  filter.SetFlat(1);  // flat with a stored gain: shown and sent as 0 dB
  EXPECT_EQ(filter.GetGainIndex(), 300);
  EXPECT_EQ(filter.GetGain(), 5.0);
  filter.SetFlat(0);
  EXPECT_EQ(filter.GetGainIndex(), 350);
  // Each index 0 to 450 must read back exactly, so the dB conversion must not drift by rounding.
  for (int index = 0; index <= 450; ++index) {
    filter.SetGainIndex(index);
    ASSERT_EQ(filter.GetGainIndex(), index);
  }
}

TEST(FilterState, BandwidthIndexConvertsBothWaysInEachScale) {
  struct Case {
    int mode;
    int index;
    double octaves;
  };
  // Mode 3 steps 0.01 octave up from 0.05, so 24 gives 0.29, 95 gives 1.0 and 295 gives 3.0. Modes
  // 0 and 2 step 0.05 up from 0.05, so 19 gives 1.0, 43 gives 2.2 and 59 gives 3.0.
  const std::vector<Case> cases = {{3, 24, 0.29}, {3, 0, 0.05}, {3, 95, 1.0}, {3, 295, 3.0},
                                   {0, 43, 2.2},  {2, 43, 2.2}, {0, 19, 1.0}, {0, 59, 3.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " index " << c.index);
    CFilter filter;
    filter.SetScaleMode(c.mode);
    filter.SetBandwidthIndex(c.index);
    EXPECT_NEAR(filter.GetBandwidth(), c.octaves, 1e-12);
    EXPECT_EQ(filter.GetBandwidthIndex(), c.index);
  }
  for (int mode : {0, 3}) {
    CFilter filter;
    filter.SetScaleMode(mode);
    // Every index on both scales must read back unchanged: 296 fine steps and 60 coarse ones.
    for (int index = 0; index < (mode == 3 ? 296 : 60); ++index) {
      filter.SetBandwidthIndex(index);
      ASSERT_EQ(filter.GetBandwidthIndex(), index) << mode;
    }
  }
  CFilter unknown;
  // Mode 1 has no index scale, so SetBandwidthIndex leaves the bandwidth at 1.25.
  unknown.SetScaleMode(1);
  unknown.SetBandwidth(1.25);
  unknown.SetBandwidthIndex(10);
  EXPECT_EQ(unknown.GetBandwidth(), 1.25);
}

TEST(FilterState, LowPassTypeSavesTwentyKilohertz) {
  CFilter filter;
  // SetType saves 20000 Hz for a low-pass, while a high-pass keeps the 20 Hz a new filter starts
  // with.
  filter.SetType(filter_type::kHighPass);
  EXPECT_EQ(filter.GetSavedFrequency(), 20);
  filter.SetType(filter_type::kLowPass);
  EXPECT_EQ(filter.GetSavedFrequency(), 20000);
}

TEST(FilterText, ParameterListTexts) {
  CFilter filter;
  filter.SetFrequency(1000);
  filter.SetGain(-3.25);
  filter.SetFlat(0);
  filter.SetBandwidth(1.0);
  filter.SetCharacteristic(1);
  filter.SetSlope(1);
  EXPECT_EQ(filter.GetFrequencyText(), "1000Hz");
  // The gain text has one decimal, so -3.25 reads "-3.2dB". Q texts have three decimals: 1.414 for
  // 1 octave and 0.404 for 3 octaves.
  EXPECT_EQ(filter.GetGainText(), "-3.2dB");
  EXPECT_EQ(filter.GetBandwidthText(), "1.00Oct");
  EXPECT_EQ(filter.GetQText(), "1.414Q");
  EXPECT_EQ(filter.GetCharacteristicText(), "Bessel");
  EXPECT_EQ(filter.GetShelfSlopeText(), "12dB");
  // The same slope value reads 12 dB as a shelf and 18 dB as a crossover.
  EXPECT_EQ(filter.GetCrossoverSlopeText(), "18dB");
  EXPECT_EQ(filter.GetTypeText(), "PEQ");
  filter.SetBandwidth(3.0);
  EXPECT_EQ(filter.GetQText(), "0.404Q");
  filter.SetSlope(3);
  filter.SetType(4);
  filter.SetCharacteristic(5);
  // Values with no text give an empty string: shelf slope 3, type 4 and characteristic 5.
  EXPECT_EQ(filter.GetShelfSlopeText(), "");
  EXPECT_EQ(filter.GetCrossoverSlopeText(), "48dB");
  EXPECT_EQ(filter.GetTypeText(), "");
  EXPECT_EQ(filter.GetCharacteristicText(), "");
}

TEST(FilterText, LabelPerType) {
  struct Case {
    int type;
    int flat;
    const char* label;
  };
  // A parametric band shows frequency, bandwidth and gain, with 0.0 dB when flat. The shelf types
  // 1 and 2 show frequency and gain, and the crossover types 3 and 4 show only the frequency
  // followed by a space.
  const std::vector<Case> cases = {
      {0, 0, "1000Hz 1.00Oct 3.5dB"},
      {0, 1, "1000Hz 1.00Oct 0.0dB"},
      {1, 0, "1000Hz 3.5dB"},
      {2, 0, "1000Hz 3.5dB"},
      {3, 0, "1000Hz "},
      {4, 1, "1000Hz "},
  };
  for (const auto& c : cases) {
    CFilter filter;
    filter.SetFrequency(1000);
    filter.SetBandwidth(1.0);
    filter.SetGain(3.5);
    filter.SetFlat(c.flat);
    filter.SetType(c.type);
    EXPECT_EQ(filter.BuildLabel(), c.label);
    EXPECT_EQ(filter.GetLabelText(), c.label);
    // Type 9 has no label form, so BuildLabel returns the text it built before.
    filter.SetType(9);
    EXPECT_EQ(filter.BuildLabel(), c.label) << "unknown types keep the previous text";
  }
}

// A high shelf at 3000 Hz with gain index 380 (+8 dB), 0.7 octaves, characteristic 2 and slope 1,
// a 12 dB shelf.
CFilter Shelf() {
  CFilter filter;
  filter.SetType(filter_type::kHighShelf);
  filter.SetFrequency(3000);
  filter.SetGainIndex(380);
  filter.SetBandwidth(0.7);
  filter.SetCharacteristic(2);
  filter.SetSlope(1);
  return filter;
}

// CopyFrom takes the parameters and the response, and saves the source's frequency as the saved
// frequency. The target keeps its own band number, scale mode, gain marker and cleared changed
// flag.
TEST(FilterCopy, CopiesParametersAndSavesSourceFrequency) {
  const CFilter source = Shelf();
  CFilter target;
  target.SetBandNumber(5);
  target.SetScaleMode(0);
  target.SetHasGainMarker(0);
  target.ClearChanged();
  target.CopyFrom(source);
  EXPECT_EQ(target.GetType(), source.GetType());
  EXPECT_EQ(target.GetFrequency(), 3000);
  EXPECT_EQ(target.GetSavedFrequency(), 3000);
  EXPECT_EQ(target.GetGain(), source.GetGain());
  EXPECT_EQ(target.GetFlat(), 0);
  EXPECT_EQ(target.GetBandwidth(), 0.7);
  EXPECT_EQ(target.GetCharacteristic(), 2);
  EXPECT_EQ(target.GetSlope(), 1);
  EXPECT_EQ(target.GetResponse(), source.GetResponse());
  EXPECT_EQ(target.GetBandNumber(), 5);
  EXPECT_EQ(target.GetScaleMode(), 0);
  EXPECT_EQ(target.GetHasGainMarker(), 0);
  EXPECT_EQ(target.GetChanged(), 0);
}

TEST(FilterLoad, BandRecordCurveReflectsEveryValueIncludingSlope) {
  CFilter loaded;
  loaded.SetScaleMode(3);
  // LoadBand takes type, frequency, gain index, bandwidth index and slope. In mode 3, index 65
  // gives 0.05 + 0.65 = 0.70 octaves, so the curve must equal Shelf()'s.
  loaded.LoadBand(filter_type::kHighShelf, 3000, 380, 65, 1);
  EXPECT_EQ(loaded.GetChanged(), 1);
  EXPECT_NEAR(loaded.GetBandwidth(), 0.7, 1e-12);
  EXPECT_EQ(loaded.GetSlope(), 1);
  EXPECT_EQ(loaded.GetResponse(), Shelf().GetResponse());
}

TEST(FilterLoad, CrossoverRecordIsStoredWithoutMarking) {
  CFilter loaded;
  loaded.SetType(filter_type::kLowPass);
  loaded.ClearChanged();
  // LoadCrossover takes characteristic, frequency and slope. It leaves the filter unmarked, and
  // the low-pass at 800 Hz drops below -40 dB at the top of the grid.
  loaded.LoadCrossover(2, 800, 2);
  EXPECT_EQ(loaded.GetChanged(), 0);
  EXPECT_EQ(loaded.GetCharacteristic(), 2);
  EXPECT_EQ(loaded.GetFrequency(), 800);
  EXPECT_EQ(loaded.GetSlope(), 2);
  EXPECT_LT(loaded.GetResponse().back(), -40.0);
}

TEST(FilterArchive, FortyFourByteRecordRoundTrips) {
  CFilter source = Shelf();
  source.SetBandNumber(6);
  ArchiveWriter writer;
  source.Serialize(writer);
  const std::vector<std::uint8_t>& bytes = writer.Bytes();
  // The record holds three little-endian int32 values (type, frequency, saved frequency) and then
  // the gain as a double at bytes 12 to 19. The bandwidth double is at bytes 24 to 31, and byte 40
  // is the band number. 3000 is 0x0BB8, hence B8 0B. The saved frequency is still 20, because
  // SetFrequency does not change it.
  ASSERT_EQ(bytes.size(), 44u);
  // type, frequency, saved frequency: little-endian int32 at the front.
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12)),
            (std::vector<std::uint8_t>{2, 0, 0, 0, 0xB8, 0x0B, 0, 0, 20, 0, 0, 0}));
  EXPECT_EQ(bytes[40], 6);

  ArchiveReader reader(bytes);
  CFilter copy;
  ASSERT_TRUE(copy.Load(reader));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(copy.GetType(), 2);
  EXPECT_EQ(copy.GetFrequency(), 3000);
  EXPECT_EQ(copy.GetGain(), source.GetGain());
  EXPECT_EQ(copy.GetBandwidth(), 0.7);
  EXPECT_EQ(copy.GetSlope(), 1);
  EXPECT_EQ(copy.GetCharacteristic(), 2);
  EXPECT_EQ(copy.GetBandNumber(), 6);
  EXPECT_EQ(copy.GetResponse(), source.GetResponse());
  // A filter loaded from an archive is not marked changed.
  EXPECT_EQ(copy.GetChanged(), 0);
}

TEST(FilterArchive, TruncatedOrNonFiniteRecordIsRefusedAndChangesNothing) {
  ArchiveWriter writer;
  Shelf().Serialize(writer);
  std::vector<std::uint8_t> bytes = writer.Bytes();

  // Three bad records: one byte short, a NaN gain and an infinite bandwidth.
  std::vector<std::vector<std::uint8_t>> bad;
  bad.emplace_back(bytes.begin(), bytes.end() - 1);
  std::vector<std::uint8_t> nanGain = bytes;
  nanGain[18] = 0xF8;  // gain bytes 12..19: exponent all ones -> NaN
  nanGain[19] = 0x7F;
  bad.push_back(nanGain);
  std::vector<std::uint8_t> infBandwidth = bytes;
  for (int i = 24; i < 30; ++i) {
    infBandwidth[static_cast<std::size_t>(i)] = 0;  // bandwidth bytes 24..31: +infinity
  }
  infBandwidth[30] = 0xF0;
  infBandwidth[31] = 0x7F;
  bad.push_back(infBandwidth);
  for (const auto& record : bad) {
    CFilter filter;
    filter.SetFrequency(123);
    ArchiveReader reader(record);
    EXPECT_FALSE(filter.Load(reader));
    // A refused record leaves the frequency set before Load and the default parametric type.
    EXPECT_EQ(filter.GetFrequency(), 123);
    EXPECT_EQ(filter.GetType(), 0);
  }
}

// The curve and its outline are worked out when asked for. Whatever changes the filter after
// they were read must show in the next read, exactly as for a filter built with the new values,
// while a copy taken before the change keeps the curve it had.
TEST(FilterCurve, ChangeAfterReadingShowsInTheNextReadAndNotInEarlierCopies) {
  const PlotRect plot{0, 0, 600, 300};
  ArchiveWriter other;
  // The same low shelf at 120 Hz and gain index 200 (-10 dB) is the source for the copy case and,
  // through its record in other, for the archive case.
  CFilter low;
  low.SetType(filter_type::kLowShelf);
  low.SetFrequency(120);
  low.SetGainIndex(200);
  low.Serialize(other);
  struct Case {
    const char* name;
    std::function<void(CFilter&)> change;
    bool responseChanges;
  };
  const std::vector<Case> cases = {
      {"frequency", [](CFilter& f) { f.SetFrequency(500); }, true},
      {"gain index", [](CFilter& f) { f.SetGainIndex(200); }, true},
      {"flat", [](CFilter& f) { f.SetFlat(1); }, true},
      {"gain", [](CFilter& f) { f.SetGain(-6.5); }, true},
      {"slope", [](CFilter& f) { f.SetSlope(0); }, true},
      {"type", [](CFilter& f) { f.SetType(filter_type::kParametric); }, true},
      {"band record", [](CFilter& f) { f.LoadBand(filter_type::kLowShelf, 100, 250, 10, 0); },
       true},
      {"copy", [&low](CFilter& f) { f.CopyFrom(low); }, true},
      {"archive",
       [&other](CFilter& f) {
         ArchiveReader reader(other.Bytes());
         ASSERT_TRUE(f.Load(reader));
       },
       true},
      {"drag",
       [](CFilter& f) {
         f.BandDragStep({100, 250}, {0, 0});
       },
       true},
      {"plot size",
       [](CFilter& f) {
         f.SetPlotRect({0, 0, 300, 200});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFilter filter = Shelf();
    filter.SetPlotRect(plot);
    const GridArray before = filter.GetResponse();
    const auto outlineBefore = filter.GetAreaPolygon();
    // The copy is taken after the response and the outline were read, and the change that follows
    // must not alter it.
    const CFilter copy = filter;
    c.change(filter);

    GridArray expected{};
    // A fresh array filled from the current parameters; the filter's response must match it
    // exactly.
    ComputeResponse(filter.GetParams(), expected);
    EXPECT_EQ(filter.GetResponse(), expected);
    // A new plot size moves only the outline and changes no dB value.
    EXPECT_EQ(filter.GetResponse() != before, c.responseChanges);
    const auto& outline = filter.GetAreaPolygon();
    const int width = filter.GetPlotWidth();
    const int height = filter.GetPlotHeight();
    const GridArray& grid = FrequencyGrid();
    // Outline point i + 1 belongs to grid point i, placed with the kPlotLeft and kPlotTop margins;
    // point 0 is not checked here.
    for (std::size_t i = 0; i < grid.size(); ++i) {
      ASSERT_EQ(outline[i + 1],
                (PlotPoint{XOf(grid[i], width) + kPlotLeft, YOf(expected[i], height) + kPlotTop}))
          << i;
    }
    EXPECT_EQ(copy.GetResponse(), before);
    EXPECT_EQ(copy.GetAreaPolygon(), outlineBefore);
  }
}

}  // namespace
}  // namespace korvex
