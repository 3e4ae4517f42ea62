// One input channel (A to D): name, on/off, polarity, delay, level, noise gate, its filter
// chain (8 EQ bands, high-pass, low-pass), the points of its response curve and one change
// mark per parameter group. Setters store and mark; the data set's change scan turns each mark
// into one request. Level and gate edits are also applied to every input of the same link
// group.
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

class CAudio_InData {
 public:
  static constexpr int kFilterCount = 10;
  static constexpr int kNameLength = 8;

  CAudio_InData();
  CAudio_InData(const CAudio_InData&) = delete;
  CAudio_InData& operator=(const CAudio_InData&) = delete;

  // The link groups and the records of the data set's input list, by index; a record without
  // groups is never linked.
  void AttachLinks(const LinkGroups* groups, std::span<CAudio_InData* const> peers);

  // Edits: store, mark, and copy to linked inputs where the group rules say so.
  void SetName(std::string_view text);
  void SetOn(std::uint8_t on);
  void SetPolarity(std::uint8_t polarity);
  void SetDelay(int delay);
  void SetGain(int gain);
  void SetGateThreshold(std::uint8_t threshold);
  void SetGateDisable(std::uint8_t disable);
  void SetReportedA(std::uint8_t value);
  void SetReportedB(int value) { reportedB_ = value & 0xFF; }

  // Plain stores.
  void SetIndex(std::uint8_t index) { index_ = index; }
  void SetPresent(int present) { present_ = present; }
  void SetColor(Rgb color) { color_ = color; }
  void SetCurveColor(Argb color) { curveColor_ = color; }
  void SetModelType(int modelType) { modelType_ = modelType; }
  void SetShowInput(int i, int show);
  void SetShowOutput(int i, int show);
  void SetNameChanged(int mark) { nameChanged_ = mark; }
  void SetLevelsChanged(int mark) { levelsChanged_ = mark; }
  void SetGateChanged(int mark) { gateChanged_ = mark; }

  [[nodiscard]] const std::array<char, kNameLength>& NameBytes() const { return name_; }
  [[nodiscard]] std::string GetName() const;
  [[nodiscard]] std::uint8_t GetOn() const { return on_; }
  [[nodiscard]] std::uint8_t GetPolarity() const { return polarity_; }
  [[nodiscard]] int GetDelay() const { return delay_; }
  [[nodiscard]] int GetGain() const { return gain_; }
  [[nodiscard]] std::uint8_t GetReportedA() const { return reportedA_; }
  [[nodiscard]] int GetReportedB() const { return reportedB_; }
  [[nodiscard]] std::uint8_t GetGateThreshold() const { return gateThreshold_; }
  [[nodiscard]] std::uint8_t GetGateDisable() const { return gateDisable_; }
  [[nodiscard]] std::uint8_t GetNameParam() const { return nameParam_; }
  [[nodiscard]] std::uint8_t GetLevelsParam() const { return levelsParam_; }
  [[nodiscard]] std::uint8_t GetGateParam() const { return gateParam_; }
  [[nodiscard]] std::uint8_t GetIndex() const { return index_; }
  [[nodiscard]] int GetPresent() const { return present_; }
  [[nodiscard]] Rgb GetColor() const { return color_; }
  [[nodiscard]] Argb GetCurveColor() const { return curveColor_; }
  [[nodiscard]] int GetModelType() const { return modelType_; }
  [[nodiscard]] int GetShowInput(int i) const;
  [[nodiscard]] int GetShowOutput(int i) const;
  [[nodiscard]] int GetNameChanged() const { return nameChanged_; }
  [[nodiscard]] int GetLevelsChanged() const { return levelsChanged_; }
  [[nodiscard]] int GetGateChanged() const { return gateChanged_; }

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

  // Curve display.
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

  // Copies without marks: everything the user set (CopyFrom), or all of it but the name and the
  // on state (CopySettingsFrom).
  void CopyFrom(const CAudio_InData& other);
  void CopySettingsFrom(const CAudio_InData& other);
  void LoadFromImage(const InputBlock& block);

  // Texts of the parameter list.
  [[nodiscard]] std::string NameText() const { return GetName(); }
  [[nodiscard]] std::string LevelText() const;
  [[nodiscard]] std::string PolarityText() const;
  [[nodiscard]] std::string DelayText() const;
  [[nodiscard]] std::string GateText() const;
  [[nodiscard]] std::string OnText() const;

  void Serialize(ArchiveWriter& archive) const;
  // Reads in place and reports whether the whole record could be read. Sets no marks.
  bool Load(ArchiveReader& archive);

 private:
  void StoreName(std::string_view text);
  void CopyLevelsToLinked();
  void CopyGateToLinked();
  template <typename Apply>
  void ForEachLinked(Apply apply);

  ChannelCurve curve_;
  std::array<int, 4> showInputs_{1, 1, 1, 1};
  std::array<int, 8> showOutputs_{1, 1, 1, 1, 1, 1, 1, 1};
  CEQ eq_;
  std::array<char, kNameLength> name_{};
  std::uint8_t nameParam_ = 11;
  std::uint8_t on_ = 0;
  std::uint8_t polarity_ = 0;
  int delay_ = 0;
  int gain_ = 400;
  std::uint8_t reportedA_ = 0;
  int reportedB_ = 0;
  std::uint8_t levelsParam_ = 8;
  std::uint8_t index_ = 0;
  std::uint8_t gateThreshold_ = 120;
  std::uint8_t gateDisable_ = 120;
  std::uint8_t gateParam_ = 10;
  int present_ = 1;
  Rgb color_{};
  Argb curveColor_{};
  int nameChanged_ = 0;
  int gateChanged_ = 0;
  int levelsChanged_ = 0;
  int modelType_ = 3;

  const LinkGroups* groups_ = nullptr;
  std::span<CAudio_InData* const> peers_;
};

}  // namespace korvex
