// What every block page of a channel window shares: one framed column per channel of its side,
// the columns shown for the processor's configuration, the selected channel highlighted in its
// channel colour, a press inside a column's frame choosing that channel, Enter and Esc taking
// the focus to the page (so a field being typed in commits) and never closing anything, and the
// rule by which linked channels' columns follow an edit.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "editors/ChannelPageHost.h"
#include "editors/PageRows.h"

class QKeyEvent;
class QVBoxLayout;

namespace korvex {

class SxGroupBox;

class ChannelPage : public QWidget {
  Q_OBJECT

 public:
  ChannelPage(ChannelPageHost& host, const ColumnSet& columns, LinkRule link, QWidget* parent);

  [[nodiscard]] virtual PageKind Kind() const = 0;
  [[nodiscard]] virtual std::string_view Module() const = 0;

  // Reads every shown column from the records and highlights the selected channel.
  virtual void Refresh();
  [[nodiscard]] int ColumnCount() const { return columns_.count; }
  [[nodiscard]] bool ColumnShown(int channel) const;
  [[nodiscard]] SxGroupBox* Frame(int channel) const;
  // The highlighted column; -1 when none.
  [[nodiscard]] int Highlighted() const { return highlighted_; }

 protected:
  // Loads one column's controls from its record.
  virtual void LoadColumn(int channel) = 0;
  // After the user chose a channel (and on refresh): e.g. its field takes the focus.
  virtual void OnChannelChosen(int /*channel*/) {}
  // Whether Refresh highlights the selected channel (some pages highlight only on clicks).
  [[nodiscard]] virtual bool HighlightsOnRefresh() const { return true; }
  // Shows or hides parts of a column beyond the frame (e.g. boxes of absent inputs).
  virtual void ApplyConfiguration() {}

  [[nodiscard]] QVBoxLayout* ColumnLayout(int channel) const;
  [[nodiscard]] ChannelPageHost& Host() const { return host_; }
  [[nodiscard]] CAudio_Data& Data() const { return host_.Data(); }
  [[nodiscard]] Side PageSide() const { return columns_.side; }
  // Puts the page-wide controls above the columns.
  void AddHeader(QWidget* header);

  // Calls `apply` with the record of `channel` (an input or an output record).
  template <typename Apply>
  decltype(auto) WithRecord(int channel, Apply&& apply) const {
    if (columns_.side == Side::Input) {
      return apply(Data().GetInput(channel));
    }
    return apply(Data().GetOutput(channel));
  }

  // After `channel` was edited: the columns of its linked channels follow as the page's rule
  // says. For the link lists `applyToPeer(j)` first gives channel j the same value; `typed`
  // tells whether the edit was a typed entry.
  void FollowLinks(int channel, bool typed, const std::function<void(int)>& applyToPeer = {});

  void Highlight(int channel);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void WatchPresses(QWidget* widget);
  void ChooseChannelAt(const QPoint& globalPosition);
  [[nodiscard]] std::vector<int> LinkedColumns(int channel) const;

  ChannelPageHost& host_;
  ColumnSet columns_;
  LinkRule link_;
  QVBoxLayout* pageLayout_ = nullptr;
  std::vector<SxGroupBox*> frames_;
  std::vector<QVBoxLayout*> columnLayouts_;
  int highlighted_ = -1;
  bool watching_ = false;
};

}  // namespace korvex
