// The mixer ("Mixer") or source ("Source") page of an output window (rows `Dsp24MixerDlg` ...
// `Dsp48OutMixerDlg`): per output one box per input; a ticked box feeds that input into the
// output. A click stores the output's new source mask and draws it in the routing diagram.
#pragma once

#include <vector>

#include "editors/ChannelPage.h"

class QCheckBox;

namespace korvex {

class MixerPage : public ChannelPage {
  Q_OBJECT

 public:
  MixerPage(ChannelPageHost& host, const MixerPageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kMixer; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] QCheckBox* BoxOf(int output, int input) const;

 protected:
  void LoadColumn(int output) override;
  void ApplyConfiguration() override;

 private:
  [[nodiscard]] bool InputShown(int input) const;
  void Click(int output, int input, bool ticked);

  const MixerPageRow& row_;
  std::vector<std::vector<QCheckBox*>> boxes_;  // [output][input]
};

}  // namespace korvex
