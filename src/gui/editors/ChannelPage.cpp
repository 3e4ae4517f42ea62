/*
 * A row of framed columns, one per channel, with a trailing stretch so the frames keep to the
 * left. Refresh first sets which frames are visible, then lets the subclass apply the
 * configuration. It then loads only the shown columns and highlights the selected channel. Event
 * filters, installed on first show, turn a left press anywhere inside a frame into choosing that
 * channel. FollowLinks reloads, and for the link lists updates, the columns of channels linked to
 * an edited one.
 */
#include "editors/ChannelPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "controls/FocusKeys.h"
#include "controls/SxGroupBox.h"

namespace korvex {

namespace {

constexpr int kFrameMarginX = 8;
constexpr int kFrameTop = 18;
constexpr int kFrameBottom = 6;
constexpr int kSpacing = 4;

QColor ToQColor(Rgb rgb) {
  return {rgb.r, rgb.g, rgb.b};
}

}  // namespace

ChannelPage::ChannelPage(ChannelPageHost& host, const ColumnSet& columns, LinkRule link,
                         QWidget* parent)
    : QWidget(parent), host_(host), columns_(columns), link_(link) {
  setFocusPolicy(Qt::ClickFocus);
  pageLayout_ = new QVBoxLayout(this);
  pageLayout_->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
  auto* row = new QHBoxLayout();
  row->setSpacing(kSpacing);
  pageLayout_->addLayout(row);
  // frames_ and columnLayouts_ are indexed by channel, in column order.
  for (int i = 0; i < columns_.count; ++i) {
    auto* frame = new SxGroupBox(QString::fromStdString(columns_.Title(i)), this);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(kFrameMarginX, kFrameTop, kFrameMarginX, kFrameBottom);
    inside->setSpacing(kSpacing);
    row->addWidget(frame);
    frames_.push_back(frame);
    columnLayouts_.push_back(inside);
  }
  row->addStretch(1);
}

bool ChannelPage::ColumnShown(int channel) const {
  if (channel < 0 || channel >= columns_.count) {
    return false;
  }
  // Channels out of range are never shown, so a selection of -1 is harmless. For example, with 8
  // columns that follow the configuration and 6 shown channels, columns 6 and 7 are hidden.
  return !columns_.followsConfiguration || channel < host_.ShownChannels(columns_.side);
}

SxGroupBox* ChannelPage::Frame(int channel) const {
  return frames_.at(static_cast<std::size_t>(channel));
}

QVBoxLayout* ChannelPage::ColumnLayout(int channel) const {
  return columnLayouts_.at(static_cast<std::size_t>(channel));
}

void ChannelPage::AddHeader(QWidget* header) {
  // Index 0 puts the header above the row of columns.
  pageLayout_->insertWidget(0, header);
}

void ChannelPage::Refresh() {
  for (int i = 0; i < columns_.count; ++i) {
    Frame(i)->setVisible(ColumnShown(i));
  }
  ApplyConfiguration();
  for (int i = 0; i < columns_.count; ++i) {
    if (ColumnShown(i)) {
      LoadColumn(i);
    }
  }
  // Visibility is set before loading, so hidden columns are skipped and the selected channel is
  // highlighted only if its column is shown.
  const int selected = host_.CurrentSelection(columns_.side).channel;
  if (HighlightsOnRefresh() && ColumnShown(selected)) {
    Highlight(selected);
    OnChannelChosen(selected);
  }
}

void ChannelPage::Highlight(int channel) {
  // Choosing the same channel again changes nothing. An invalid QColor resets the old frame, and
  // -1 clears the highlight without setting a new one.
  if (highlighted_ == channel) {
    return;
  }
  if (highlighted_ >= 0) {
    Frame(highlighted_)->SetFrameColor(QColor());
  }
  highlighted_ = channel;
  if (channel >= 0) {
    const Rgb colour = WithRecord(channel, [](auto& record) { return record.GetColor(); });
    Frame(channel)->SetFrameColor(ToQColor(colour));
  }
}

void ChannelPage::FollowLinks(int channel, bool typed,
                              const std::function<void(int)>& applyToPeer) {
  // Under kListTypedOnly, an edit that was not typed leaves its linked channels untouched.
  if (link_ == LinkRule::kListTypedOnly && !typed) {
    return;
  }
  for (int peer : LinkedColumns(channel)) {
    // Only the link lists copy the value to each peer. Under kGroups, peers are only reloaded.
    if ((link_ == LinkRule::kList || link_ == LinkRule::kListTypedOnly) && applyToPeer) {
      applyToPeer(peer);
    }
    if (ColumnShown(peer)) {
      LoadColumn(peer);
    }
  }
}

std::vector<int> ChannelPage::LinkedColumns(int channel) const {
  const bool isOutput = columns_.side == Side::Output;
  switch (link_) {
    case LinkRule::kNone:
      return {};
    case LinkRule::kGroups: {
      const LinkGroups* groups = Data().GetLinkGroups();
      // With no link groups, no channel is linked.
      if (groups == nullptr) {
        return {};
      }
      return isOutput ? groups->LinkedOutputs(channel) : groups->LinkedInputs(channel);
    }
    case LinkRule::kList:
    case LinkRule::kListTypedOnly:
      return host_.Links().LinkedPeers(isOutput, channel);
  }
  return {};
}

// --- Choosing a channel with the mouse -------------------------------------------------------

void ChannelPage::showEvent(QShowEvent* event) {
  if (!watching_) {
    // Presses on the controls inside a frame choose the channel too; the controls exist by
    // the time the page is first shown.
    watching_ = true;
    // The filters are installed only once. Controls created after the first show are not watched.
    WatchPresses(this);
  }
  QWidget::showEvent(event);
}

void ChannelPage::WatchPresses(QWidget* widget) {
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    child->installEventFilter(this);
  }
}

bool ChannelPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton) {
      ChooseChannelAt(press->globalPosition().toPoint());
    }
  }
  // The press is never consumed, so the control under the mouse still receives it.
  return QWidget::eventFilter(watched, event);
}

void ChannelPage::ChooseChannelAt(const QPoint& globalPosition) {
  for (int i = 0; i < columns_.count; ++i) {
    SxGroupBox* frame = Frame(i);
    // Hidden frames are skipped. The first frame containing the point wins.
    if (!frame->isVisible() || !frame->rect().contains(frame->mapFromGlobal(globalPosition))) {
      continue;
    }
    Selection& selection = host_.CurrentSelection(columns_.side);
    // The selection and the highlight are updated only when either differs. OnChannelChosen runs
    // even when both already match.
    if (selection.channel != i || highlighted_ != i) {
      selection.channel = i;
      Highlight(i);
    }
    OnChannelChosen(i);
    return;
  }
}

void ChannelPage::keyPressEvent(QKeyEvent* event) {
  // Keys that TakeFocusOnEnterOrEscape does not take go on to the base class.
  if (!TakeFocusOnEnterOrEscape(*this, event)) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace korvex
