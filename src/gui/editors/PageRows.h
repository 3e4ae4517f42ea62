// The channel windows and their block pages as data. Each processor family's page of a kind is
// one row of that kind's table, named by its module name (`48InGainDlg`, `Dsp24GainDlg`, ...);
// one page class per kind builds itself from its row, and one window class from a window row.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/DataDefine.h"
#include "programs/FileProfile.h"
#include "screens/ScreenState.h"

namespace korvex {

enum class PageKind { kGain, kDelay, kLimit, kMixer, kGate, kEq, kXover };

// How an edit of one channel reaches the columns of the channels linked with it.
enum class LinkRule {
  kNone,           // linked records change, their columns catch up at the next refresh
  kGroups,         // the link groups of the 4x8 screen: linked columns follow at once
  kList,           // the screen's link list: every listed channel gets the same value
  kListTypedOnly,  // the link list, for typed entries only
};

// The channel columns of a page: the side, how many, and the title pattern ("CH" gives "CHA" /
// "CH1", "CH_" gives "CH_A" / "CH_1").
struct ColumnSet {
  Side side = Side::Input;
  int count = 0;
  std::string_view prefix = "CH";
  // The 4x8 pages show only the channels of the processor's channel configuration.
  bool followsConfiguration = false;

  [[nodiscard]] std::string Title(int channel) const;
};

struct GainPageRow {
  std::string_view module;
  ColumnSet columns;
  int maximum = 0;      // codes 0 .. maximum, 0.1 dB each
  double offset = 0.0;  // dB shown = code x 0.1 - offset
  LinkRule link = LinkRule::kNone;
  bool focusOnSelect = false;  // a chosen channel's field takes the keyboard focus
};

struct DelayPageRow {
  std::string_view module;
  ColumnSet columns;
  DelayScale scale = DelayScale::kCoarse;
  bool capitalLabels = false;     // "Ms" and "FT" instead of "ms" and "ft"
  bool temperatureShown = true;   // the "Temp" field and its arrows
  bool temperatureWheel = false;  // the temperature field's own wheel steps count
  LinkRule link = LinkRule::kNone;
  bool highlightOnRefresh = true;  // frames are highlighted on refresh, not only by clicks
};

struct LimitPageRow {
  std::string_view module;
  ColumnSet columns;
  bool compressor = false;  // mode, time constants, ratio and clip limit (4x8 page)
  LinkRule link = LinkRule::kNone;
};

struct MixerPageRow {
  std::string_view module;
  ColumnSet columns;          // the outputs
  ColumnSet inputs;           // the check boxes of each output
  bool keepOneInput = false;  // the last ticked input of an output cannot be cleared
};

struct GatePageRow {
  std::string_view module;
  ColumnSet columns;
};

// A filter panel of one side's channels, one channel at a time: the parametric EQ (named after
// the family's EQ popup, whose panel it embeds) or the outputs' crossover (named after the
// family's crossover popup).
struct FilterPageRow {
  std::string_view module;
  ColumnSet channels;  // the channel tabs above the panel
};
using EqPageRow = FilterPageRow;
using XOverPageRow = FilterPageRow;

struct TabRow {
  std::string_view caption;
  PageKind kind = PageKind::kGain;
  std::string_view page;  // the module name of the page's row
};

struct ChannelWindowRow {
  std::string_view module;
  std::array<bool, 4> screens{};  // served screens, by ScreenModel
  Side side = Side::Input;
  std::array<TabRow, 6> tabs{};
  int tabCount = 0;
  // Placement on creation: x is taken from the main window's left edge when `xFromMain` is
  // set; a size of 0 x 0 keeps the window's own size.
  int x = 0;
  bool xFromMain = false;
  int y = 0;
  int width24 = 0, height24 = 0;  // sizes for the configurations 0x24 and 0x26
  int width26 = 0, height26 = 0;

  [[nodiscard]] std::span<const TabRow> Tabs() const {
    return std::span(tabs).first(static_cast<std::size_t>(tabCount));
  }
  // The index of the first tab of `kind`; -1 when the window has none.
  [[nodiscard]] int TabOf(PageKind kind) const;
};

[[nodiscard]] std::span<const GainPageRow> GainPageRows();
[[nodiscard]] std::span<const DelayPageRow> DelayPageRows();
[[nodiscard]] std::span<const LimitPageRow> LimitPageRows();
[[nodiscard]] std::span<const MixerPageRow> MixerPageRows();
[[nodiscard]] std::span<const GatePageRow> GatePageRows();
[[nodiscard]] std::span<const EqPageRow> EqPageRows();
[[nodiscard]] std::span<const XOverPageRow> XOverPageRows();
[[nodiscard]] std::span<const ChannelWindowRow> ChannelWindowRows();

// The row of a module name; null when no row has that name.
template <typename Row>
[[nodiscard]] const Row* FindRow(std::span<const Row> rows, std::string_view module) {
  for (const Row& row : rows) {
    if (row.module == module) {
      return &row;
    }
  }
  return nullptr;
}

// The window of one side of a screen; null when the screen has none.
[[nodiscard]] const ChannelWindowRow* WindowRowFor(ScreenModel screen, Side side);

}  // namespace korvex
