// The channel windows of one model screen: opens the input or output window on a block click
// of the screen (creating it the first time), keeps the screen's selection, and
// forgets a window when the user closes it. It is the pages' host: it hands them the session's
// data set and passes their requests on to the session, the graph and the routing diagram.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "editors/ChannelPageHost.h"
#include "editors/ChannelWindow.h"
#include "screens/ScreenState.h"

namespace korvex {

class CFStatic;
class COutSelLine;
class DeviceSession;
class FilterPanelPage;

class ChannelWindows : public QObject, public ChannelPageHost {
  Q_OBJECT

 public:
  // `screen` owns the windows; `graph` and `routing` may be null (a screen without them).
  ChannelWindows(DeviceSession& session, QWidget& screen, CFStatic* graph, COutSelLine* routing);
  ~ChannelWindows() override;
  ChannelWindows(const ChannelWindows&) = delete;
  ChannelWindows& operator=(const ChannelWindows&) = delete;

  // The editor intents the screen's family has pages for.
  [[nodiscard]] static bool Handles(ScreenModel model, ScreenIntent editor);
  // Opens (or brings to the page and channel) the window of `side` for the block `editor`;
  // an editor no page stands for opens nothing.
  void Open(Side side, int channel, ScreenIntent editor);
  // Hides the open windows (another editor takes their place); the next Open shows them again.
  void HideAll();
  // Hides the window of `side` if it is open, the same way.
  void Hide(Side side);
  // Whether a shown window of `side` edits the filters of `channel` on its "EQ" or "XOver" tab.
  [[nodiscard]] bool FiltersEdited(Side side, int channel) const;
  // Re-reads a shown "EQ" or "XOver" tab (after a read-back, a file load or a link-group copy).
  void ReloadFilterPages();
  // The crossover editor changed an output's high-pass frequency.
  void HighPassChanged(int output);
  // The open window of a side; null when it is closed.
  [[nodiscard]] ChannelWindow* Window(Side side) const;
  // Closes the window of `side` if it is open.
  void Close(Side side);
  void CloseAll();
  // Re-reads the open windows from the records (after undo or redo).
  void Reload();

  // Called after a page edit changed what the screen shows (levels, routing).
  void SetScreenChanged(std::function<void()> changed) { screenChanged_ = std::move(changed); }
  // The screen document's link lists (the Linkage dialog edits the same lists).
  [[nodiscard]] LinkLists& EditableLinks();

  // ChannelPageHost
  [[nodiscard]] CAudio_Data& Data() override;
  [[nodiscard]] Selection& CurrentSelection(Side side) override;
  [[nodiscard]] int ShownChannels(Side side) const override;
  [[nodiscard]] const LinkLists& Links() const override;
  void SendSystemItem(int item) override;
  void CurvesChanged() override;
  void SourcesChanged(int output, unsigned mask) override;
  void ShowOutputCurve(int output) override;
  [[nodiscard]] CFStatic* Graph() override { return graph_; }

 private:
  // The page of a block button; none for the editors that are not pages (EQ, crossover, ...).
  [[nodiscard]] static std::optional<PageKind> KindOf(ScreenIntent editor);
  // The shown page of the window of `side` when it is a visible filter tab; null otherwise.
  [[nodiscard]] FilterPanelPage* ShownFilterPage(Side side) const;

  DeviceSession& session_;
  QWidget& screen_;
  CFStatic* graph_;
  COutSelLine* routing_;
  Selection inputSelection_;
  Selection outputSelection_;
  QPointer<ChannelWindow> input_;
  QPointer<ChannelWindow> output_;
  std::function<void()> screenChanged_;
};

}  // namespace korvex
