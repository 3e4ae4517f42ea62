/*
 * Keeps one Selection for each side and a QPointer for each window. The QPointer turns null once a
 * window is destroyed, so the next Open builds a new one. Open writes the channel and page into
 * the selection first; the window's Refresh then reads them back. As the pages' host, it forwards
 * data and write requests to the session. Curve and routing edits go to the graph and the routing
 * diagram, which may be null, and then to the screenChanged_ callback when one is set.
 */
#include "editors/ChannelWindows.h"

#include "controls/OutSelLine.h"
#include "editors/ChannelPage.h"
#include "editors/FilterPanelPage.h"
#include "filters/CFStatic.h"
#include "session/DeviceSession.h"

namespace korvex {

ChannelWindows::ChannelWindows(DeviceSession& session, QWidget& screen, CFStatic* graph,
                               COutSelLine* routing)
    : session_(session), screen_(screen), graph_(graph), routing_(routing) {
  inputSelection_.side = Side::Input;
  outputSelection_.side = Side::Output;
  // Both selections take the profile's model once, at construction.
  inputSelection_.modelKind = outputSelection_.modelKind = session_.Profile().model;
}

ChannelWindows::~ChannelWindows() {
  // The windows are closed here because their pages keep a reference to this host.
  CloseAll();
}

bool ChannelWindows::Handles(ScreenModel model, ScreenIntent editor) {
  const std::optional<PageKind> kind = KindOf(editor);
  if (!kind) {
    return false;
  }
  for (Side side : {Side::Input, Side::Output}) {
    const ChannelWindowRow* row = WindowRowFor(model, side);
    // A kind counts when either side's row for the model has a tab of it.
    if (row != nullptr && row->TabOf(*kind) >= 0) {
      return true;
    }
  }
  return false;
}

std::optional<PageKind> ChannelWindows::KindOf(ScreenIntent editor) {
  // Only these five intents map to a page, so Open cannot reach an EQ or crossover tab through an
  // intent.
  switch (editor) {
    case ScreenIntent::GainEditor:
      return PageKind::kGain;
    case ScreenIntent::DelayEditor:
      return PageKind::kDelay;
    case ScreenIntent::NoiseGateEditor:
      return PageKind::kGate;
    case ScreenIntent::LimitEditor:
      return PageKind::kLimit;
    case ScreenIntent::SourceEditor:
      return PageKind::kMixer;
    default:
      return std::nullopt;
  }
}

void ChannelWindows::Open(Side side, int channel, ScreenIntent editor) {
  const ChannelWindowRow* row = WindowRowFor(session_.Profile().model, side);
  const std::optional<PageKind> kind = KindOf(editor);
  if (row == nullptr || !kind) {
    return;
  }
  const int page = row->TabOf(*kind);
  // A row without a tab of this kind returns before the selection is touched.
  if (page < 0) {
    return;
  }
  QPointer<ChannelWindow>& window = side == Side::Input ? input_ : output_;
  Selection& selection = CurrentSelection(side);
  // The selection is written before Refresh, which reads selection.page and switches to that tab.
  selection.channel = channel;
  selection.page = page;
  if (window.isNull()) {
    // The configuration code is read only when the window is built; a window that is reused keeps
    // its first placement.
    window = new ChannelWindow(*this, *row, session_.ConfigurationCode(), &screen_);
  }
  window->Refresh();
  window->show();
  window->raise();
}

void ChannelWindows::HideAll() {
  Hide(Side::Input);
  Hide(Side::Output);
}

void ChannelWindows::Hide(Side side) {
  if (ChannelWindow* window = Window(side)) {
    window->hide();
  }
}

FilterPanelPage* ChannelWindows::ShownFilterPage(Side side) const {
  const ChannelWindow* window = Window(side);
  // A hidden window, a closed one, or a shown page that is not a FilterPanelPage all give null.
  if (window == nullptr || !window->isVisible()) {
    return nullptr;
  }
  return qobject_cast<FilterPanelPage*>(window->Page(window->ShownPage()));
}

bool ChannelWindows::FiltersEdited(Side side, int channel) const {
  const FilterPanelPage* page = ShownFilterPage(side);
  // True only when the shown filter tab's panel is on exactly this channel.
  return page != nullptr && page->EditedChannel() == channel;
}

void ChannelWindows::ReloadFilterPages() {
  for (Side side : {Side::Input, Side::Output}) {
    if (FilterPanelPage* page = ShownFilterPage(side)) {
      page->Refresh();
    }
  }
}

void ChannelWindows::HighPassChanged(int output) {
  // Only the output window is told; an input window never receives a high-pass change.
  if (!output_.isNull()) {
    output_->HighPassChanged(output);
  }
}

ChannelWindow* ChannelWindows::Window(Side side) const {
  return side == Side::Input ? input_.data() : output_.data();
}

void ChannelWindows::Reload() {
  for (ChannelWindow* window : {input_.data(), output_.data()}) {
    // Every window that still exists is refreshed, hidden ones included.
    if (window != nullptr) {
      window->Refresh();
    }
  }
}

void ChannelWindows::Close(Side side) {
  // The windows are the screen's children; they go now because their pages use this host.
  delete Window(side);
}

void ChannelWindows::CloseAll() {
  Close(Side::Input);
  Close(Side::Output);
}

Selection& ChannelWindows::CurrentSelection(Side side) {
  return side == Side::Input ? inputSelection_ : outputSelection_;
}

CAudio_Data& ChannelWindows::Data() {
  return session_.Data();
}

int ChannelWindows::ShownChannels(Side side) const {
  return side == Side::Input ? session_.InputCount() : session_.OutputCount();
}

void ChannelWindows::SendSystemItem(int item) {
  session_.SendSystemItem(item);
}

void ChannelWindows::CurvesChanged() {
  if (graph_ != nullptr) {
    graph_->Redraw();
  }
  if (screenChanged_) {
    screenChanged_();
  }
}

void ChannelWindows::SourcesChanged(int output, unsigned mask) {
  if (routing_ != nullptr) {
    // SetOutputSources takes the mask first and the output second, the reverse of this method's
    // order.
    routing_->SetOutputSources(mask, output);
  }
  if (screenChanged_) {
    screenChanged_();
  }
}

void ChannelWindows::ShowOutputCurve(int output) {
  if (graph_ != nullptr) {
    graph_->SetCurrentOutput(output);
  }
}

LinkLists& ChannelWindows::EditableLinks() {
  // Both accessors return the document's one list, so edits through EditableLinks show in Links.
  return session_.Document().LinkList();
}

const LinkLists& ChannelWindows::Links() const {
  return session_.Document().LinkList();
}

}  // namespace korvex
