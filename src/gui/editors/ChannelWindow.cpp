/*
 * Builds one tool window from a window row and keeps its tab in step with the host's selection for
 * the row's side. The constructor asks MakeChannelPage for each tab of the row and records every
 * result in pages_, null ones included, so page indexes match the row's tab indexes; only built
 * pages get a tab. Refresh pulls the selected page from the host and switches tabs under the
 * switching_ guard. A tab the user picks goes through OnTabChosen, which writes the page index
 * back into the selection.
 */
#include "editors/ChannelWindow.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "controls/FocusKeys.h"
#include "editors/ChannelPage.h"
#include "editors/DelayPage.h"
#include "editors/EqPage.h"
#include "editors/GainPage.h"
#include "editors/LimitPage.h"
#include "editors/MixerPage.h"
#include "editors/NoiseGatePage.h"
#include "editors/XOverPage.h"

namespace korvex {

namespace {

constexpr int kConfiguration24 = 0x24;
constexpr int kConfiguration26 = 0x26;

}  // namespace

// Each kind looks up its row by tab.page in its own table; a page name that table lacks, or a kind
// outside the switch, falls through to null.
ChannelPage* MakeChannelPage(ChannelPageHost& host, const TabRow& tab, QWidget* parent) {
  switch (tab.kind) {
    case PageKind::kGain:
      if (const auto* row = FindRow(GainPageRows(), tab.page)) {
        return new GainPage(host, *row, parent);
      }
      break;
    case PageKind::kDelay:
      if (const auto* row = FindRow(DelayPageRows(), tab.page)) {
        return new DelayPage(host, *row, parent);
      }
      break;
    case PageKind::kLimit:
      if (const auto* row = FindRow(LimitPageRows(), tab.page)) {
        return new LimitPage(host, *row, parent);
      }
      break;
    case PageKind::kMixer:
      if (const auto* row = FindRow(MixerPageRows(), tab.page)) {
        return new MixerPage(host, *row, parent);
      }
      break;
    case PageKind::kGate:
      if (const auto* row = FindRow(GatePageRows(), tab.page)) {
        return new NoiseGatePage(host, *row, parent);
      }
      break;
    case PageKind::kEq:
      if (const auto* row = FindRow(EqPageRows(), tab.page)) {
        return new EqPage(host, *row, parent);
      }
      break;
    case PageKind::kXover:
      if (const auto* row = FindRow(XOverPageRows(), tab.page)) {
        return new XOverPage(host, *row, parent);
      }
      break;
  }
  return nullptr;
}

ChannelWindow::ChannelWindow(ChannelPageHost& host, const ChannelWindowRow& row,
                             int configurationCode, QWidget* owner)
    : QWidget(owner, Qt::Tool), host_(host), row_(row) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(row_.side == Side::Input ? QStringLiteral("Input") : QStringLiteral("Output"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The window keeps the size its row gives it, even below what its pages would like.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  for (const TabRow& tab : row_.Tabs()) {
    ChannelPage* page = MakeChannelPage(host_, tab, tabs_);
    // Null pages are kept too, so row_.TabOf results index pages_ directly, while the tab widget's
    // own indexes can be lower.
    pages_.push_back(page);
    if (page != nullptr) {
      tabs_->addTab(
          page, QString::fromUtf8(tab.caption.data(), static_cast<qsizetype>(tab.caption.size())));
    }
  }
  // Connected only after the tabs are added, so adding them does not write the selection through
  // OnTabChosen during construction.
  connect(tabs_, &QTabWidget::currentChanged, this, &ChannelWindow::OnTabChosen);
  // Placed after the pages exist, because the fallback size is the size hint they produce.
  Place(configurationCode, owner);
}

ChannelPage* ChannelWindow::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size())) {
    return nullptr;
  }
  return pages_[static_cast<std::size_t>(index)];
}

ChannelPage* ChannelWindow::PageOf(PageKind kind) const {
  return Page(row_.TabOf(kind));
}

void ChannelWindow::Place(int configurationCode, QWidget* owner) {
  const int left = owner != nullptr ? owner->window()->geometry().left() : 0;
  // With xFromMain set, x is an offset from the main window's left edge (left 100, x 640 gives
  // 740); y is always taken as it stands.
  const QPoint at(row_.xFromMain ? left + row_.x : row_.x, row_.y);
  QSize size = sizeHint();
  // A size the row gives for the configuration replaces the size hint only when its width is above
  // zero; any other code keeps the hint.
  if (configurationCode == kConfiguration24 && row_.width24 > 0) {
    size = {row_.width24, row_.height24};
  } else if (configurationCode == kConfiguration26 && row_.width26 > 0) {
    size = {row_.width26, row_.height26};
  }
  resize(size);
  move(at);
}

void ChannelWindow::Refresh() {
  const int wanted = host_.CurrentSelection(row_.side).page;
  // An index whose page could not be built leaves shown_ as it is.
  if (wanted != shown_ && Page(wanted) != nullptr) {
    shown_ = wanted;
    // Guards against the currentChanged signal that setCurrentWidget emits: the selection already
    // holds this page. Restoring the previous value instead of false keeps an outer guard in
    // force.
    const bool was = std::exchange(switching_, true);
    tabs_->setCurrentWidget(Page(wanted));
    switching_ = was;
  }
  // Only the shown page is refreshed; another page is refreshed when its tab is chosen.
  if (ChannelPage* page = Page(shown_)) {
    page->Refresh();
  }
}

void ChannelWindow::HighPassChanged(int output) {
  // qobject_cast gives null unless the shown page is a LimitPage, so a hidden limiter page does
  // not follow the change.
  if (auto* limits = qobject_cast<LimitPage*>(Page(shown_))) {
    limits->HighPassChanged(output);
  }
}

void ChannelWindow::OnTabChosen(int tabIndex) {
  if (switching_) {
    return;
  }
  // Tab indexes and page indexes agree unless a page could not be built.
  ChannelPage* page = qobject_cast<ChannelPage*>(tabs_->widget(tabIndex));
  // The page index is found by searching pages_, because unbuilt pages shift the tabs: with row
  // tabs Gain, an unbuilt one, then Delay, tab 1 is page 2.
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (page == nullptr || found == pages_.end()) {
    return;
  }
  shown_ = static_cast<int>(found - pages_.begin());
  Selection& selection = host_.CurrentSelection(row_.side);
  selection.page = shown_;
  // Choosing the Gain tab of the output window points the graph at the selected output.
  if (row_.side == Side::Output && page->Kind() == PageKind::kGain) {
    host_.ShowOutputCurve(selection.channel);
  }
  page->Refresh();
  // The mixer page takes focus only when the row is marked for the 4x8 model screen.
  if (page->Kind() == PageKind::kMixer &&
      row_.screens[static_cast<std::size_t>(ScreenModel::k4x8)]) {
    page->setFocus(Qt::OtherFocusReason);
  }
}

void ChannelWindow::keyPressEvent(QKeyEvent* event) {
  if (!TakeFocusOnEnterOrEscape(*this, event)) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace korvex
