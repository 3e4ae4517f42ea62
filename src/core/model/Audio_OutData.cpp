/*
 * Implements the output channel record: the source and limiter setters, copies from another output
 * or a processor image, and display text for delay and limiter values. Every limiter setter stores
 * its one value and then calls CopyLimiterToLinked. That call marks this output and copies all
 * seven limiter fields, not just the edited one, to each linked output, marking each. Source edits
 * mark the levels group and are not copied to linked outputs.
 */
#include "model/Audio_OutData.h"

#include "base/DataDefine.h"

namespace korvex {

CAudio_OutData::CAudio_OutData() : ChannelRecord(9, 6) {}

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
  // The peers receive the values through CopyLimiterFrom rather than the setters, so the copy does
  // not recurse through the group.
  limiterChanged_ = 1;
  ForEachLinked([this](CAudio_OutData& other) {
    other.CopyLimiterFrom(*this);
    other.limiterChanged_ = 1;
  });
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

int CAudio_OutData::AutoAttackCode() const {
  // Derived from the high-pass frequency of this channel's own chain, not from attack_, so it
  // follows crossover edits.
  return AutoAttack(eq_.GetHighPass().GetFrequency());
}

void CAudio_OutData::CopySettingsFrom(const CAudio_OutData& other) {
  CopyLevelsAndChainFrom(other);
  CopyLimiterFrom(other);
}

void CAudio_OutData::CopyFrom(const CAudio_OutData& other) {
  // Adds reservedA_ and source_ to what ChannelRecord::CopyFrom copies.
  ChannelRecord::CopyFrom(other);
  reservedA_ = other.reservedA_;
  source_ = other.source_;
}

void CAudio_OutData::LoadFromImage(const OutputBlock& block) {
  LoadChannelFromImage(block);
  source_ = block.source;
  threshold_ = block.threshold;
  attack_ = block.attack;
  release_ = block.release;
  clipLimit_ = block.clipLimit;
  ratio_ = block.ratio;
  compressor_ = block.compressor;
  autoTime_ = block.autoTime;
}

std::string CAudio_OutData::DelayText() const {
  // Two scales are used. Up to 9616 steps, each step is 0.0104 ms, so 9616 steps give 100.0064 ms;
  // after that, each step is 0.021 ms. For example, delay_ 10000 gives 384 * 0.021 + 100.0064 =
  // 108.0704 ms, shown as "108.0704ms". At 1000 ms or more no decimals are shown.
  const double ms = delay_ <= 9616 ? delay_ * 0.0104 : (delay_ - 9616) * 0.021 + 100.0064;
  return FormatText(ms >= 1000.0 ? "%0.0fms" : "%0.4fms", ms);
}

std::string CAudio_OutData::SourceText(int input) const {
  // Inputs outside 0..3 give an empty string instead of reaching the source formatter.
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

}  // namespace korvex
