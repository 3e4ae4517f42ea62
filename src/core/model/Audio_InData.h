// One input channel (A to D): name, on/off, polarity, delay, level, noise gate, its filter
// chain (8 EQ bands, high-pass, low-pass), the points of its response curve and one change
// mark per parameter group. Setters store and mark; the data set's change scan turns each mark
// into one request. Level and gate edits are also applied to every input of the same link
// group.
#pragma once

#include <cstdint>
#include <string>

#include "model/ChannelRecord.h"
#include "model/ProgramImage.h"

namespace korvex {

class ArchiveReader;

class CAudio_InData : public ChannelRecord<CAudio_InData> {
 public:
  static constexpr int kFilterCount = 10;

  CAudio_InData();

  // As the shared part reads it, with the reported value kept to its low byte as SetReportedB
  // keeps it.
  bool Load(ArchiveReader& archive);
  void LoadFromImage(const InputBlock& block);
  // Copies without marks all the user set but the name and the on state.
  void CopySettingsFrom(const CAudio_InData& other);

  // Noise gate edits are marked and copied to the linked inputs.
  void SetGateThreshold(std::uint8_t threshold);
  void SetGateDisable(std::uint8_t disable);
  void SetReportedA(std::uint8_t value);
  void SetReportedB(int value) { reportedB_ = value & 0xFF; }
  void SetGateChanged(int mark) { gateChanged_ = mark; }

  [[nodiscard]] std::uint8_t GetReportedA() const { return reportedA_; }
  [[nodiscard]] int GetReportedB() const { return reportedB_; }
  [[nodiscard]] std::uint8_t GetGateThreshold() const { return gateThreshold_; }
  [[nodiscard]] std::uint8_t GetGateDisable() const { return gateDisable_; }
  [[nodiscard]] std::uint8_t GetGateParam() const { return gateParam_; }
  [[nodiscard]] int GetGateChanged() const { return gateChanged_; }

  [[nodiscard]] std::string DelayText() const;
  [[nodiscard]] std::string GateText() const;

 private:
  void CopyGateToLinked();

  friend class ChannelRecord<CAudio_InData>;

  // The archive fields between the name and the index, in file order.
  template <typename Self, typename Visit>
  static void ArchiveFields(Self& self, Visit visit) {
    visit(self.on_, self.polarity_, self.delay_, self.gain_, self.reportedA_, self.reportedB_,
          self.gateThreshold_, self.gateDisable_, self.levelsParam_);
  }

  std::uint8_t reportedA_ = 0;
  int reportedB_ = 0;
  std::uint8_t gateThreshold_ = 120;
  std::uint8_t gateDisable_ = 120;
  std::uint8_t gateParam_ = 10;
  int gateChanged_ = 0;
};

}  // namespace korvex
