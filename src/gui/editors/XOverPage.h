// The crossover page of an output channel window (rows `Dsp24XOverDlg`, `Dsp26XOverDlg`,
// `Dsp48XoverDlg`): the "Hpf"/"Lpf" crossover panel of one output under a tab per output,
// editing in the graph's crossover mode, where the two filters' markers can be dragged.
#pragma once

#include "editors/FilterPanelPage.h"

namespace korvex {

class XOverDlg;

class XOverPage : public FilterPanelPage {
  Q_OBJECT

 public:
  XOverPage(ChannelPageHost& host, const XOverPageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kXover; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] int EditedChannel() const override;
  [[nodiscard]] XOverDlg* Panel() const { return panel_; }

 protected:
  [[nodiscard]] int GraphMode() const override;
  void SetPanelChannel(int channel) override;
  void LoadPanel() override;
  void FollowDrag(int element) override;

 private:
  const XOverPageRow& row_;
  XOverDlg* panel_ = nullptr;
};

}  // namespace korvex
