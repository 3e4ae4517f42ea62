#include "editors/FilterPanelPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "filters/CFStatic.h"

namespace korvex {

namespace {

// The page has no channel columns of its own: the channels are the tabs above the panel.
ColumnSet NoColumns(const ColumnSet& channels) {
  ColumnSet none = channels;
  none.count = 0;
  return none;
}

}  // namespace

FilterPanelPage::FilterPanelPage(ChannelPageHost& host, const ColumnSet& channels, QWidget* parent)
    : ChannelPage(host, NoColumns(channels), LinkRule::kNone, parent),
      channels_(channels),
      graph_(host.Graph()) {
  contentWidget_ = new QWidget(this);
  content_ = new QVBoxLayout(contentWidget_);
  content_->setContentsMargins(0, 0, 0, 0);
  content_->setSpacing(0);
  top_ = new QHBoxLayout;
  top_->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabBar(contentWidget_);
  tabs_->setExpanding(false);
  top_->addWidget(tabs_);
  content_->addLayout(top_);
  AddHeader(contentWidget_);

  // Every channel's tab until the first refresh, so the window is sized with the tab row.
  SetTabs(channels_.count);
  connect(tabs_, &QTabBar::currentChanged, this, &FilterPanelPage::OnChannelTab);
  if (graph_ != nullptr) {
    connect(graph_.data(), &CFStatic::filterDragged, this, [this](int element) {
      if (graph_->Owner() == this) {
        FollowDrag(element);
      }
    });
  }
}

FilterPanelPage::~FilterPanelPage() {
  ReleaseGraph();
}

CFStatic* FilterPanelPage::Graph() const {
  return graph_.data();
}

int FilterPanelPage::ChannelCount() const {
  const int shown =
      channels_.followsConfiguration ? Host().ShownChannels(channels_.side) : channels_.count;
  return std::clamp(shown, 1, channels_.count);
}

void FilterPanelPage::SetTabs(int count) {
  const bool was = std::exchange(loading_, true);
  while (tabs_->count() > count) {
    tabs_->removeTab(tabs_->count() - 1);
  }
  while (tabs_->count() < count) {
    tabs_->addTab(QString::fromStdString(channels_.Title(tabs_->count())));
  }
  loading_ = was;
}

void FilterPanelPage::Refresh() {
  SetTabs(ChannelCount());
  const Selection& selection = Host().CurrentSelection(PageSide());
  Load(std::clamp(selection.channel, 0, tabs_->count() - 1));
}

void FilterPanelPage::OnChannelTab(int index) {
  if (loading_ || index < 0) {
    return;
  }
  Host().CurrentSelection(PageSide()).channel = index;
  Load(index);
}

void FilterPanelPage::Load(int channel) {
  const bool was = std::exchange(loading_, true);
  tabs_->setCurrentIndex(channel);
  loading_ = was;
  SetPanelChannel(channel);
  if (isVisible()) {
    TakeGraph();
  }
  LoadPanel();
}

bool FilterPanelPage::eventFilter(QObject* watched, QEvent* event) {
  // A press anywhere on the page (the base class watches every child) makes it the graph's
  // owner again, so the graph edits and highlights the channel whose fields are used.
  if (event->type() == QEvent::MouseButtonPress && graph_ != nullptr && graph_->Owner() != this &&
      isVisible()) {
    TakeGraph();
    LoadPanel();
  }
  return ChannelPage::eventFilter(watched, event);
}

void FilterPanelPage::showEvent(QShowEvent* event) {
  ChannelPage::showEvent(event);
  TakeGraph();
  // The graph shows the channel being edited.
  LoadPanel();
}

void FilterPanelPage::hideEvent(QHideEvent* event) {
  ReleaseGraph();
  ChannelPage::hideEvent(event);
}

void FilterPanelPage::TakeGraph() {
  if (graph_ == nullptr) {
    return;
  }
  graph_->SetMode(GraphMode());
  graph_->SetOwner(this);
}

void FilterPanelPage::ReleaseGraph() {
  if (graph_ != nullptr && graph_->Owner() == this) {
    graph_->SetMode(CFStatic::kOverview);
    graph_->SetOwner(nullptr);
  }
}

}  // namespace korvex
