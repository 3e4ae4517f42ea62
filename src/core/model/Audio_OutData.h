// One output channel (1 to 8): name, on/off, polarity, level, delay, source bits, limiter /
// compressor, its filter chain (6 EQ bands, high-pass, low-pass), the points of its response
// curve and its change marks. Level and limiter edits are also applied to every output of the
// same link group.
#pragma once

#include <cstdint>
#include <string>

#include "model/ChannelRecord.h"
#include "model/ProgramImage.h"

namespace korvex {

class CAudio_OutData : public ChannelRecord<CAudio_OutData> {
 public:
  static constexpr int kFilterCount = 8;

  CAudio_OutData();

  void SetSource(std::uint8_t bits);
  void SetThreshold(int threshold);
  void SetAttack(std::uint8_t attack);
  void SetRelease(std::uint8_t release);
  void SetClipLimit(int clipLimit);
  void SetRatio(int ratio);
  void SetCompressor(int compressor);
  void SetAutoTime(int autoTime);

  void SetNameParam(std::uint8_t param) { nameParam_ = param; }
  void SetLimiterChanged(int mark) { limiterChanged_ = mark; }

  [[nodiscard]] int GetReservedA() const { return reservedA_; }
  [[nodiscard]] std::uint8_t GetSource() const { return source_; }
  [[nodiscard]] int GetReservedB() const { return reservedB_; }
  [[nodiscard]] int GetThreshold() const { return threshold_; }
  [[nodiscard]] std::uint8_t GetAttack() const { return attack_; }
  [[nodiscard]] std::uint8_t GetRelease() const { return release_; }
  [[nodiscard]] int GetClipLimit() const { return clipLimit_; }
  [[nodiscard]] int GetRatio() const { return ratio_; }
  [[nodiscard]] int GetCompressor() const { return compressor_; }
  [[nodiscard]] int GetAutoTime() const { return autoTime_; }
  [[nodiscard]] std::uint8_t GetLimiterParam() const { return limiterParam_; }
  [[nodiscard]] int GetLimiterChanged() const { return limiterChanged_; }

  // The attack code sent when the attack and release are automatic.
  [[nodiscard]] int AutoAttackCode() const;

  // Also copies the source bits and the first reserved value.
  void CopyFrom(const CAudio_OutData& other);
  void CopySettingsFrom(const CAudio_OutData& other);
  void LoadFromImage(const OutputBlock& block);

  [[nodiscard]] std::string DelayText() const;
  [[nodiscard]] std::string SourceText(int input) const;
  [[nodiscard]] std::string ThresholdText() const;
  [[nodiscard]] std::string AttackText() const;
  [[nodiscard]] std::string ReleaseText() const;
  [[nodiscard]] std::string ClipLimitText() const;
  [[nodiscard]] std::string RatioText() const;
  [[nodiscard]] std::string ControlText() const;
  [[nodiscard]] std::string ModeText() const;

 private:
  void CopyLimiterToLinked();
  void CopyLimiterFrom(const CAudio_OutData& other);

  friend class ChannelRecord<CAudio_OutData>;

  // The archive fields between the name and the index, in file order.
  template <typename Self, typename Visit>
  static void ArchiveFields(Self& self, Visit visit) {
    visit(self.reservedA_, self.nameParam_, self.on_, self.gain_, self.polarity_, self.source_,
          self.delay_, self.levelsParam_, self.reservedB_, self.threshold_, self.attack_,
          self.release_, self.clipLimit_, self.ratio_, self.compressor_, self.autoTime_,
          self.limiterParam_);
  }

  int reservedA_ = 0;
  std::uint8_t source_ = 1;
  int reservedB_ = 0;
  int threshold_ = 500;
  std::uint8_t attack_ = 56;
  std::uint8_t release_ = 4;
  int clipLimit_ = 20;
  int ratio_ = 0;
  int compressor_ = 0;
  int autoTime_ = 0;
  std::uint8_t limiterParam_ = 8;
  int limiterChanged_ = 0;
};

}  // namespace korvex
