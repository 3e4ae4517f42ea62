// What an input and an output channel record share: name, on/off, polarity, delay, level, the
// filter chain and its response curve, the curve display state, the name and level change
// marks, and the rule that a polarity, delay or level edit is copied to every record of the
// same link group. `Record` is the channel record built on it (CAudio_InData, CAudio_OutData).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/EQ.h"
#include "model/ChannelColour.h"
#include "model/ChannelCurve.h"
#include "model/ChannelName.h"
#include "model/LinkGroups.h"
#include "model/ProgramImage.h"

namespace korvex {

class ArchiveReader;
class ArchiveWriter;

template <typename Record>
class ChannelRecord {
 public:
  static constexpr int kNameLength = 8;

  ChannelRecord(const ChannelRecord&) = delete;
  ChannelRecord& operator=(const ChannelRecord&) = delete;

  // The link groups and the records of the data set's list of this kind, by index; a record
  // without groups is never linked.
  void AttachLinks(const LinkGroups* groups, std::span<Record* const> peers);

  // Edits: store, mark, and copy to linked records where the group rules say so.
  void SetName(std::string_view text);
  void SetOn(std::uint8_t on);
  void SetPolarity(std::uint8_t polarity);
  void SetDelay(int delay);
  void SetGain(int gain);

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

  [[nodiscard]] const std::array<char, kNameLength>& NameBytes() const { return name_; }
  [[nodiscard]] std::string GetName() const;
  [[nodiscard]] std::uint8_t GetOn() const { return on_; }
  [[nodiscard]] std::uint8_t GetPolarity() const { return polarity_; }
  [[nodiscard]] int GetDelay() const { return delay_; }
  [[nodiscard]] int GetGain() const { return gain_; }
  [[nodiscard]] std::uint8_t GetNameParam() const { return nameParam_; }
  [[nodiscard]] std::uint8_t GetLevelsParam() const { return levelsParam_; }
  [[nodiscard]] std::uint8_t GetIndex() const { return index_; }
  [[nodiscard]] int GetPresent() const { return present_; }
  [[nodiscard]] Rgb GetColor() const { return color_; }
  [[nodiscard]] Argb GetCurveColor() const { return curveColor_; }
  [[nodiscard]] int GetModelType() const { return modelType_; }
  [[nodiscard]] int GetShowInput(int i) const;
  [[nodiscard]] int GetShowOutput(int i) const;
  [[nodiscard]] int GetNameChanged() const { return nameChanged_; }
  [[nodiscard]] int GetLevelsChanged() const { return levelsChanged_; }

  [[nodiscard]] CEQ& GetEQ() { return eq_; }
  [[nodiscard]] const CEQ& GetEQ() const { return eq_; }
  [[nodiscard]] CFilter& GetFilter(int i) { return eq_.GetAt(i); }
  [[nodiscard]] const CFilter& GetFilter(int i) const { return eq_.GetAt(i); }
  [[nodiscard]] CFilter& GetHighPass() { return eq_.GetHighPass(); }
  [[nodiscard]] const CFilter& GetHighPass() const { return eq_.GetHighPass(); }
  [[nodiscard]] CFilter& GetLowPass() { return eq_.GetLowPass(); }
  [[nodiscard]] const CFilter& GetLowPass() const { return eq_.GetLowPass(); }
  [[nodiscard]] int GetFilterCount() const { return Record::kFilterCount; }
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

  // Copies without marks everything the user set: the name, the on state and what
  // Record::CopySettingsFrom copies.
  void CopyFrom(const Record& other);

  // Texts of the parameter list.
  [[nodiscard]] std::string NameText() const { return GetName(); }
  [[nodiscard]] std::string LevelText() const;
  [[nodiscard]] std::string PolarityText() const;
  [[nodiscard]] std::string OnText() const;

  // The archive form of a record: its name, the fields `Record::ArchiveFields` lists in their
  // order (a std::uint8_t field as one byte, an int field as four), its index and its filter
  // chain.
  void Serialize(ArchiveWriter& archive) const;
  // Reads in place and reports whether the whole record could be read. Sets no marks.
  bool Load(ArchiveReader& archive);

 protected:
  ChannelRecord(std::uint8_t nameParam, std::uint8_t levelsParam);
  ~ChannelRecord() = default;

  template <typename Apply>
  void ForEachLinked(Apply apply);
  // Polarity, delay, level and the filter chain, without marks.
  void CopyLevelsAndChainFrom(const ChannelRecord& other);
  // The name, on state, levels and filter chain of a program image's channel block.
  template <typename Block>
  void LoadChannelFromImage(const Block& block);

  ChannelCurve curve_;
  std::array<int, 4> showInputs_{1, 1, 1, 1};
  std::array<int, 8> showOutputs_{1, 1, 1, 1, 1, 1, 1, 1};
  CEQ eq_;
  std::array<char, kNameLength> name_{};
  std::uint8_t nameParam_;
  std::uint8_t on_ = 0;
  std::uint8_t polarity_ = 0;
  int delay_ = 0;
  int gain_ = 400;
  std::uint8_t levelsParam_;
  std::uint8_t index_ = 0;
  int present_ = 1;
  Rgb color_{};
  Argb curveColor_{};
  int nameChanged_ = 0;
  int levelsChanged_ = 0;
  int modelType_ = 3;

 private:
  // The indexes of the other records of this record's link group.
  [[nodiscard]] std::vector<int> LinkedChannels() const;
  void CopyLevelsToLinked();
  void LoadChainBands(std::span<const BandEntry> bands, const CrossoverEntry& highPass,
                      const CrossoverEntry& lowPass);

  const LinkGroups* groups_ = nullptr;
  std::span<Record* const> peers_;
};

template <typename Record>
template <typename Apply>
void ChannelRecord<Record>::ForEachLinked(Apply apply) {
  if (groups_ != nullptr) {
    ApplyToPeers(LinkedChannels(), peers_, apply);
  }
}

template <typename Record>
template <typename Block>
void ChannelRecord<Record>::LoadChannelFromImage(const Block& block) {
  StoreChannelName(name_, block.name);
  on_ = block.on;
  polarity_ = block.polarity;
  delay_ = block.delay;
  gain_ = block.level;
  LoadChainBands(block.bands, block.highPass, block.lowPass);
}

}  // namespace korvex
