// The gain page of a channel window (the rows `48InGainDlg`, `Dsp24GainDlg`, ...): per channel
// a fader and a level field in dB. Every change goes into the channel record at once (which
// copies it to linked records and marks it for the next transmit tick) and redraws the graph.
#pragma once

#include <vector>

#include "editors/ChannelPage.h"

namespace korvex {

class Fader;
class NumEdit;

class GainPage : public ChannelPage {
  Q_OBJECT

 public:
  GainPage(ChannelPageHost& host, const GainPageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kGain; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] Fader* FaderOf(int channel) const;
  [[nodiscard]] NumEdit* FieldOf(int channel) const;

 protected:
  void LoadColumn(int channel) override;
  void OnChannelChosen(int channel) override;

 private:
  void Apply(int channel, int code, bool typed);

  const GainPageRow& row_;
  std::vector<Fader*> faders_;
  std::vector<NumEdit*> fields_;
};

}  // namespace korvex
