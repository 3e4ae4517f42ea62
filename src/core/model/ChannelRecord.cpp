/*
 * Implements the shared channel record for both record kinds. Methods cast `*this` to `Record` to
 * reach its own fields, its copy step and its archive field list. A polarity, delay or level edit
 * stores the value, sets the levels mark and copies polarity, delay and gain to the other members
 * of the link group through ForEachLinked, which does nothing until AttachLinks has supplied
 * groups. Curve work sums the filter chain and then calls ChannelCurve::Update. Serialize and Load
 * walk the same order: name, Record's fields, index, chain. The explicit instantiations at the end
 * are the only ones built.
 */
#include "model/ChannelRecord.h"

#include <type_traits>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/PlotMap.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"

namespace korvex {

namespace {

// Inputs and outputs differ here only: which link groups tie them, and whether the curve shows
// the crossover filters (an input's curve leaves them out).
template <typename Record>
constexpr bool kInputRecord = std::is_same_v<Record, CAudio_InData>;

}  // namespace

template <typename Record>
ChannelRecord<Record>::ChannelRecord(std::uint8_t nameParam, std::uint8_t levelsParam)
    : nameParam_(nameParam), levelsParam_(levelsParam) {
  eq_.Create(kInputRecord<Record>, Record::kFilterCount);
}

template <typename Record>
void ChannelRecord<Record>::AttachLinks(const LinkGroups* groups, std::span<Record* const> peers) {
  groups_ = groups;
  peers_ = peers;
}

template <typename Record>
std::vector<int> ChannelRecord<Record>::LinkedChannels() const {
  // Dereferences `groups_` without a check. It is reached only through ForEachLinked, which tests
  // for null first.
  return kInputRecord<Record> ? groups_->LinkedInputs(index_) : groups_->LinkedOutputs(index_);
}

template <typename Record>
void ChannelRecord<Record>::CopyLevelsToLinked() {
  // Linked records get the fields directly rather than through their setters, so the copy does not
  // come back here again and their curves are not recomputed. On is not part of the copy. Each
  // linked record is marked even if its values already matched.
  ForEachLinked([this](Record& other) {
    other.polarity_ = polarity_;
    other.delay_ = delay_;
    other.gain_ = gain_;
    other.levelsChanged_ = 1;
  });
}

template <typename Record>
void ChannelRecord<Record>::SetName(std::string_view text) {
  StoreChannelName(name_, text);
  nameChanged_ = 1;
}

template <typename Record>
std::string ChannelRecord<Record>::GetName() const {
  return ChannelNameText(name_);
}

template <typename Record>
void ChannelRecord<Record>::SetOn(std::uint8_t on) {
  on_ = on;
  levelsChanged_ = 1;
}

template <typename Record>
void ChannelRecord<Record>::SetPolarity(std::uint8_t polarity) {
  polarity_ = polarity;
  levelsChanged_ = 1;
  // Linked records are marked as well. This is why DocumentValues takes back, after a restore,
  // marks on records whose values did not change.
  CopyLevelsToLinked();
}

template <typename Record>
void ChannelRecord<Record>::SetDelay(int delay) {
  delay_ = delay;
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

template <typename Record>
void ChannelRecord<Record>::SetGain(int gain) {
  gain_ = gain;
  // Of the three level edits only gain moves the curve, so only this setter recomputes it. The
  // linked records receive the gain without a recompute.
  RecomputeCurve();
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

namespace {

// A display flag of `flags` by channel number; out-of-range numbers are ignored or read as 0.
template <std::size_t N>
void StoreFlag(std::array<int, N>& flags, int i, int value) {
  // Example: with the four-entry input flags, SetShowInput(4, 0) is dropped and GetShowInput(4)
  // reads 0.
  if (i >= 0 && i < static_cast<int>(N)) {
    flags[static_cast<std::size_t>(i)] = value;
  }
}

template <std::size_t N>
int ReadFlag(const std::array<int, N>& flags, int i) {
  return i >= 0 && i < static_cast<int>(N) ? flags[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

template <typename Record>
void ChannelRecord<Record>::SetShowInput(int i, int show) {
  StoreFlag(showInputs_, i, show);
}

template <typename Record>
void ChannelRecord<Record>::SetShowOutput(int i, int show) {
  StoreFlag(showOutputs_, i, show);
}

template <typename Record>
int ChannelRecord<Record>::GetShowInput(int i) const {
  return ReadFlag(showInputs_, i);
}

template <typename Record>
int ChannelRecord<Record>::GetShowOutput(int i) const {
  return ReadFlag(showOutputs_, i);
}

template <typename Record>
int ChannelRecord<Record>::GetCrossoverParam() const {
  // The crossover parameter number is taken from the high-pass filter's band number.
  return eq_.GetHighPass().GetBandNumber();
}

template <typename Record>
void ChannelRecord<Record>::SetPlotRect(const PlotRect& plot) {
  curve_.SetPlotRect(plot);
  eq_.SetPlotRect(plot);
  // Runs after both the curve and the chain have the new size, since Update reuses the points
  // SetPlotRect just placed.
  RecomputeCurve();
}

template <typename Record>
void ChannelRecord<Record>::RecomputeCurve() {
  // An input's curve sums only the bands. An output's curve also includes its crossover filters.
  if constexpr (kInputRecord<Record>) {
    eq_.SumBands();
  } else {
    eq_.SumAll();
  }
  // The level in dB comes from gain_ read through modelType_, so one gain value can shift the
  // curve by different amounts on different models.
  curve_.Update(eq_, GainDb(gain_, modelType_));
}

template <typename Record>
void ChannelRecord<Record>::CopyLevelsAndChainFrom(const ChannelRecord& other) {
  // Nothing is marked and the curve is not recomputed here; a caller that needs either does it.
  polarity_ = other.polarity_;
  delay_ = other.delay_;
  gain_ = other.gain_;
  eq_.CopyFrom(other.eq_);
}

template <typename Record>
void ChannelRecord<Record>::CopyFrom(const Record& other) {
  // Name and on are copied raw, then Record copies its own settings. No setter runs, so no marks
  // are set and nothing is copied to linked records.
  name_ = other.name_;
  on_ = other.on_;
  static_cast<Record&>(*this).CopySettingsFrom(other);
}

template <typename Record>
void ChannelRecord<Record>::LoadChainBands(std::span<const BandEntry> bands,
                                           const CrossoverEntry& highPass,
                                           const CrossoverEntry& lowPass) {
  // The span's length decides how many filters are loaded, with band j going to filter j. The
  // crossovers are loaded separately below.
  for (std::size_t j = 0; j < bands.size(); ++j) {
    const BandEntry& band = bands[j];
    eq_.GetAt(static_cast<int>(j))
        .LoadBand(band.type, band.frequency, band.gainIndex, band.step, band.slope);
  }
  eq_.GetHighPass().LoadCrossover(highPass.characteristic, highPass.frequency, highPass.slope);
  eq_.GetLowPass().LoadCrossover(lowPass.characteristic, lowPass.frequency, lowPass.slope);
}

template <typename Record>
std::string ChannelRecord<Record>::LevelText() const {
  return korvex::GainText(gain_, modelType_);
}

template <typename Record>
std::string ChannelRecord<Record>::PolarityText() const {
  return korvex::PolarityText(polarity_);
}

template <typename Record>
std::string ChannelRecord<Record>::OnText() const {
  return korvex::OnText(on_);
}

namespace {

// Overloads picked by field type set each field's archive width: one byte for std::uint8_t, four
// for int.
void WriteField(ArchiveWriter& archive, std::uint8_t value) {
  archive.WriteByte(value);
}
void WriteField(ArchiveWriter& archive, int value) {
  archive.WriteInt32(value);
}
void ReadField(ArchiveReader& archive, std::uint8_t& value) {
  value = archive.ReadByte();
}
void ReadField(ArchiveReader& archive, int& value) {
  value = archive.ReadInt32();
}

}  // namespace

template <typename Record>
void ChannelRecord<Record>::Serialize(ArchiveWriter& archive) const {
  archive.WriteString(GetName());
  Record::ArchiveFields(static_cast<const Record&>(*this),
                        [&archive](const auto&... field) { (WriteField(archive, field), ...); });
  archive.WriteByte(index_);
  eq_.Serialize(archive);
}

template <typename Record>
bool ChannelRecord<Record>::Load(ArchiveReader& archive) {
  // The name is held in a local until the rest has been read, then stored through
  // StoreChannelName, which keeps at most eight characters.
  const std::string name = archive.ReadString();
  Record::ArchiveFields(static_cast<Record&>(*this),
                        [&archive](auto&... field) { (ReadField(archive, field), ...); });
  index_ = archive.ReadByte();
  const bool chainRead = eq_.Load(archive);
  StoreChannelName(name_, name);
  // A good chain read is not enough. archive.ok() also reports a short read among the fields read
  // before it.
  return chainRead && archive.ok();
}

// The member definitions live only in this file, so these two record kinds are the only ones that
// can use them.
template class ChannelRecord<CAudio_InData>;
template class ChannelRecord<CAudio_OutData>;

}  // namespace korvex
