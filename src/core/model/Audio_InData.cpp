/*
 * Implements the input channel record on top of the shared ChannelRecord base: loading from an
 * archive or a processor image, copying settings, and the gate and reported-value setters. Gate
 * setters store the value, set this input's gate mark, then push both gate values to every linked
 * input and mark each of those too.
 */
#include "model/Audio_InData.h"

#include "base/ArchiveReader.h"
#include "base/DataDefine.h"

namespace korvex {

CAudio_InData::CAudio_InData() : ChannelRecord(11, 8) {}

bool CAudio_InData::Load(ArchiveReader& archive) {
  const bool read = ChannelRecord::Load(archive);
  // The shared reader fills reportedB_ as an int, so masking brings a loaded value into the same
  // 0..255 range SetReportedB keeps; for example, 0x1FF becomes 0xFF.
  reportedB_ &= 0xFF;
  return read;
}

void CAudio_InData::LoadFromImage(const InputBlock& block) {
  reportedA_ = block.reportedA;
  reportedB_ = block.reportedB;
  gateThreshold_ = block.gateThreshold;
  gateDisable_ = block.gateDisable;
  LoadChannelFromImage(block);
}

// Peers get the values by direct field assignment rather than through their setters, so the copy
// does not spread again from each peer.
void CAudio_InData::CopyGateToLinked() {
  ForEachLinked([this](CAudio_InData& other) {
    other.gateThreshold_ = gateThreshold_;
    other.gateDisable_ = gateDisable_;
    other.gateChanged_ = 1;
  });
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
  // Marks the levels group rather than the gate group, and unlike the gate setters this value is
  // not copied to linked inputs.
  levelsChanged_ = 1;
}

void CAudio_InData::CopySettingsFrom(const CAudio_InData& other) {
  reportedA_ = other.reportedA_;
  reportedB_ = other.reportedB_;
  gateThreshold_ = other.gateThreshold_;
  gateDisable_ = other.gateDisable_;
  CopyLevelsAndChainFrom(other);
}

std::string CAudio_InData::DelayText() const {
  return FormatText("%0.4f", DelayMs(delay_, DelayScale::kFine)) + "ms";
}

std::string CAudio_InData::GateText() const {
  return korvex::GateText(gateThreshold_, gateDisable_);
}

}  // namespace korvex
