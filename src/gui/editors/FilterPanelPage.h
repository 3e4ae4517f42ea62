// What the channel windows' filter pages share (the EQ tab, the output crossover tab): one
// filter panel for one channel at a time, under a tab per channel of the side. The tab shown
// follows the screen's selection and choosing a tab selects that channel for every page of the
// window. While the page is shown it owns the response graph in its editing mode, so the
// graph's markers can be dragged and the panel follows the drags; hidden or gone, it gives the
// graph back. When both channel windows show a filter page, the one last shown or clicked owns
// the graph.
#pragma once

#include <QPointer>

#include "editors/ChannelPage.h"

class QHBoxLayout;
class QTabBar;
class QVBoxLayout;

namespace korvex {

class CFStatic;

class FilterPanelPage : public ChannelPage {
  Q_OBJECT

 public:
  FilterPanelPage(ChannelPageHost& host, const ColumnSet& channels, QWidget* parent);
  ~FilterPanelPage() override;

  // Shows the selected channel's filters (the first channel shown when the selection is beyond
  // the processor's configuration).
  void Refresh() override;
  [[nodiscard]] QTabBar* ChannelTabs() const { return tabs_; }
  // The channel whose filters the panel shows.
  [[nodiscard]] virtual int EditedChannel() const = 0;

 protected:
  // The row above the panel (the channel tabs first) and the column below it, for the
  // subclass to add its panel and buttons to.
  [[nodiscard]] QHBoxLayout& TopRow() const { return *top_; }
  [[nodiscard]] QVBoxLayout& Content() const { return *content_; }
  [[nodiscard]] QWidget& ContentWidget() const { return *contentWidget_; }
  [[nodiscard]] CFStatic* Graph() const;
  [[nodiscard]] bool Inputs() const { return channels_.side == Side::Input; }

  // The graph mode the page edits in while it owns the graph.
  [[nodiscard]] virtual int GraphMode() const = 0;
  // Points the panel at `channel` (before the page takes the graph).
  virtual void SetPanelChannel(int channel) = 0;
  // Fills the panel from the records and shows the channel in the graph.
  virtual void LoadPanel() = 0;
  // A drag in the graph changed element `element` of the channel's chain.
  virtual void FollowDrag(int element) = 0;

  void LoadColumn(int /*channel*/) override {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  [[nodiscard]] int ChannelCount() const;
  void SetTabs(int count);
  void OnChannelTab(int index);
  void Load(int channel);
  void TakeGraph();
  void ReleaseGraph();

  ColumnSet channels_;
  QPointer<CFStatic> graph_;
  QWidget* contentWidget_ = nullptr;
  QVBoxLayout* content_ = nullptr;
  QHBoxLayout* top_ = nullptr;
  QTabBar* tabs_ = nullptr;
  bool loading_ = false;
};

}  // namespace korvex
