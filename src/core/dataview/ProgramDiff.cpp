/*
 * Walks a program's channels into a flat list of parameter entries and compares two such lists
 * entry by entry. ParameterCollector appends the entries of one channel and stamps each with that
 * channel's label. ListInput and ListOutput call it in a fixed order, so two programs listed with
 * the same scope yield matching entries at matching positions. DiffParameterLists relies on that
 * order alone and never looks entries up by channel or name.
 */
#include "dataview/ProgramDiff.h"

#include <algorithm>
#include <array>
#include <utility>

#include "dataview/ParameterLabels.h"
#include "model/Audio_Data.h"
#include "model/EqImport.h"

namespace korvex {

namespace {

namespace label = parameter_label;

// Holds a reference to the caller's list, so it must not outlive that list.
class ParameterCollector {
 public:
  ParameterCollector(std::vector<ProgramParameter>& list, std::string channel)
      : list_(list), channel_(std::move(channel)) {}

  // Entries given no code, such as names, sources and cells that do not apply, keep 0, so only
  // their texts can make them differ.
  void Add(std::string parameter, std::string text, int code = 0) {
    list_.push_back({channel_, std::move(parameter), std::move(text), code});
  }

  // Type, gain and frequency; bandwidth and Q of a bell; the slope of a shelf.
  void AddBand(int band, const CFilter& filter) {
    // Any nonzero type counts as a shelf, as in the data view table.
    const bool shelf = filter.GetType() != 0;
    Add(label::Band(band, label::kBandType), filter.GetTypeText(), filter.GetType());
    Add(label::Band(band, label::kBandGain), filter.GetGainText(), filter.GetGainIndex());
    Add(label::Band(band, label::kBandFrequency), filter.GetFrequencyText(), filter.GetFrequency());
    // Both branches append the same six entries, with empty texts for what does not apply, so bell
    // and shelf bands fill the same positions in the list.
    if (shelf) {
      Add(label::Band(band, label::kBandWidth), {});
      Add(label::Band(band, label::kBandQ), {});
      Add(label::Band(band, label::kBandShelfSlope), filter.GetShelfSlopeText(), filter.GetSlope());
    } else {
      Add(label::Band(band, label::kBandWidth), filter.GetBandwidthText(),
          filter.GetBandwidthIndex());
      // Q carries the bandwidth index as its code, the same code as the bandwidth entry.
      Add(label::Band(band, label::kBandQ), filter.GetQText(), filter.GetBandwidthIndex());
      Add(label::Band(band, label::kBandShelfSlope), {});
    }
  }

  // `row` walks kCrossovers 0 to 5: the high-pass filter first, then the low-pass.
  void AddCrossovers(const CFilter& highPass, const CFilter& lowPass) {
    std::size_t row = 0;
    for (const CFilter* filter : {&highPass, &lowPass}) {
      Add(label::kCrossovers[row++], filter->GetCharacteristicText(), filter->GetCharacteristic());
      Add(label::kCrossovers[row++], filter->GetFrequencyText(), filter->GetFrequency());
      Add(label::kCrossovers[row++], filter->GetCrossoverSlopeText(), filter->GetSlope());
    }
  }

  // Used for both input and output records, which offer the same head accessors.
  template <typename Record>
  void AddHead(const Record& record) {
    Add(label::kName, record.NameText());
    Add(label::kGain, record.LevelText(), record.GetGain());
    Add(label::kPolarity, record.PolarityText(), record.GetPolarity());
    Add(label::kDelay, record.DelayText(), record.GetDelay());
    Add(label::kMute, record.OnText(), record.GetOn());
  }

  template <typename Record>
  void AddBands(const Record& record) {
    for (int band = 0; band < record.GetEQ().BandCount(); ++band) {
      AddBand(band, record.GetFilter(band));
    }
  }

 private:
  std::vector<ProgramParameter>& list_;
  std::string channel_;
};

// Input entries in order: head, noise gate, every band of the input's EQ, then the crossovers.
void ListInput(std::vector<ProgramParameter>& list, const CAudio_InData& in, int index) {
  ParameterCollector collect(list, ChannelLabel(false, index));
  collect.AddHead(in);
  // A disabled gate shows "Disable" whatever its threshold.
  collect.Add(label::kNoiseGate, in.GateText(),
              in.GetGateDisable() != 0 ? -1 : in.GetGateThreshold());
  collect.AddBands(in);
  collect.AddCrossovers(in.GetHighPass(), in.GetLowPass());
}

// Output entries in order: head, bands, four source entries, crossovers and seven limiter entries.
// Outputs have no noise gate entry, so an output walk and an input walk differ in length.
void ListOutput(std::vector<ProgramParameter>& list, const CAudio_OutData& out, int index) {
  ParameterCollector collect(list, ChannelLabel(true, index));
  collect.AddHead(out);
  collect.AddBands(out);
  for (std::size_t source = 0; source < label::kSources.size(); ++source) {
    collect.Add(label::kSources[source], out.SourceText(static_cast<int>(source)));  // On / Off
  }
  collect.AddCrossovers(out.GetHighPass(), out.GetLowPass());
  // The array's size is tied to kLimiter, so more entries than there are limiter labels would not
  // compile.
  const std::array<std::pair<std::string, int>, label::kLimiter.size()> limiter = {{
      {out.ModeText(), out.GetCompressor()},
      {out.ControlText(), out.GetAutoTime()},
      {out.ClipLimitText(), out.GetClipLimit()},
      {out.RatioText(), out.GetRatio()},
      {out.ThresholdText(), out.GetThreshold()},
      {out.AttackText(), out.GetAttack()},
      {out.ReleaseText(), out.GetRelease()},
  }};
  for (std::size_t row = 0; row < limiter.size(); ++row) {
    collect.Add(label::kLimiter[row], limiter[row].first, limiter[row].second);
  }
}

std::string WithCode(const ProgramParameter& parameter) {
  return parameter.text + " [" + std::to_string(parameter.code) + "]";
}

}  // namespace

// Takes its names from EqChannelName, so the comparison names channels the same way that function
// does.
std::string ChannelLabel(bool isOutput, int channel) {
  return EqChannelName({!isOutput, channel});
}

std::vector<ProgramParameter> ListProgramParameters(const CAudio_Data& data,
                                                    const ProgramScope& scope) {
  std::vector<ProgramParameter> list;
  // The program name keeps code 0, so only a change of its text shows.
  if (scope.withName) {
    list.push_back({kProgramChannel, label::kName, data.GetProgramName()});
  }
  // Scope counts are clamped to 0 up to the program's own channel counts, so a negative count
  // lists no channels of that kind.
  for (int i = 0; i < std::clamp(scope.inputs, 0, data.GetInputCount()); ++i) {
    ListInput(list, data.GetInput(i), i);
  }
  for (int i = 0; i < std::clamp(scope.outputs, 0, data.GetOutputCount()); ++i) {
    ListOutput(list, data.GetOutput(i), i);
  }
  return list;
}

std::vector<ParameterDifference> DiffPrograms(const CAudio_Data& a, const CAudio_Data& b,
                                              const ProgramScope& scope) {
  // Both lists use the same scope, so they follow the same walk as long as both programs have the
  // channels the scope asks for.
  return DiffParameterLists(ListProgramParameters(a, scope), ListProgramParameters(b, scope));
}

std::vector<ParameterDifference> DiffParameterLists(const std::vector<ProgramParameter>& a,
                                                    const std::vector<ProgramParameter>& b) {
  // Both lists come from the same walk over the same channels, so entries pair up by position.
  std::vector<ParameterDifference> differences;
  // Pairing stops at the shorter list; entries beyond it are not reported.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const ProgramParameter& pa = a[i];
    const ProgramParameter& pb = b[i];
    // A change of text reports the plain texts. Equal texts with different codes report both texts
    // with their codes: codes 52790 and 52791, both shown as 1007ms, give "1007ms [52790]" and
    // "1007ms [52791]".
    if (pa.text != pb.text) {
      differences.push_back({pa.channel, pa.parameter, pa.text, pb.text});
    } else if (pa.code != pb.code) {
      differences.push_back({pa.channel, pa.parameter, WithCode(pa), WithCode(pb)});
    }
  }
  return differences;
}

}  // namespace korvex
