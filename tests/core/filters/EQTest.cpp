/*
 * Tests CEQ, a chain of parametric bands followed by two crossover slots (high-pass, then
 * low-pass), in its input and output sizes. The tests cover the layout Create builds, where
 * SetPlotRect puts the summed curve, how SumBands and SumAll add the filter responses, CopyFrom,
 * and the archive round trip. They also check that a corrupt archive is refused and leaves the
 * chain as it was. Every test starts from Chain, which calls Create and then SetPlotRect, because
 * the curve positions checked below depend on the plot size.
 */
#include "filters/EQ.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "filters/PlotMap.h"

namespace korvex {
namespace {

// A 600 by 300 plot at the origin; the curve checks below read these two sizes back.
const PlotRect kPlot{0, 0, 600, 300};

// Builds a chain the way every test starts: Create sizes it with the input or output count, then
// SetPlotRect passes the plot to the chain. The chain is returned by value.
CEQ Chain(bool isInput) {
  CEQ eq;
  eq.Create(isInput, isInput ? CEQ::kInputCount : CEQ::kOutputCount);
  eq.SetPlotRect(kPlot);
  return eq;
}

TEST(Chain, LayoutOfInputAndOutputChains) {
  struct Case {
    bool isInput;
    std::vector<int> bands;
    int crossoverNumber;
  };
  const std::vector<Case> cases = {
      {true, {43, 92, 200, 430, 928, 2000, 4308, 17219}, 9},
      {false, {53, 143, 386, 1035, 2778, 7445}, 7},
  };
  for (const auto& c : cases) {
    const CEQ eq = Chain(c.isInput);
    // The two crossover slots follow the bands, so the input chain has 8 + 2 = 10 filters and the
    // output chain 6 + 2 = 8.
    const int count = static_cast<int>(c.bands.size()) + 2;
    ASSERT_EQ(eq.GetSize(), count);
    for (int i = 0; i < count - 2; ++i) {
      const CFilter& band = eq.GetAt(i);
      EXPECT_EQ(band.GetType(), filter_type::kParametric);
      EXPECT_EQ(band.GetFrequency(), c.bands[static_cast<std::size_t>(i)]);
      EXPECT_EQ(band.GetBandNumber(), i);
      EXPECT_EQ(band.GetHasGainMarker(), 1);
      EXPECT_EQ(band.GetFlat(), 1);
      EXPECT_EQ(band.GetChanged(), 0);
    }
    const CFilter& hp = eq.GetHighPass();
    const CFilter& lp = eq.GetLowPass();
    // The crossover accessors must return the very filters held in the last two slots, not copies.
    EXPECT_EQ(&hp, &eq.GetAt(count - 2));
    EXPECT_EQ(&lp, &eq.GetAt(count - 1));
    EXPECT_EQ(hp.GetFrequency(), 20);
    EXPECT_EQ(lp.GetFrequency(), 20000);
    for (const CFilter* x : {&hp, &lp}) {
      EXPECT_EQ(x->GetHasGainMarker(), 0);
      // The crossovers carry the number after the last band: 9 after the 8 input bands and 7 after
      // the 6 output bands.
      EXPECT_EQ(x->GetBandNumber(), c.crossoverNumber);
      EXPECT_EQ(x->GetChanged(), 0);
      // A new crossover at 20 Hz or 20 kHz adds a flat 0 dB response at every grid point.
      for (double db : x->GetResponse()) {
        ASSERT_EQ(db, 0.0);
      }
    }
  }
  CEQ tooShort;
  // A size of 1 leaves no room for the two crossover slots, so Create throws.
  EXPECT_THROW(tooShort.Create(true, 1), std::invalid_argument);
}

TEST(Chain, MisplacedCrossoverIsAProgrammingError) {
  CEQ eq = Chain(false);
  // In the 8-filter output chain, slot 6 is the high-pass and slot 7 the low-pass. Retyping either
  // makes its accessor throw logic_error instead of returning a filter of the wrong type.
  eq.GetAt(6).SetType(filter_type::kParametric);
  EXPECT_THROW((void)eq.GetHighPass(), std::logic_error);
  eq.GetAt(7).SetType(filter_type::kHighPass);
  EXPECT_THROW((void)eq.GetLowPass(), std::logic_error);
}

TEST(Chain, SetPlotRectPlacesCurveOnGridColumnsAndMiddleLine) {
  const CEQ eq = Chain(true);
  EXPECT_EQ(eq.GetPlotWidth(), 600);
  EXPECT_EQ(eq.GetPlotHeight(), 300);
  const GridArray& grid = FrequencyGrid();
  for (std::size_t i = 0; i < grid.size(); ++i) {
    // Point i sits at the grid column XOf(freq, 600) plus a left margin of 35, and at y 150, half
    // the 300-pixel height, because the new chain sums to 0 dB. The float curve keeps the
    // unrounded x.
    ASSERT_EQ(eq.GetCurve()[i], (PlotPoint{XOf(grid[i], 600) + 35, 150}));
    ASSERT_NEAR(eq.GetCurveF()[i].x, XOfF(grid[i], 600) + 35, 1e-3);
  }
  // The last grid point maps to 600 + 35 = 635.
  EXPECT_EQ(eq.GetCurve().back().x, 635);
  // SetPlotRect also passes the width to each filter; band 3 is one sample of that.
  EXPECT_EQ(eq.GetAt(3).GetPlotWidth(), 600);
}

// A band of +6 dB at 1 kHz and an active high-pass and low-pass.
CEQ ActiveChain(bool isInput) {
  CEQ eq = Chain(isInput);
  // Gain indices step 0.1 dB up from index 0, with 300 as 0 dB, so 360 gives +6 dB and band 2's
  // 250 gives -5 dB.
  eq.GetAt(1).SetFrequency(1000);
  eq.GetAt(1).SetGainIndex(360);
  eq.GetAt(1).SetBandwidthIndex(95);
  eq.GetAt(2).SetGainIndex(250);
  eq.GetHighPass().SetFrequency(200);
  eq.GetLowPass().SetFrequency(5000);
  return eq;
}

TEST(Chain, InputSumIgnoresCrossoversOutputSumIncludesThem) {
  for (bool isInput : {true, false}) {
    CEQ eq = ActiveChain(isInput);
    if (isInput) {
      eq.SumBands();
    } else {
      eq.SumAll();
    }
    // An input chain sums only its bands (size - 2), while an output chain also adds both
    // crossover responses.
    const int summed = isInput ? eq.GetSize() - 2 : eq.GetSize();
    for (std::size_t i = 0; i < kGridPoints; ++i) {
      double expected = 0;
      for (int e = 0; e < summed; ++e) {
        expected += eq.GetAt(e).GetResponse()[i];
      }
      ASSERT_NEAR(eq.GetSum()[i], expected, 1e-9);
      // The curve's y is the summed dB mapped onto the 300-pixel height, plus a top margin of 10.
      ASSERT_EQ(eq.GetCurve()[i].y, YOf(expected, 300) + 10);
      ASSERT_NEAR(eq.GetCurveF()[i].y, YOfF(expected, 300) + 10, 1e-3);
    }
    // The high-pass at 200 Hz pulls the bottom down only when crossovers are summed.
    EXPECT_EQ(eq.GetSum().front() < -20.0, !isInput);
  }
}

TEST(Chain, CopyFromCopiesEveryFilter) {
  const CEQ source = ActiveChain(false);
  CEQ target = Chain(false);
  // CopyFrom copies filter by filter. Each target filter's saved frequency becomes the source's
  // current frequency, as CFilter::CopyFrom does.
  target.CopyFrom(source);
  for (int i = 0; i < target.GetSize(); ++i) {
    EXPECT_EQ(target.GetAt(i).GetResponse(), source.GetAt(i).GetResponse()) << i;
    EXPECT_EQ(target.GetAt(i).GetSavedFrequency(), source.GetAt(i).GetFrequency()) << i;
  }
}

TEST(ChainArchive, InputAndOutputChainSizesAndRoundTrip) {
  for (bool isInput : {true, false}) {
    const CEQ source = ActiveChain(isInput);
    ArchiveWriter writer;
    source.Serialize(writer);
    // Each filter writes a 44-byte record, so 10 filters give 440 bytes and 8 give 352, with
    // nothing else in the archive.
    ASSERT_EQ(writer.Bytes().size(), isInput ? 440u : 352u);
    ArchiveReader reader(writer.Bytes());
    CEQ copy = Chain(isInput);
    // Load reads into a chain that already has the same size, and it must use up every byte.
    ASSERT_TRUE(copy.Load(reader));
    EXPECT_TRUE(reader.AtEnd());
    for (int i = 0; i < copy.GetSize(); ++i) {
      const CFilter& a = copy.GetAt(i);
      const CFilter& b = source.GetAt(i);
      EXPECT_EQ(a.GetParams().type, b.GetParams().type);
      EXPECT_EQ(a.GetFrequency(), b.GetFrequency());
      EXPECT_EQ(a.GetGain(), b.GetGain());
      EXPECT_EQ(a.GetFlat(), b.GetFlat());
      EXPECT_EQ(a.GetBandwidth(), b.GetBandwidth());
      EXPECT_EQ(a.GetResponse(), b.GetResponse());
    }
  }
}

TEST(ChainArchive, CorruptChainIsRefusedAndLeftUnchanged) {
  ArchiveWriter writer;
  ActiveChain(false).Serialize(writer);
  const std::vector<std::uint8_t> good = writer.Bytes();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"truncated", {good.begin(), good.end() - 4}});
  cases.push_back({"band type 3", good});
  // Records are 44 bytes long and begin with the filter type, so byte 44 * i is the low byte of
  // filter i's type. The case names show that 3 is the high-pass code and 0 the band code.
  cases.back().bytes[44 * 2] = 3;
  cases.push_back({"high-pass slot holds a band", good});
  cases.back().bytes[44 * 6] = 0;
  cases.push_back({"low-pass slot holds a high-pass", good});
  cases.back().bytes[44 * 7] = 3;
  for (const auto& c : cases) {
    CEQ eq = Chain(false);
    ArchiveReader reader(c.bytes);
    EXPECT_FALSE(eq.Load(reader)) << c.name;
    // Band 1 still reads 143 Hz and the high-pass 20 Hz, as Chain set them, not the 1000 Hz and
    // 200 Hz stored in the archive. No part of a refused archive may be applied.
    EXPECT_EQ(eq.GetAt(1).GetFrequency(), 143) << c.name;
    EXPECT_EQ(eq.GetHighPass().GetFrequency(), 20) << c.name;
  }
}

}  // namespace
}  // namespace korvex
