#include "model/Audio_OutData.h"

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/PlotMap.h"
#include "model/ChannelName.h"
#include "model/LinkGroups.h"

namespace korvex {

CAudio_OutData::CAudio_OutData() {
  eq_.Create(false, kFilterCount);
}

void CAudio_OutData::AttachLinks(const LinkGroups* groups, std::span<CAudio_OutData* const> peers) {
  groups_ = groups;
  peers_ = peers;
}

template <typename Apply>
void CAudio_OutData::ForEachLinked(Apply apply) {
  if (groups_ == nullptr) {
    return;
  }
  ApplyToPeers(groups_->LinkedOutputs(index_), peers_, apply);
}

void CAudio_OutData::CopyLevelsToLinked() {
  ForEachLinked([this](CAudio_OutData& other) {
    other.polarity_ = polarity_;
    other.delay_ = delay_;
    other.gain_ = gain_;
    other.levelsChanged_ = 1;
  });
}

void CAudio_OutData::CopyLimiterFrom(const CAudio_OutData& other) {
  threshold_ = other.threshold_;
  attack_ = other.attack_;
  release_ = other.release_;
  clipLimit_ = other.clipLimit_;
  ratio_ = other.ratio_;
  compressor_ = other.compressor_;
  autoTime_ = other.autoTime_;
}

void CAudio_OutData::CopyLimiterToLinked() {
  limiterChanged_ = 1;
  ForEachLinked([this](CAudio_OutData& other) {
    other.CopyLimiterFrom(*this);
    other.limiterChanged_ = 1;
  });
}

void CAudio_OutData::SetName(std::string_view text) {
  StoreChannelName(name_, text);
  nameChanged_ = 1;
}

std::string CAudio_OutData::GetName() const {
  return ChannelNameText(name_);
}

void CAudio_OutData::SetOn(std::uint8_t on) {
  on_ = on;
  levelsChanged_ = 1;
}

void CAudio_OutData::SetGain(int gain) {
  gain_ = gain;
  RecomputeCurve();
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

void CAudio_OutData::SetPolarity(std::uint8_t polarity) {
  polarity_ = polarity;
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

void CAudio_OutData::SetDelay(int delay) {
  delay_ = delay;
  levelsChanged_ = 1;
  CopyLevelsToLinked();
}

void CAudio_OutData::SetSource(std::uint8_t bits) {
  source_ = bits;
  levelsChanged_ = 1;
}

void CAudio_OutData::SetThreshold(int threshold) {
  threshold_ = threshold;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetAttack(std::uint8_t attack) {
  attack_ = attack;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetRelease(std::uint8_t release) {
  release_ = release;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetClipLimit(int clipLimit) {
  clipLimit_ = clipLimit;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetRatio(int ratio) {
  ratio_ = ratio;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetCompressor(int compressor) {
  compressor_ = compressor;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetAutoTime(int autoTime) {
  autoTime_ = autoTime;
  CopyLimiterToLinked();
}

void CAudio_OutData::SetShowInput(int i, int show) {
  if (i >= 0 && i < static_cast<int>(showInputs_.size())) {
    showInputs_[static_cast<std::size_t>(i)] = show;
  }
}

void CAudio_OutData::SetShowOutput(int i, int show) {
  if (i >= 0 && i < static_cast<int>(showOutputs_.size())) {
    showOutputs_[static_cast<std::size_t>(i)] = show;
  }
}

int CAudio_OutData::GetShowInput(int i) const {
  return i >= 0 && i < static_cast<int>(showInputs_.size())
             ? showInputs_[static_cast<std::size_t>(i)]
             : 0;
}

int CAudio_OutData::GetShowOutput(int i) const {
  return i >= 0 && i < static_cast<int>(showOutputs_.size())
             ? showOutputs_[static_cast<std::size_t>(i)]
             : 0;
}

int CAudio_OutData::GetCrossoverParam() const {
  return eq_.GetHighPass().GetBandNumber();
}

int CAudio_OutData::AutoAttackCode() const {
  return AutoAttack(eq_.GetHighPass().GetFrequency());
}

void CAudio_OutData::SetPlotRect(const PlotRect& plot) {
  curve_.SetPlotRect(plot);
  eq_.SetPlotRect(plot);
  RecomputeCurve();
}

void CAudio_OutData::RecomputeCurve() {
  eq_.SumAll();
  curve_.Update(eq_, GainDb(gain_, modelType_));
}

void CAudio_OutData::CopySettingsFrom(const CAudio_OutData& other) {
  polarity_ = other.polarity_;
  delay_ = other.delay_;
  gain_ = other.gain_;
  eq_.CopyFrom(other.eq_);
  CopyLimiterFrom(other);
}

void CAudio_OutData::CopyFrom(const CAudio_OutData& other) {
  name_ = other.name_;
  reservedA_ = other.reservedA_;
  on_ = other.on_;
  source_ = other.source_;
  CopySettingsFrom(other);
}

void CAudio_OutData::LoadFromImage(const OutputBlock& block) {
  StoreChannelName(name_, block.name);
  on_ = block.on;
  polarity_ = block.polarity;
  delay_ = block.delay;
  gain_ = block.level;
  source_ = block.source;
  threshold_ = block.threshold;
  attack_ = block.attack;
  release_ = block.release;
  clipLimit_ = block.clipLimit;
  ratio_ = block.ratio;
  compressor_ = block.compressor;
  autoTime_ = block.autoTime;
  for (int j = 0; j < kOutputBands; ++j) {
    const BandEntry& band = block.bands[static_cast<std::size_t>(j)];
    eq_.GetAt(j).LoadBand(band.type, band.frequency, band.gainIndex, band.step, band.slope);
  }
  eq_.GetHighPass().LoadCrossover(block.highPass.characteristic, block.highPass.frequency,
                                  block.highPass.slope);
  eq_.GetLowPass().LoadCrossover(block.lowPass.characteristic, block.lowPass.frequency,
                                 block.lowPass.slope);
}

std::string CAudio_OutData::LevelText() const {
  return korvex::GainText(gain_, modelType_);
}

std::string CAudio_OutData::PolarityText() const {
  return korvex::PolarityText(polarity_);
}

std::string CAudio_OutData::DelayText() const {
  const double ms = delay_ <= 9616 ? delay_ * 0.0104 : (delay_ - 9616) * 0.021 + 100.0064;
  return FormatText(ms >= 1000.0 ? "%0.0fms" : "%0.4fms", ms);
}

std::string CAudio_OutData::SourceText(int input) const {
  return input >= 0 && input < 4 ? korvex::SourceText(source_, input) : std::string{};
}

std::string CAudio_OutData::ThresholdText() const {
  return LimiterThresholdText(threshold_);
}

std::string CAudio_OutData::AttackText() const {
  return korvex::AttackText(attack_);
}

std::string CAudio_OutData::ReleaseText() const {
  return korvex::ReleaseText(release_);
}

std::string CAudio_OutData::ClipLimitText() const {
  return korvex::ClipLimitText(clipLimit_);
}

std::string CAudio_OutData::RatioText() const {
  return korvex::RatioText(ratio_, TextStyle::kList);
}

std::string CAudio_OutData::ControlText() const {
  return CompSwiText(autoTime_, TextStyle::kList);
}

std::string CAudio_OutData::ModeText() const {
  return LimiterModeText(compressor_, TextStyle::kList);
}

std::string CAudio_OutData::OnText() const {
  return korvex::OnText(on_);
}

void CAudio_OutData::Serialize(ArchiveWriter& archive) const {
  archive.WriteString(GetName());
  archive.WriteInt32(reservedA_);
  archive.WriteByte(nameParam_);
  archive.WriteByte(on_);
  archive.WriteInt32(gain_);
  archive.WriteByte(polarity_);
  archive.WriteByte(source_);
  archive.WriteInt32(delay_);
  archive.WriteByte(levelsParam_);
  archive.WriteInt32(reservedB_);
  archive.WriteInt32(threshold_);
  archive.WriteByte(attack_);
  archive.WriteByte(release_);
  archive.WriteInt32(clipLimit_);
  archive.WriteInt32(ratio_);
  archive.WriteInt32(compressor_);
  archive.WriteInt32(autoTime_);
  archive.WriteByte(limiterParam_);
  archive.WriteByte(index_);
  eq_.Serialize(archive);
}

bool CAudio_OutData::Load(ArchiveReader& archive) {
  const std::string name = archive.ReadString();
  reservedA_ = archive.ReadInt32();
  nameParam_ = archive.ReadByte();
  on_ = archive.ReadByte();
  gain_ = archive.ReadInt32();
  polarity_ = archive.ReadByte();
  source_ = archive.ReadByte();
  delay_ = archive.ReadInt32();
  levelsParam_ = archive.ReadByte();
  reservedB_ = archive.ReadInt32();
  threshold_ = archive.ReadInt32();
  attack_ = archive.ReadByte();
  release_ = archive.ReadByte();
  clipLimit_ = archive.ReadInt32();
  ratio_ = archive.ReadInt32();
  compressor_ = archive.ReadInt32();
  autoTime_ = archive.ReadInt32();
  limiterParam_ = archive.ReadByte();
  index_ = archive.ReadByte();
  const bool chainRead = eq_.Load(archive);
  StoreChannelName(name_, name);
  return chainRead && archive.ok();
}

}  // namespace korvex
