/*
 * Takes snapshots of a document's editable values (program name, every input and output record,
 * link groups and link list) and writes a snapshot back through the records' own setters. It can
 * also name the difference between two snapshots in a short text. RestoreInto first captures the
 * current values and pending change marks, assigns the links, then runs up to two passes that call
 * a setter only where a value differs. It finally takes back marks the restore raised on records
 * whose values did not move. DescribeChange reports link changes in preference to parameter
 * changes.
 */
#include "model/DocumentValues.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/EqImport.h"
#include "model/KorvexLinkDoc.h"

namespace korvex {
namespace {

// Restoring passes: one suffices unless linked records were out of step with each other, which
// the second pass settles.
constexpr int kRestorePasses = 2;

// The saved frequency is kept next to the parameters so a restore can put it back even when the
// parameters already match.
FilterValues ValuesOf(const CFilter& filter) {
  return {filter.GetParams(), filter.GetSavedFrequency()};
}

template <typename Record, std::size_t N>
void CaptureShared(const Record& record, ChannelValues<N>& values) {
  values.name = record.NameBytes();
  values.on = record.GetOn();
  values.polarity = record.GetPolarity();
  values.delay = record.GetDelay();
  values.gain = record.GetGain();
  // Captures the first N filters of the chain, N being the snapshot's filter count, which for both
  // kinds is the record's full filter count.
  for (std::size_t j = 0; j < N; ++j) {
    values.filters[j] = ValuesOf(record.GetFilter(static_cast<int>(j)));
  }
}

InputValues CaptureInput(const CAudio_InData& record) {
  InputValues values;
  CaptureShared(record, values);
  values.gateThreshold = record.GetGateThreshold();
  values.gateDisable = record.GetGateDisable();
  return values;
}

OutputValues CaptureOutput(const CAudio_OutData& record) {
  OutputValues values;
  CaptureShared(record, values);
  values.source = record.GetSource();
  values.threshold = record.GetThreshold();
  values.attack = record.GetAttack();
  values.release = record.GetRelease();
  values.clipLimit = record.GetClipLimit();
  values.ratio = record.GetRatio();
  values.compressor = record.GetCompressor();
  values.autoTime = record.GetAutoTime();
  return values;
}

// Calls `set(value)` when the record's current value differs from `value`.
template <typename Value, typename Set>
void SetIfDifferent(const Value& current, const Value& value, Set set) {
  // Skipping equal values keeps a restore from marking a record or copying to its linked records
  // for nothing.
  if (current != value) {
    set(value);
  }
}

template <typename Record, std::size_t N>
void RestoreShared(Record& record, const ChannelValues<N>& values) {
  // Setters are used rather than raw stores so linked records follow and change marks are raised,
  // as for a user edit.
  SetIfDifferent(record.NameBytes(), values.name,
                 [&](const ChannelNameBytes& name) { record.SetName(ChannelNameText(name)); });
  SetIfDifferent(record.GetOn(), values.on, [&](std::uint8_t on) { record.SetOn(on); });
  SetIfDifferent(record.GetPolarity(), values.polarity,
                 [&](std::uint8_t polarity) { record.SetPolarity(polarity); });
  SetIfDifferent(record.GetDelay(), values.delay, [&](int delay) { record.SetDelay(delay); });
  bool curveChanged = false;
  for (std::size_t j = 0; j < N; ++j) {
    CFilter& filter = record.GetFilter(static_cast<int>(j));
    const FilterValues& target = values.filters[j];
    // Parameters and saved frequency are set together. Only this case changes the curve.
    if (filter.GetParams() != target.params) {
      filter.SetParams(target.params, target.savedFrequency);
      curveChanged = true;
    } else if (filter.GetSavedFrequency() != target.savedFrequency) {
      // Differs only in the saved frequency, so the curve is left alone.
      filter.SetSavedFrequency(target.savedFrequency);  // nothing the processor has
    }
  }
  // Gain goes last: SetGain recomputes the curve, and by then the filters above are already in
  // place. Without a gain change the curve is recomputed only if a filter changed. Example: one
  // band changed and equal gain gives one RecomputeCurve call; neither changed gives none.
  if (record.GetGain() != values.gain) {
    record.SetGain(values.gain);  // recomputes the curve
  } else if (curveChanged) {
    record.RecomputeCurve();
  }
}

void RestoreInput(CAudio_InData& record, const InputValues& values) {
  RestoreShared(record, values);
  // The gate fields are restored after the shared values.
  SetIfDifferent(record.GetGateThreshold(), values.gateThreshold,
                 [&](std::uint8_t threshold) { record.SetGateThreshold(threshold); });
  SetIfDifferent(record.GetGateDisable(), values.gateDisable,
                 [&](std::uint8_t disable) { record.SetGateDisable(disable); });
}

void RestoreOutput(CAudio_OutData& record, const OutputValues& values) {
  RestoreShared(record, values);
  // The routing source and the limiter fields are restored after the shared values.
  SetIfDifferent(record.GetSource(), values.source,
                 [&](std::uint8_t source) { record.SetSource(source); });
  SetIfDifferent(record.GetThreshold(), values.threshold, [&](int v) { record.SetThreshold(v); });
  SetIfDifferent(record.GetAttack(), values.attack, [&](std::uint8_t v) { record.SetAttack(v); });
  SetIfDifferent(record.GetRelease(), values.release,
                 [&](std::uint8_t v) { record.SetRelease(v); });
  SetIfDifferent(record.GetClipLimit(), values.clipLimit, [&](int v) { record.SetClipLimit(v); });
  SetIfDifferent(record.GetRatio(), values.ratio, [&](int v) { record.SetRatio(v); });
  SetIfDifferent(record.GetCompressor(), values.compressor,
                 [&](int v) { record.SetCompressor(v); });
  SetIfDifferent(record.GetAutoTime(), values.autoTime, [&](int v) { record.SetAutoTime(v); });
}

// --- Marks that a restore must not leave behind ----------------------------------------------
//
// A setter also marks the linked records it copies to, whether or not their values change; a
// restore that sets both members of a linked pair would send the unchanged one again. After a
// restore, a mark that was not pending before it and whose values did not change is taken back.

template <std::size_t N>
struct RecordMarks {
  // Marks of one record read before a restore. Zero means no change was pending.
  int name = 0;
  int levels = 0;
  int block = 0;  // the noise gate of an input, the limiter of an output
  std::array<int, N> filters{};
};

template <typename Record>
RecordMarks<Record::kFilterCount> MarksOf(const Record& record) {
  RecordMarks<Record::kFilterCount> marks;
  marks.name = record.GetNameChanged();
  marks.levels = record.GetLevelsChanged();
  // Inputs carry a gate mark and outputs a limiter mark, and both go into the same slot so
  // SettleMarks treats them alike.
  if constexpr (std::is_same_v<Record, CAudio_InData>) {
    marks.block = record.GetGateChanged();
  } else {
    marks.block = record.GetLimiterChanged();
  }
  for (std::size_t j = 0; j < marks.filters.size(); ++j) {
    marks.filters[j] = record.GetFilter(static_cast<int>(j)).GetChanged();
  }
  return marks;
}

template <std::size_t N>
bool SameLevels(const ChannelValues<N>& a, const ChannelValues<N>& b) {
  return a.on == b.on && a.polarity == b.polarity && a.delay == b.delay && a.gain == b.gain;
}

// For an output the routing source counts as a level, matching the output levels payload, which
// carries the source in byte 6.
bool SameLevels(const OutputValues& a, const OutputValues& b) {
  return SameLevels<CAudio_OutData::kFilterCount>(a, b) && a.source == b.source;
}

bool SameBlock(const InputValues& a, const InputValues& b) {
  return a.gateThreshold == b.gateThreshold && a.gateDisable == b.gateDisable;
}

bool SameBlock(const OutputValues& a, const OutputValues& b) {
  return a.threshold == b.threshold && a.attack == b.attack && a.release == b.release &&
         a.clipLimit == b.clipLimit && a.ratio == b.ratio && a.compressor == b.compressor &&
         a.autoTime == b.autoTime;
}

std::string InputLabel(std::size_t index) {
  return EqChannelName({true, static_cast<int>(index)});
}

std::string OutputLabel(std::size_t index) {
  return EqChannelName({false, static_cast<int>(index)});
}

void ClearBlockMark(CAudio_InData& record) {
  record.SetGateChanged(0);
}

void ClearBlockMark(CAudio_OutData& record) {
  record.SetLimiterChanged(0);
}

// `start` and `now` are the record's values before and after the restore.
template <typename Record, typename Values>
void SettleMarks(Record& record, const RecordMarks<Record::kFilterCount>& before,
                 const Values& start, const Values& now) {
  // A mark is taken back only if it was clear before the restore and the values are the same
  // before and after. A mark that was already pending stays set.
  if (before.name == 0 && start.name == now.name) {
    record.SetNameChanged(0);
  }
  if (before.levels == 0 && SameLevels(start, now)) {
    record.SetLevelsChanged(0);
  }
  if (before.block == 0 && SameBlock(start, now)) {
    ClearBlockMark(record);
  }
  for (std::size_t j = 0; j < before.filters.size(); ++j) {
    // Filters compare by parameters only; a change of saved frequency alone never keeps a filter's
    // mark.
    if (before.filters[j] == 0 && start.filters[j].params == now.filters[j].params) {
      record.GetFilter(static_cast<int>(j)).ClearChanged();
    }
  }
}

// --- Describing a change ----------------------------------------------------------------------

constexpr std::string_view kBandPrefix = "EQ band ";

struct Change {
  std::string channel;
  std::string what;
};

std::string FilterName(std::size_t element, std::size_t count) {
  // The last two filters are the crossovers and the rest are bands numbered from 1. Example with
  // count 10: element 8 gives "high-pass", element 9 gives "low-pass" and element 0 gives "EQ band
  // 1".
  if (element + 2 == count) {
    return "high-pass";
  }
  if (element + 1 == count) {
    return "low-pass";
  }
  return std::string(kBandPrefix) + std::to_string(element + 1);
}

template <std::size_t N>
void SharedChanges(const ChannelValues<N>& a, const ChannelValues<N>& b, const std::string& label,
                   std::vector<Change>& changes) {
  // Adds one entry per differing item, all under the same channel label.
  auto note = [&](bool differs, std::string what) {
    if (differs) {
      changes.push_back({label, std::move(what)});
    }
  };
  note(a.name != b.name, "name");
  // A change of the on state is reported as "mute".
  note(a.on != b.on, "mute");
  note(a.polarity != b.polarity, "polarity");
  note(a.delay != b.delay, "delay");
  note(a.gain != b.gain, "level");
  for (std::size_t j = 0; j < N; ++j) {
    // Filters compare by their whole captured values, so a saved-frequency change alone is also
    // reported.
    note(a.filters[j] != b.filters[j], FilterName(j, N));
  }
}

std::vector<Change> ParameterChanges(const DocumentValues& a, const DocumentValues& b) {
  std::vector<Change> changes;
  if (a.programName != b.programName) {
    // The empty channel label keeps the program name out of the channel list that Describe builds.
    changes.push_back({"", "program name"});
  }
  // Both snapshots come from Capture and have arrays of the same length, so one index walks both.
  for (std::size_t i = 0; i < a.inputs.size(); ++i) {
    const InputValues& x = a.inputs[i];
    const InputValues& y = b.inputs[i];
    const std::string label = InputLabel(i);
    SharedChanges(x, y, label, changes);
    if (!SameBlock(x, y)) {
      changes.push_back({label, "noise gate"});
    }
  }
  for (std::size_t i = 0; i < a.outputs.size(); ++i) {
    const OutputValues& x = a.outputs[i];
    const OutputValues& y = b.outputs[i];
    const std::string label = OutputLabel(i);
    SharedChanges(x, y, label, changes);
    if (x.source != y.source) {
      changes.push_back({label, "routing"});
    }
    if (!SameBlock(x, y)) {
      changes.push_back({label, "limiter"});
    }
  }
  return changes;
}

std::vector<Change> LinkChanges(const DocumentValues& a, const DocumentValues& b) {
  std::vector<Change> changes;
  for (int i = 0; i < kInputChannels; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Group membership and the link list are compared separately, so one channel can yield both a
    // "link group" and a "link" entry.
    if (a.groups.InputGroup(i) != b.groups.InputGroup(i)) {
      changes.push_back({InputLabel(at), "link group"});
    }
    // The first argument of Linked is false for inputs and true for outputs.
    if (a.lists.Linked(false, i) != b.lists.Linked(false, i)) {
      changes.push_back({InputLabel(at), "link"});
    }
  }
  for (int i = 0; i < kOutputChannels; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (a.groups.OutputGroup(i) != b.groups.OutputGroup(i)) {
      changes.push_back({OutputLabel(at), "link group"});
    }
    if (a.lists.Linked(true, i) != b.lists.Linked(true, i)) {
      changes.push_back({OutputLabel(at), "link"});
    }
  }
  return changes;
}

// The channels of `changes` in order, each once.
std::vector<std::string> Channels(const std::vector<Change>& changes) {
  std::vector<std::string> channels;
  for (const Change& change : changes) {
    // Entries with an empty channel, such as the program name, are not listed.
    if (!change.channel.empty() &&
        std::find(channels.begin(), channels.end(), change.channel) == channels.end()) {
      channels.push_back(change.channel);
    }
  }
  return channels;
}

constexpr std::size_t kNamedChannels = 3;

std::string Join(const std::vector<std::string>& channels) {
  std::string text;
  for (const std::string& channel : channels) {
    // Example: {"A", "B", "C"} becomes "A, B, C".
    text += (text.empty() ? "" : ", ") + channel;
  }
  return text;
}

std::string Describe(const std::vector<Change>& changes) {
  const std::vector<std::string> channels = Channels(changes);
  // Callers pass only non-empty lists, since changes[0] is read here and below.
  const bool oneKind = std::all_of(changes.begin(), changes.end(),
                                   [&](const Change& c) { return c.what == changes[0].what; });
  // Several bands at once (an EQ import, a copy of bands) are named together.
  const bool bandsOnly = std::all_of(changes.begin(), changes.end(), [](const Change& c) {
    return c.what.starts_with(kBandPrefix);
  });
  // Example: a level and a delay give "settings"; bands 2 and 5 give "EQ bands"; two level changes
  // give "level".
  const std::string what = oneKind ? changes[0].what : bandsOnly ? "EQ bands" : "settings";
  // Happens when every change lacks a channel, as for a program name change alone.
  if (channels.empty()) {
    return what;
  }
  if (channels.size() <= kNamedChannels) {
    // Example: "A, B level". Four channels would instead give "level of 4 channels".
    return Join(channels) + " " + what;
  }
  return what + " of " + std::to_string(channels.size()) + " channels";
}

}  // namespace

DocumentValues DocumentValues::Capture(const CKorvexLinkDoc& document) {
  DocumentValues values;
  const CAudio_Data& data = document.Data();
  values.programName = data.GetProgramName();
  for (std::size_t i = 0; i < values.inputs.size(); ++i) {
    values.inputs[i] = CaptureInput(data.GetInput(static_cast<int>(i)));
  }
  for (std::size_t i = 0; i < values.outputs.size(); ++i) {
    values.outputs[i] = CaptureOutput(data.GetOutput(static_cast<int>(i)));
  }
  // The link groups and the link list are copied into the snapshot, so later edits to the document
  // do not change it.
  values.groups = document.Links();
  values.lists = document.LinkList();
  return values;
}

void DocumentValues::RestoreInto(CKorvexLinkDoc& document) const {
  CAudio_Data& data = document.Data();
  // The starting values and marks are read before anything is written, because SettleMarks
  // compares against them.
  const DocumentValues start = Capture(document);
  std::array<RecordMarks<CAudio_InData::kFilterCount>, kInputChannels> inputMarks;
  std::array<RecordMarks<CAudio_OutData::kFilterCount>, kOutputChannels> outputMarks;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    inputMarks[i] = MarksOf(data.GetInput(static_cast<int>(i)));
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    outputMarks[i] = MarksOf(data.GetOutput(static_cast<int>(i)));
  }
  // The links are assigned before the records so that the setters copy among the restored groups.
  document.Links() = groups;
  document.LinkList() = lists;
  if (data.GetProgramName() != programName) {
    data.SetProgramName(programName);
  }
  // A pass runs only while the document still differs from the snapshot. A second pass handles
  // linked records where a setter's copy overwrote a partner restored earlier in the same pass.
  // After two passes the loop stops even if differences remain.
  for (int pass = 0; pass < kRestorePasses && Capture(document) != *this; ++pass) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      RestoreInput(data.GetInput(static_cast<int>(i)), inputs[i]);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      RestoreOutput(data.GetOutput(static_cast<int>(i)), outputs[i]);
    }
  }
  // The values after the restore, compared with `start` to decide which new marks come from
  // unchanged records.
  const DocumentValues now = Capture(document);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SettleMarks(data.GetInput(static_cast<int>(i)), inputMarks[i], start.inputs[i], now.inputs[i]);
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    SettleMarks(data.GetOutput(static_cast<int>(i)), outputMarks[i], start.outputs[i],
                now.outputs[i]);
  }
}

std::string DescribeChange(const DocumentValues& before, const DocumentValues& after) {
  // A link-group choice also copies the channel's new partner's settings: it is named by the
  // link, not by what was copied.
  const std::vector<Change> links = LinkChanges(before, after);
  if (!links.empty()) {
    return Describe(links);
  }
  const std::vector<Change> parameters = ParameterChanges(before, after);
  // An empty string means the two snapshots match in everything compared.
  return parameters.empty() ? std::string() : Describe(parameters);
}

}  // namespace korvex
