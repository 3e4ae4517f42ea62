// The noise gate page of the 4x8 input window (row `NoiseGateDlg`): per input a fader and a
// threshold field with arrows, -120 to +10 dBu in whole steps. Inputs of one link group follow.
#pragma once

#include <vector>

#include "editors/ChannelPage.h"

namespace korvex {

class Fader;
class NumEdit;
class NumSpin;

class NoiseGatePage : public ChannelPage {
  Q_OBJECT

 public:
  NoiseGatePage(ChannelPageHost& host, const GatePageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kGate; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] Fader* FaderOf(int input) const;
  [[nodiscard]] NumEdit* FieldOf(int input) const;
  [[nodiscard]] NumSpin* SpinOf(int input) const;

 protected:
  void LoadColumn(int input) override;
  void OnChannelChosen(int input) override;

 private:
  void Apply(int input, int code, bool typed);

  const GatePageRow& row_;
  std::vector<Fader*> faders_;
  std::vector<NumEdit*> fields_;
  std::vector<NumSpin*> spins_;
};

}  // namespace korvex
