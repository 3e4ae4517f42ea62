/*
 * Builds the crossover page: a FilterPanelPage whose content area holds one XOverDlg attached to
 * the page's data and the graph. The base class drives channel switches, loads and graph drags
 * through the overrides below, each of which forwards to that panel.
 */
#include "editors/XOverPage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "filters/CFStatic.h"
#include "filters/XOverDlg.h"

namespace korvex {

XOverPage::XOverPage(ChannelPageHost& host, const XOverPageRow& row, QWidget* parent)
    : FilterPanelPage(host, row.channels, parent), row_(row) {
  TopRow().addStretch(1);
  panel_ = new XOverDlg(&ContentWidget());
  panel_->Attach(&Data(), Graph());
  Content().addWidget(panel_, 0, Qt::AlignLeft | Qt::AlignTop);
  Content().addStretch(1);
}

int XOverPage::EditedChannel() const {
  return panel_->Channel();
}

int XOverPage::GraphMode() const {
  return CFStatic::kCrossover;
}

void XOverPage::SetPanelChannel(int channel) {
  panel_->SetChannel(channel);
}

void XOverPage::LoadPanel() {
  // The graph's crossover mode shows and drags the current output's two filters.
  if (CFStatic* graph = Graph(); graph != nullptr && graph->Owner() == this) {
    graph->SetCurrentOutput(panel_->Channel());
  }
  panel_->LoadChannel();
}

void XOverPage::FollowDrag(int element) {
  panel_->RefreshFrequency(element);
}

}  // namespace korvex
