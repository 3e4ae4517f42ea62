/*
 * Wraps an EQDlg panel in a FilterPanelPage. The base class handles channel tabs and graph
 * ownership and calls SetPanelChannel, LoadPanel and FollowDrag; this page forwards each call to
 * the panel. The graph mode, input EQ or output EQ, follows the page's side.
 */
#include "editors/EqPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "filters/CFStatic.h"
#include "filters/EQDlg.h"
#include "filters/EqTextActions.h"

namespace korvex {

EqPage::EqPage(ChannelPageHost& host, const EqPageRow& row, QWidget* parent)
    : FilterPanelPage(host, row.channels, parent), row_(row) {
  // Eight band columns are wider than most channel windows: the panel scrolls sideways.
  panel_ = new EQDlg;
  // Graph() is null on a screen without a graph; the panel is attached to whatever it returns.
  panel_->Attach(&Data(), Graph());
  auto* scroller = new QScrollArea(&ContentWidget());
  scroller->setWidget(panel_);
  scroller->setWidgetResizable(false);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The minimum height adds the horizontal scrollbar, so the panel fits with vertical scrolling
  // turned off.
  scroller->setMinimumHeight(panel_->sizeHint().height() +
                             scroller->horizontalScrollBar()->sizeHint().height());
  Content().addWidget(scroller, 1);
  textActions_ = new EqTextActions(*panel_, Data(), *this);
  const EqTextActions::Buttons buttons = textActions_->AddButtons(TopRow(), ContentWidget());
  import_ = buttons.importEq;
  export_ = buttons.exportEq;
  // Beside the channel tabs: the page may be wider than the window shows.
  TopRow().addStretch(1);
}

QSize EqPage::sizeHint() const {
  return {minimumSizeHint().width(), ChannelPage::sizeHint().height()};
}

int EqPage::EditedChannel() const {
  return panel_->Channel();
}

int EqPage::GraphMode() const {
  return Inputs() ? CFStatic::kInputEq : CFStatic::kOutputEq;
}

void EqPage::SetPanelChannel(int channel) {
  panel_->SetChannel(Inputs(), channel);
  // The base class calls this before LoadPanel, so the ranges are reset for the new channel before
  // its values are loaded.
  panel_->InitRanges();
}

void EqPage::LoadPanel() {
  panel_->LoadChannel();
}

void EqPage::FollowDrag(int element) {
  panel_->RefreshBand(element);
}

}  // namespace korvex
