// One output channel (1 to 8): name, on/off, polarity, level, delay, source bits, limiter /
// compressor, its filter chain (6 EQ bands, high-pass, low-pass), the points of its response
// curve and its change marks. Level and limiter edits are also applied to every output of the
// same link group.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "filters/EQ.h"
#include "model/ChannelColour.h"
#include "model/ChannelCurve.h"
#include "model/ProgramImage.h"

namespace korvex {

class ArchiveReader;
class ArchiveWriter;
class LinkGroups;

class CAudio_OutData {
 public:
  static constexpr int kFilterCount = 8;
  static constexpr int kNameLength = 8;

  CAudio_OutData();
  CAudio_OutData(const CAudio_OutData&) = delete;
  CAudio_OutData& operator=(const CAudio_OutData&) = delete;

  // The link groups and the records of the data set's output list, by index; a record without
  // groups is never linked.
  void AttachLinks(const LinkGroups* groups, std::span<CAudio_OutData* const> peers);

  void SetName(std::string_view text);
  void SetOn(std::uint8_t on);
  void SetGain(int gain);
  void SetPolarity(std::uint8_t polarity);
  void SetDelay(int delay);
  void SetSource(std::uint8_t bits);
  void SetThreshold(int threshold);
  void SetAttack(std::uint8_t attack);
  void SetRelease(std::uint8_t release);
  void SetClipLimit(int clipLimit);
  void SetRatio(int ratio);
  void SetCompressor(int compressor);
  void SetAutoTime(int autoTime);

  void SetIndex(std::uint8_t index) { index_ = index; }
  void SetPresent(int present) { present_ = present; }
  void SetColor(Rgb color) { color_ = color; }
  void SetCurveColor(Argb color) { curveColor_ = color; }
  void SetModelType(int modelType) { modelType_ = modelType; }
  void SetNameParam(std::uint8_t param) { nameParam_ = param; }
  void SetShowInput(int i, int show);
  void SetShowOutput(int i, int show);
  void SetNameChanged(int mark) { nameChanged_ = mark; }
  void SetLevelsChanged(int mark) { levelsChanged_ = mark; }
  void SetLimiterChanged(int mark) { limiterChanged_ = mark; }

  [[nodiscard]] const std::array<char, kNameLength>& NameBytes() const { return name_; }
  [[nodiscard]] std::string GetName() const;
  [[nodiscard]] std::uint8_t GetNameParam() const { return nameParam_; }
  [[nodiscard]] int GetReservedA() const { return reservedA_; }
  [[nodiscard]] std::uint8_t GetOn() const { return on_; }
  [[nodiscard]] int GetGain() const { return gain_; }
  [[nodiscard]] std::uint8_t GetPolarity() const { return polarity_; }
  [[nodiscard]] std::uint8_t GetSource() const { return source_; }
  [[nodiscard]] int GetDelay() const { return delay_; }
  [[nodiscard]] std::uint8_t GetLevelsParam() const { return levelsParam_; }
  [[nodiscard]] int GetReservedB() const { return reservedB_; }
  [[nodiscard]] int GetThreshold() const { return threshold_; }
  [[nodiscard]] std::uint8_t GetAttack() const { return attack_; }
  [[nodiscard]] std::uint8_t GetRelease() const { return release_; }
  [[nodiscard]] int GetClipLimit() const { return clipLimit_; }
  [[nodiscard]] int GetRatio() const { return ratio_; }
  [[nodiscard]] int GetCompressor() const { return compressor_; }
  [[nodiscard]] int GetAutoTime() const { return autoTime_; }
  [[nodiscard]] std::uint8_t GetLimiterParam() const { return limiterParam_; }
  [[nodiscard]] std::uint8_t GetIndex() const { return index_; }
  [[nodiscard]] int GetPresent() const { return present_; }
  [[nodiscard]] Rgb GetColor() const { return color_; }
  [[nodiscard]] Argb GetCurveColor() const { return curveColor_; }
  [[nodiscard]] int GetModelType() const { return modelType_; }
  [[nodiscard]] int GetShowInput(int i) const;
  [[nodiscard]] int GetShowOutput(int i) const;
  [[nodiscard]] int GetNameChanged() const { return nameChanged_; }
  [[nodiscard]] int GetLevelsChanged() const { return levelsChanged_; }
  [[nodiscard]] int GetLimiterChanged() const { return limiterChanged_; }

  [[nodiscard]] CEQ& GetEQ() { return eq_; }
  [[nodiscard]] const CEQ& GetEQ() const { return eq_; }
  [[nodiscard]] CFilter& GetFilter(int i) { return eq_.GetAt(i); }
  [[nodiscard]] const CFilter& GetFilter(int i) const { return eq_.GetAt(i); }
  [[nodiscard]] CFilter& GetHighPass() { return eq_.GetHighPass(); }
  [[nodiscard]] const CFilter& GetHighPass() const { return eq_.GetHighPass(); }
  [[nodiscard]] CFilter& GetLowPass() { return eq_.GetLowPass(); }
  [[nodiscard]] const CFilter& GetLowPass() const { return eq_.GetLowPass(); }
  [[nodiscard]] int GetFilterCount() const { return kFilterCount; }
  [[nodiscard]] int GetCrossoverParam() const;
  // The attack code sent when the attack and release are automatic.
  [[nodiscard]] int AutoAttackCode() const;

  void SetPlotRect(const PlotRect& plot);
  void RecomputeCurve();
  [[nodiscard]] const std::array<PlotPoint, kGridPoints>& GetCurve() const {
    return curve_.Points();
  }
  [[nodiscard]] const std::array<PlotPointF, kGridPoints>& GetCurveF() const {
    return curve_.PointsF();
  }
  [[nodiscard]] int GetLevelLineY() const { return curve_.LevelLineY(); }
  [[nodiscard]] int GetPlotWidth() const { return curve_.PlotWidth(); }
  [[nodiscard]] int GetPlotHeight() const { return curve_.PlotHeight(); }

  void CopyFrom(const CAudio_OutData& other);
  void CopySettingsFrom(const CAudio_OutData& other);
  void LoadFromImage(const OutputBlock& block);

  [[nodiscard]] std::string NameText() const { return GetName(); }
  [[nodiscard]] std::string LevelText() const;
  [[nodiscard]] std::string PolarityText() const;
  [[nodiscard]] std::string DelayText() const;
  [[nodiscard]] std::string SourceText(int input) const;
  [[nodiscard]] std::string ThresholdText() const;
  [[nodiscard]] std::string AttackText() const;
  [[nodiscard]] std::string ReleaseText() const;
  [[nodiscard]] std::string ClipLimitText() const;
  [[nodiscard]] std::string RatioText() const;
  [[nodiscard]] std::string ControlText() const;
  [[nodiscard]] std::string ModeText() const;
  [[nodiscard]] std::string OnText() const;

  void Serialize(ArchiveWriter& archive) const;
  bool Load(ArchiveReader& archive);

 private:
  void CopyLevelsToLinked();
  void CopyLimiterToLinked();
  void CopyLimiterFrom(const CAudio_OutData& other);
  template <typename Apply>
  void ForEachLinked(Apply apply);

  ChannelCurve curve_;
  std::array<int, 4> showInputs_{1, 1, 1, 1};
  std::array<int, 8> showOutputs_{1, 1, 1, 1, 1, 1, 1, 1};
  CEQ eq_;
  std::array<char, kNameLength> name_{};
  std::uint8_t nameParam_ = 9;
  int reservedA_ = 0;
  std::uint8_t on_ = 0;
  int gain_ = 400;
  std::uint8_t polarity_ = 0;
  std::uint8_t source_ = 1;
  int delay_ = 0;
  std::uint8_t levelsParam_ = 6;
  int reservedB_ = 0;
  int threshold_ = 500;
  std::uint8_t attack_ = 56;
  std::uint8_t release_ = 4;
  int clipLimit_ = 20;
  int ratio_ = 0;
  int compressor_ = 0;
  int autoTime_ = 0;
  std::uint8_t limiterParam_ = 8;
  std::uint8_t index_ = 0;
  int present_ = 1;
  Rgb color_{};
  Argb curveColor_{};
  int nameChanged_ = 0;
  int levelsChanged_ = 0;
  int limiterChanged_ = 0;
  int modelType_ = 3;

  const LinkGroups* groups_ = nullptr;
  std::span<CAudio_OutData* const> peers_;
};

}  // namespace korvex
