#include "editors/EqPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "filters/CFStatic.h"
#include "filters/EQDlg.h"
#include "filters/EqTextActions.h"

namespace korvex {

namespace {

// The page has no channel columns of its own: the channels are the tabs above the panel.
ColumnSet NoColumns(const ColumnSet& channels) {
  ColumnSet none = channels;
  none.count = 0;
  return none;
}

}  // namespace

EqPage::EqPage(ChannelPageHost& host, const EqPageRow& row, QWidget* parent)
    : ChannelPage(host, NoColumns(row.channels), LinkRule::kNone, parent),
      row_(row),
      graph_(host.Graph()) {
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabBar(content);
  tabs_->setExpanding(false);
  top->addWidget(tabs_);
  layout->addLayout(top);
  // Eight band columns are wider than most channel windows: the panel scrolls sideways.
  panel_ = new EQDlg;
  panel_->Attach(&Data(), graph_.data());
  auto* scroller = new QScrollArea(content);
  scroller->setWidget(panel_);
  scroller->setWidgetResizable(false);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setMinimumHeight(panel_->sizeHint().height() +
                             scroller->horizontalScrollBar()->sizeHint().height());
  layout->addWidget(scroller, 1);
  AddHeader(content);
  textActions_ = new EqTextActions(*panel_, Data(), *this);
  const EqTextActions::Buttons buttons = textActions_->AddButtons(*top, *content);
  import_ = buttons.importEq;
  export_ = buttons.exportEq;
  // Beside the channel tabs: the page may be wider than the window shows.
  top->addStretch(1);

  // Every channel's tab until the first refresh, so the window is sized with the tab row.
  SetTabs(row_.channels.count);
  connect(tabs_, &QTabBar::currentChanged, this, &EqPage::OnChannelTab);
  if (graph_ != nullptr) {
    connect(graph_.data(), &CFStatic::filterDragged, this, [this](int element) {
      if (graph_->Owner() == this) {
        panel_->RefreshBand(element);
      }
    });
  }
}

EqPage::~EqPage() {
  ReleaseGraph();
}

QSize EqPage::sizeHint() const {
  return {minimumSizeHint().width(), ChannelPage::sizeHint().height()};
}

int EqPage::ChannelCount() const {
  const ColumnSet& channels = row_.channels;
  const int shown =
      channels.followsConfiguration ? Host().ShownChannels(channels.side) : channels.count;
  return std::clamp(shown, 1, channels.count);
}

void EqPage::SetTabs(int count) {
  const bool was = std::exchange(loading_, true);
  while (tabs_->count() > count) {
    tabs_->removeTab(tabs_->count() - 1);
  }
  while (tabs_->count() < count) {
    tabs_->addTab(QString::fromStdString(row_.channels.Title(tabs_->count())));
  }
  loading_ = was;
}

void EqPage::Refresh() {
  SetTabs(ChannelCount());
  Selection& selection = Host().CurrentSelection(PageSide());
  const int channel = std::clamp(selection.channel, 0, tabs_->count() - 1);
  Load(channel);
}

void EqPage::OnChannelTab(int index) {
  if (loading_ || index < 0) {
    return;
  }
  Host().CurrentSelection(PageSide()).channel = index;
  Load(index);
}

void EqPage::Load(int channel) {
  const bool was = std::exchange(loading_, true);
  tabs_->setCurrentIndex(channel);
  loading_ = was;
  panel_->SetChannel(Inputs(), channel);
  panel_->InitRanges();
  if (isVisible()) {
    TakeGraph();
  }
  panel_->LoadChannel();
}

bool EqPage::eventFilter(QObject* watched, QEvent* event) {
  // A press anywhere on the page (the base class watches every child) makes it the graph's
  // owner again, so the graph edits and highlights the channel whose fields are used.
  if (event->type() == QEvent::MouseButtonPress && graph_ != nullptr && graph_->Owner() != this &&
      isVisible()) {
    TakeGraph();
    panel_->LoadChannel();
  }
  return ChannelPage::eventFilter(watched, event);
}

void EqPage::showEvent(QShowEvent* event) {
  ChannelPage::showEvent(event);
  TakeGraph();
  // The graph shows the channel being edited.
  panel_->LoadChannel();
}

void EqPage::hideEvent(QHideEvent* event) {
  ReleaseGraph();
  ChannelPage::hideEvent(event);
}

void EqPage::TakeGraph() {
  if (graph_ == nullptr) {
    return;
  }
  graph_->SetMode(Inputs() ? CFStatic::kInputEq : CFStatic::kOutputEq);
  graph_->SetOwner(this);
}

void EqPage::ReleaseGraph() {
  if (graph_ != nullptr && graph_->Owner() == this) {
    graph_->SetMode(CFStatic::kOverview);
    graph_->SetOwner(nullptr);
  }
}

}  // namespace korvex
