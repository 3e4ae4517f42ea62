// A channel window (rows `Dsp48InPutDlg`, `Dsp24OutPutDlg`, ...): a small tool window beside
// the model screen holding the block pages of one side as tabs. It shows the page and channel of
// the screen's selection on every Refresh; picking a tab updates the selection. Enter and Esc
// never close it; its close box destroys it.
#pragma once

#include <QWidget>
#include <vector>

#include "editors/ChannelPageHost.h"
#include "editors/PageRows.h"

class QTabWidget;

namespace korvex {

class ChannelPage;

class ChannelWindow : public QWidget {
  Q_OBJECT

 public:
  // `owner` is the model screen; the window is placed from the main window's left edge and
  // the processor's configuration as the row says.
  ChannelWindow(ChannelPageHost& host, const ChannelWindowRow& row, int configurationCode,
                QWidget* owner);

  [[nodiscard]] const ChannelWindowRow& Row() const { return row_; }
  // Shows the selection's page and refreshes it from the records.
  void Refresh();
  [[nodiscard]] int ShownPage() const { return shown_; }
  // An output's high-pass frequency changed: the limiter page follows while it is shown.
  void HighPassChanged(int output);
  [[nodiscard]] QTabWidget* Tabs() const { return tabs_; }
  [[nodiscard]] ChannelPage* Page(int index) const;
  // The first page of a kind; null when the window has none.
  [[nodiscard]] ChannelPage* PageOf(PageKind kind) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Place(int configurationCode, QWidget* owner);
  void OnTabChosen(int index);

  ChannelPageHost& host_;
  const ChannelWindowRow& row_;
  QTabWidget* tabs_ = nullptr;
  std::vector<ChannelPage*> pages_;
  int shown_ = 0;
  bool switching_ = false;
};

// Builds the page a tab names; null for a page name no table has.
[[nodiscard]] ChannelPage* MakeChannelPage(ChannelPageHost& host, const TabRow& tab,
                                           QWidget* parent);

}  // namespace korvex
