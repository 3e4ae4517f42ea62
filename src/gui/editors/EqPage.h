// The EQ page of a channel window (rows `48InPutEQDlg`, `Dsp24OutEQDlg`, ...): the parametric
// EQ panel of one channel under a tab per channel of the side. The tab shown follows the
// screen's selection and choosing a tab selects that channel for every page of the window.
// While the page is shown it owns the response graph (input or output EQ mode), so bands can
// be dragged there and the panel follows the drags; hidden or gone, it gives the graph back.
// When both channel windows show their EQ tab, the one last shown or clicked owns the graph.
#pragma once

#include <QPointer>

#include "editors/ChannelPage.h"

class QPushButton;
class QTabBar;

namespace korvex {

class CFStatic;
class EQDlg;
class EqTextActions;

class EqPage : public ChannelPage {
  Q_OBJECT

 public:
  EqPage(ChannelPageHost& host, const EqPageRow& row, QWidget* parent = nullptr);
  ~EqPage() override;

  [[nodiscard]] PageKind Kind() const override { return PageKind::kEq; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  // Shows the selected channel's bands (the first channel shown when the selection is beyond
  // the processor's configuration).
  void Refresh() override;

  // As wide as the page can shrink: the block pages set the window's width, and the panel
  // scrolls sideways within it.
  [[nodiscard]] QSize sizeHint() const override;

  [[nodiscard]] QTabBar* ChannelTabs() const { return tabs_; }
  [[nodiscard]] EQDlg* Panel() const { return panel_; }
  // "Import EQ..." and "Export EQ..." of the channel shown, as in the EQ popups.
  [[nodiscard]] QPushButton* ImportButton() const { return import_; }
  [[nodiscard]] QPushButton* ExportButton() const { return export_; }
  [[nodiscard]] EqTextActions& TextActions() const { return *textActions_; }

 protected:
  void LoadColumn(int /*channel*/) override {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  [[nodiscard]] bool Inputs() const { return row_.channels.side == Side::Input; }
  [[nodiscard]] int ChannelCount() const;
  void SetTabs(int count);
  void OnChannelTab(int index);
  void Load(int channel);
  void TakeGraph();
  void ReleaseGraph();

  const EqPageRow& row_;
  QPointer<CFStatic> graph_;
  QTabBar* tabs_ = nullptr;
  EQDlg* panel_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* export_ = nullptr;
  EqTextActions* textActions_ = nullptr;
  bool loading_ = false;
};

}  // namespace korvex
