/*
 * Turns a filter text from a measurement program into a plan for one channel's EQ bands, applies
 * an accepted plan, and writes a channel's bands back out as text or into a stored-program image.
 * Plan checks the filter count and the Preamp line first and returns early on any refusal. Only an
 * accepted plan gets its filters mapped onto bands, with the ideal and band curves summed so that
 * their largest difference becomes fitDb. Apply checks again before it changes anything, then sets
 * each band on the channel and on its linked channels, and sets the level last.
 */
#include "model/EqImport.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/DataDefine.h"
#include "filters/FilterResponse.h"
#include "model/Audio_Data.h"
#include "model/ChainLinks.h"
#include "model/ProgramImage.h"

namespace korvex {

namespace {

const CEQ& ChainOf(const CAudio_Data& data, EqChannel channel) {
  return channel.isInput ? data.GetInput(channel.index).GetEQ()
                         : data.GetOutput(channel.index).GetEQ();
}

// Teens take "th" whatever their last digit: 11 gives "11th" and 112 gives "112th", while 22 gives
// "22nd" and 103 gives "103rd".
std::string Ordinal(int n) {
  const int lastTwo = n % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    suffix = n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  }
  return std::to_string(n) + suffix;
}

// Notes of a line in line order; remarks about the whole text last.
void SortByLine(std::vector<EqTextNote>& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const EqTextNote& a, const EqTextNote& b) {
    return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
  });
}

// An empty band only calls SetFlat(1) and returns, so type, frequency and gain are not touched;
// otherwise the slope is skipped for parametric bands and the bandwidth is set only when the
// setting carries one.
void SetBand(CFilter& filter, const std::optional<EqBandSetting>& band) {
  if (!band) {
    filter.SetFlat(1);
    return;
  }
  filter.SetType(band->type);
  filter.SetFrequency(band->frequency);
  if (band->type != filter_type::kParametric) {
    filter.SetSlope(band->slope);
  }
  if (band->bandwidthIndex) {
    filter.SetBandwidthIndex(*band->bandwidthIndex);
  }
  filter.SetGainIndex(band->gainIndex);
}

// Copies as many bands as both the chain and the block have room for, narrowing each value to the
// image field's width; the level is stored even when no band fits.
template <typename Block>
void StoreBands(const CEQ& chain, int level, Block& block) {
  for (int b = 0; b < chain.BandCount() && b < static_cast<int>(block.bands.size()); ++b) {
    const CFilter& filter = chain.GetAt(b);
    BandEntry& entry = block.bands[static_cast<std::size_t>(b)];
    entry.frequency = static_cast<std::int16_t>(filter.GetFrequency());
    entry.gainIndex = static_cast<std::int16_t>(filter.GetGainIndex());
    entry.step = static_cast<std::int16_t>(filter.GetBandwidthIndex());
    entry.slope = static_cast<std::uint8_t>(filter.GetSlope());
    entry.type = static_cast<std::uint8_t>(filter.GetType());
  }
  block.level = static_cast<std::int16_t>(level);
}

}  // namespace

// "cha" gives input 0 and "CH8" gives output 7; "CH0", "CHE", "CH10" and "CH" give nothing.
std::optional<EqChannel> EqChannelNamed(std::string_view name) {
  if (name.size() != 3 || (name[0] != 'C' && name[0] != 'c') ||
      (name[1] != 'H' && name[1] != 'h')) {
    return std::nullopt;
  }
  const char c = name[2];
  if (c >= 'A' && c <= 'D') {
    return EqChannel{true, c - 'A'};
  }
  if (c >= 'a' && c <= 'd') {
    return EqChannel{true, c - 'a'};
  }
  if (c >= '1' && c <= '8') {
    return EqChannel{false, c - '1'};
  }
  return std::nullopt;
}

std::string EqChannelName(EqChannel channel) {
  return std::string("CH") +
         static_cast<char>(channel.isInput ? 'A' + channel.index : '1' + channel.index);
}

// Only fine-scale families have separate input and output maxima; every other family shares one
// maximum.
int EqImport::LevelCodeMax(int modelType, bool isInput) {
  if (!IsFineScale(modelType)) {
    return kGainMaxSmall;
  }
  return isInput ? kInputGainMax4x8 : kOutputGainMax4x8;
}

EqImportPlan EqImport::Plan(const CAudio_Data& data, EqChannel channel, std::string_view text) {
  EqImportPlan plan;
  plan.channel = channel;
  EqTextRead read = EqTextReader::Read(text);
  plan.refusals = std::move(read.refusals);
  plan.notes = std::move(read.skipped);
  plan.filterCount = static_cast<int>(read.filters.size());

  const std::string name = EqChannelName(channel);
  const int bandCount = ChainOf(data, channel).BandCount();
  // The refusal points at the first filter left without a band: with 10 bands and 12 filters it
  // cites the line of filters[10], "the 11th". That index exists because the count exceeds
  // bandCount.
  if (plan.filterCount > bandCount) {
    plan.refusals.push_back({read.filters[static_cast<std::size_t>(bandCount)].line,
                             name + " has " + std::to_string(bandCount) +
                                 " EQ bands, but the text has " + std::to_string(plan.filterCount) +
                                 " filters that are on; this is the " + Ordinal(bandCount + 1)});
  }
  if (read.preamp) {
    const int modelType = data.GetModelType();
    const int max = LevelCodeMax(modelType, channel.isInput);
    // The level code is in tenths of a dB above the family's offset: with an offset of G dB, a
    // preamp of P dB gives round((P + G) * 10), which must lie within 0 .. LevelCodeMax.
    const double code = std::round((*read.preamp + GainOffset(modelType)) * 10.0);
    if (code >= 0 && code <= max) {
      plan.levelCode = TruncToInt(code);
    } else {
      plan.refusals.push_back(
          {read.preampLine, FormatText("Preamp %+.1f dB is beyond ", *read.preamp) + name +
                                "'s level range, " + GainText(0, modelType) + " .. " +
                                GainText(max, modelType)});
    }
  }
  // The reader's refusals and the ones added here are merged into line order before acceptance is
  // decided.
  SortByLine(plan.refusals);
  // A refused plan returns with bands empty, so Apply would also reject it on the band count.
  if (!plan.Accepted()) {
    return plan;
  }

  const EqBandMapper mapper(data.GetModelType());
  GridArray ideal{};
  GridArray bands{};
  for (const EqTextFilter& filter : read.filters) {
    const EqBandSetting band = mapper.Nearest(filter, plan.notes);
    AddResponse(ideal, EqBandMapper::IdealResponse(filter));
    AddResponse(bands, mapper.BandResponse(band));
    plan.bands.emplace_back(band);
  }
  // Padding with empty entries bypasses the remaining bands; filterCount is at most bandCount
  // here, so the resize never drops a planned band.
  plan.bands.resize(static_cast<std::size_t>(bandCount));
  if (plan.filterCount < bandCount) {
    const std::string first = std::to_string(plan.filterCount + 1);
    plan.notes.push_back(
        {0, (plan.filterCount + 1 == bandCount
                 ? "band " + first + " is"
                 : "bands " + first + " .. " + std::to_string(bandCount) + " are") +
                " set to Bypass"});
  }
  SortByLine(plan.notes);
  plan.fitDb = EqBandMapper::LargestDifference(ideal, bands);
  return plan;
}

bool EqImport::Apply(CAudio_Data& data, const EqImportPlan& plan) {
  const EqChannel channel = plan.channel;
  CEQ& chain = channel.isInput ? data.GetInput(channel.index).GetEQ()
                               : data.GetOutput(channel.index).GetEQ();
  // A plan whose band count no longer matches the chain, or a default plan with no bands, is
  // rejected before any filter changes.
  if (!plan.Accepted() || static_cast<int>(plan.bands.size()) != chain.BandCount()) {
    return false;
  }
  for (int b = 0; b < chain.BandCount(); ++b) {
    const auto& band = plan.bands[static_cast<std::size_t>(b)];
    // The same setter is used for the channel's own filter and for band b of every linked channel,
    // so all of them receive identical settings.
    const auto set = [&band](CFilter& filter) { SetBand(filter, band); };
    set(chain.GetAt(b));
    ApplyToLinked(data, channel.isInput, channel.index, b, set);
  }
  // The level changes only when the text had a Preamp line; otherwise the channel keeps its level.
  if (plan.levelCode) {
    if (channel.isInput) {
      data.GetInput(channel.index).SetGain(*plan.levelCode);
    } else {
      data.GetOutput(channel.index).SetGain(*plan.levelCode);
    }
  }
  return true;
}

// at() throws std::out_of_range when the index is beyond the image's blocks.
void EqImport::StoreInImage(const CAudio_Data& data, EqChannel channel, ProgramImage& image) {
  const auto index = static_cast<std::size_t>(channel.index);
  if (channel.isInput) {
    StoreBands(data.GetInput(channel.index).GetEQ(), data.GetInput(channel.index).GetGain(),
               image.inputs.at(index));
  } else {
    StoreBands(data.GetOutput(channel.index).GetEQ(), data.GetOutput(channel.index).GetGain(),
               image.outputs.at(index));
  }
}

std::string EqImport::Export(const CAudio_Data& data, EqChannel channel, EqTextFormat format) {
  const std::string recordName = channel.isInput ? data.GetInput(channel.index).GetName()
                                                 : data.GetOutput(channel.index).GetName();
  const std::string title = "KorvexLink EQ of " + EqChannelName(channel) + " (" + recordName +
                            "), program " + data.GetProgramName();
  // The level the Preamp line of an import sets, so that exporting and importing keep it.
  const int levelCode = channel.isInput ? data.GetInput(channel.index).GetGain()
                                        : data.GetOutput(channel.index).GetGain();
  // This inverts Plan's conversion (code = tenths of a dB + offset * 10), so exporting and then
  // importing the text gives back the same level code.
  const int levelTenthsDb = levelCode - GainOffset(data.GetModelType()) * 10;
  return EqTextWriter::Write(format, ChainOf(data, channel), title, levelTenthsDb);
}

}  // namespace korvex
