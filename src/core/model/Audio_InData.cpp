#include "model/Audio_InData.h"

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/PlotMap.h"
#include "model/ChannelName.h"
#include "model/LinkGroups.h"

namespace korvex {

CAudio_InData::CAudio_InData() {
  eq_.Create(true, kFilterCount);
}

void CAudio_InData::AttachLinks(const LinkGroups* groups, std::span<CAudio_InData* const> peers) {
  groups_ = groups;
  peers_ = peers;
}

template <typename Apply>
void CAudio_InData::ForEachLinked(Apply apply) {
  if (groups_ == nullptr) {
    return;
  }
  ApplyToPeers(groups_->LinkedInputs(index_), peers_, apply);
}

void CAudio_InData::CopyLevelsToLinked() {
  ForEachLinked([this](CAudio_InData& other) {
    other.polarity_ = polarity_;
    other.delay_ = delay_;
    other.gain_ = gain_;
    other.levelsChanged_ = 1;
  });
}

void CAudio_InData::CopyGateToLinked() {
  ForEachLinked([this](CAudio_InData& other) {
    other.gateThreshold_ = gateThreshold_;
    other.gateDisable_ = gateDisable_;
    other.gateChanged_ = 1;
  });
}

void CAudio_InData::SetName(std::string_view text) {
  StoreChannelName(name_, text);
  nameChanged_ = 1;
}

std::string CAudio_InData::GetName() const {
  return ChannelNameText(name_);
}

void CAudio_InData::SetOn(std::uint8_t on) {
  on_ = on;
  levelsChanged_ = 1;
}

void CAudio_InData::SetPolarity(std::uint8_t polarity) {
  polarity_ = polarity;
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

void CAudio_InData::SetDelay(int delay) {
  delay_ = delay;
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

void CAudio_InData::SetGain(int gain) {
  gain_ = gain;
  RecomputeCurve();
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

void CAudio_InData::SetGateThreshold(std::uint8_t threshold) {
  gateThreshold_ = threshold;
  gateChanged_ = 1;
  CopyGateToLinked();
}

void CAudio_InData::SetGateDisable(std::uint8_t disable) {
  gateDisable_ = disable;
  gateChanged_ = 1;
  CopyGateToLinked();
}

void CAudio_InData::SetReportedA(std::uint8_t value) {
  reportedA_ = value;
  levelsChanged_ = 1;
}

void CAudio_InData::SetShowInput(int i, int show) {
  if (i >= 0 && i < static_cast<int>(showInputs_.size())) {
    showInputs_[static_cast<std::size_t>(i)] = show;
  }
}

void CAudio_InData::SetShowOutput(int i, int show) {
  if (i >= 0 && i < static_cast<int>(showOutputs_.size())) {
    showOutputs_[static_cast<std::size_t>(i)] = show;
  }
}

int CAudio_InData::GetShowInput(int i) const {
  return i >= 0 && i < static_cast<int>(showInputs_.size())
             ? showInputs_[static_cast<std::size_t>(i)]
             : 0;
}

int CAudio_InData::GetShowOutput(int i) const {
  return i >= 0 && i < static_cast<int>(showOutputs_.size())
             ? showOutputs_[static_cast<std::size_t>(i)]
             : 0;
}

int CAudio_InData::GetCrossoverParam() const {
  return eq_.GetHighPass().GetBandNumber();
}

void CAudio_InData::SetPlotRect(const PlotRect& plot) {
  curve_.SetPlotRect(plot);
  eq_.SetPlotRect(plot);
  RecomputeCurve();
}

void CAudio_InData::RecomputeCurve() {
  eq_.SumBands();
  curve_.Update(eq_, GainDb(gain_, modelType_));
}

void CAudio_InData::CopySettingsFrom(const CAudio_InData& other) {
  polarity_ = other.polarity_;
  delay_ = other.delay_;
  gain_ = other.gain_;
  reportedA_ = other.reportedA_;
  reportedB_ = other.reportedB_;
  gateThreshold_ = other.gateThreshold_;
  gateDisable_ = other.gateDisable_;
  eq_.CopyFrom(other.eq_);
}

void CAudio_InData::CopyFrom(const CAudio_InData& other) {
  name_ = other.name_;
  on_ = other.on_;
  CopySettingsFrom(other);
}

void CAudio_InData::LoadFromImage(const InputBlock& block) {
  StoreChannelName(name_, block.name);
  on_ = block.on;
  polarity_ = block.polarity;
  delay_ = block.delay;
  gain_ = block.level;
  reportedA_ = block.reportedA;
  reportedB_ = block.reportedB;
  gateThreshold_ = block.gateThreshold;
  gateDisable_ = block.gateDisable;
  for (int j = 0; j < kInputBands; ++j) {
    const BandEntry& band = block.bands[static_cast<std::size_t>(j)];
    eq_.GetAt(j).LoadBand(band.type, band.frequency, band.gainIndex, band.step, band.slope);
  }
  eq_.GetHighPass().LoadCrossover(block.highPass.characteristic, block.highPass.frequency,
                                  block.highPass.slope);
  eq_.GetLowPass().LoadCrossover(block.lowPass.characteristic, block.lowPass.frequency,
                                 block.lowPass.slope);
}

std::string CAudio_InData::LevelText() const {
  return korvex::GainText(gain_, modelType_);
}

std::string CAudio_InData::PolarityText() const {
  return korvex::PolarityText(polarity_);
}

std::string CAudio_InData::DelayText() const {
  return FormatText("%0.4f", DelayMs(delay_, DelayScale::kFine)) + "ms";
}

std::string CAudio_InData::GateText() const {
  return korvex::GateText(gateThreshold_, gateDisable_);
}

std::string CAudio_InData::OnText() const {
  return korvex::OnText(on_);
}

void CAudio_InData::Serialize(ArchiveWriter& archive) const {
  archive.WriteString(GetName());
  archive.WriteByte(on_);
  archive.WriteByte(polarity_);
  archive.WriteInt32(delay_);
  archive.WriteInt32(gain_);
  archive.WriteByte(reportedA_);
  archive.WriteInt32(reportedB_);
  archive.WriteByte(gateThreshold_);
  archive.WriteByte(gateDisable_);
  archive.WriteByte(levelsParam_);
  archive.WriteByte(index_);
  eq_.Serialize(archive);
}

bool CAudio_InData::Load(ArchiveReader& archive) {
  const std::string name = archive.ReadString();
  on_ = archive.ReadByte();
  polarity_ = archive.ReadByte();
  delay_ = archive.ReadInt32();
  gain_ = archive.ReadInt32();
  reportedA_ = archive.ReadByte();
  reportedB_ = archive.ReadInt32() & 0xFF;
  gateThreshold_ = archive.ReadByte();
  gateDisable_ = archive.ReadByte();
  levelsParam_ = archive.ReadByte();
  index_ = archive.ReadByte();
  const bool chainRead = eq_.Load(archive);
  StoreChannelName(name_, name);
  return chainRead && archive.ok();
}

}  // namespace korvex
