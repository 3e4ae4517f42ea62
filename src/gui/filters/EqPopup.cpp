/*
 * A tool window that puts a tab bar of channels over one EQ panel and shares one response graph
 * with the other editors. ShowFor sizes the tabs for the configuration, clamps the channel, points
 * the panel at it, takes the graph and loads the bands; a clicked tab does the same and reports
 * the new channel through channelChanged. The graph is taken by setting its mode and owner, and
 * given back on hide or close only while this popup still owns it, so a popup that lost the graph
 * to another editor leaves it alone.
 */
#include "filters/EqPopup.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/FocusKeys.h"
#include "filters/CFStatic.h"
#include "filters/EQDlg.h"
#include "filters/EqTextActions.h"
#include "filters/PopupPlacement.h"

namespace korvex {

EqPopup::EqPopup(const EqPopupKind& kind, CAudio_Data& dataSet, CFStatic& graph, QWidget* parent)
    : QWidget(parent, Qt::Tool), kind_(kind), graph_(graph) {
  setObjectName(QString::fromLatin1(kind.module));
  setWindowTitle(QStringLiteral("EQ"));
  // Showing the popup does not take activation away from the main window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 4, 0);
  tabs_ = new QTabBar(this);
  tabs_->setExpanding(false);
  top->addWidget(tabs_);
  top->addStretch(1);
  layout->addLayout(top);
  panel_ = new EQDlg(this);
  panel_->Attach(&dataSet, &graph);
  layout->addWidget(panel_);
  // The import and export buttons are added to the top row after the stretch, so they sit at its
  // right end.
  textActions_ = new EqTextActions(*panel_, dataSet, *this);
  const EqTextActions::Buttons buttons = textActions_->AddButtons(*top, *this);
  import_ = buttons.importEq;
  export_ = buttons.exportEq;
  // An empty size in the kind leaves the layout's own size.
  if (!kind.size.isEmpty()) {
    resize(kind.size);
  }
  connect(tabs_, &QTabBar::tabBarClicked, this, &EqPopup::OnTab);
  // The graph is shared, so drags are answered only while this popup owns it.
  connect(&graph_, &CFStatic::filterDragged, this, [this](int element) {
    if (graph_.Owner() == this) {
      panel_->RefreshBand(element);
    }
  });
}

int EqPopup::Channel() const {
  return panel_->Channel();
}

// Existing tabs are kept; tabs are removed from the end or added by index, so 4 tabs trimmed to 2
// drops tabs 3 and 2.
void EqPopup::SetTabs(int count) {
  while (tabs_->count() > count) {
    tabs_->removeTab(tabs_->count() - 1);
  }
  while (tabs_->count() < count) {
    tabs_->addTab(kind_.TabName(tabs_->count()));
  }
}

void EqPopup::ShowFor(int channel, int configuration) {
  SetTabs(kind_.TabCount(configuration));
  // A channel past the last tab falls back to it: channel 5 with 4 tabs shows tab 3.
  const int shown = std::clamp(channel, 0, tabs_->count() - 1);
  tabs_->setCurrentIndex(shown);
  panel_->SetChannel(kind_.inputs, shown);
  panel_->InitRanges();
  // The graph is switched to this popup's mode and owner before the channel's bands are loaded.
  TakeGraph();
  panel_->LoadChannel();
  // Placement happens only on first show, so an open popup stays where the user moved it.
  if (!isVisible()) {
    PlacePopup(*this, *parentWidget()->window(), kind_.offset);
  }
  show();
}

void EqPopup::OnTab(int index) {
  // Qt reports -1 for a click outside every tab; clicking the shown tab reloads nothing.
  if (index < 0 || index == panel_->Channel()) {
    return;
  }
  tabs_->setCurrentIndex(index);
  panel_->SetChannel(kind_.inputs, index);
  TakeGraph();
  panel_->LoadChannel();
  emit channelChanged(index);
}

void EqPopup::Reload() {
  // A hidden popup is not refreshed here; the next ShowFor loads the channel anyway.
  if (isVisible()) {
    panel_->InitRanges();
    panel_->LoadChannel();
  }
}

void EqPopup::TakeGraph() {
  graph_.SetMode(kind_.inputs ? CFStatic::kInputEq : CFStatic::kOutputEq);
  graph_.SetOwner(this);
}

void EqPopup::ReleaseGraph() {
  // Another editor may have taken the graph since; only the owner resets it to the overview.
  if (graph_.Owner() == this) {
    graph_.SetMode(CFStatic::kOverview);
    graph_.SetOwner(nullptr);
  }
}

void EqPopup::HideEditor() {
  ReleaseGraph();
  hide();
}

void EqPopup::closeEvent(QCloseEvent* event) {
  ReleaseGraph();
  QWidget::closeEvent(event);
  emit closed();
}

void EqPopup::keyPressEvent(QKeyEvent* event) {
  if (!TakeFocusOnEnterOrEscape(*panel_, event)) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace korvex
