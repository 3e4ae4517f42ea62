// The EQ page of a channel window (rows `48InPutEQDlg`, `Dsp24OutEQDlg`, ...): the parametric
// EQ panel of one channel under a tab per channel of the side, editing in the graph's input or
// output EQ mode, with "Import EQ..." and "Export EQ..." beside the channel tabs.
#pragma once

#include "editors/FilterPanelPage.h"

class QPushButton;

namespace korvex {

class EQDlg;
class EqTextActions;

class EqPage : public FilterPanelPage {
  Q_OBJECT

 public:
  EqPage(ChannelPageHost& host, const EqPageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kEq; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] int EditedChannel() const override;

  // As wide as the page can shrink: the block pages set the window's width, and the panel
  // scrolls sideways within it.
  [[nodiscard]] QSize sizeHint() const override;

  [[nodiscard]] EQDlg* Panel() const { return panel_; }
  // "Import EQ..." and "Export EQ..." of the channel shown, as in the EQ popups.
  [[nodiscard]] QPushButton* ImportButton() const { return import_; }
  [[nodiscard]] QPushButton* ExportButton() const { return export_; }
  [[nodiscard]] EqTextActions& TextActions() const { return *textActions_; }

 protected:
  [[nodiscard]] int GraphMode() const override;
  void SetPanelChannel(int channel) override;
  void LoadPanel() override;
  void FollowDrag(int element) override;

 private:
  const EqPageRow& row_;
  EQDlg* panel_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* export_ = nullptr;
  EqTextActions* textActions_ = nullptr;
};

}  // namespace korvex
