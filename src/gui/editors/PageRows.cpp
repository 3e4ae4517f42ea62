/*
 * Holds constant tables that describe each variant of every page kind and each channel window. For
 * every window they give the screens it serves, its side, its tabs and its layout numbers. Pages
 * read their row for columns, ranges, offsets and link rules, and windows find their row through
 * WindowRowFor. The accessors return spans over the static tables, which live for the whole
 * program.
 */
#include "editors/PageRows.h"

namespace korvex {

namespace {

// Column sets default to not following the configuration; only the 4x8 rows pass true.
constexpr ColumnSet Inputs(int count, std::string_view prefix, bool follows = false) {
  return {Side::Input, count, prefix, follows};
}
constexpr ColumnSet Outputs(int count, std::string_view prefix, bool follows = false) {
  return {Side::Output, count, prefix, follows};
}

constexpr int kSmallGainMax = kGainMaxSmall;
constexpr double kSmallGainOffset = 36.0;
constexpr double kFineGainOffset = 40.0;

// The 4x8 rows use the 4x8 gain maxima, the finer 40 offset and group linking. The smaller screens
// share one maximum and the 36 offset and never link.
constexpr std::array kGainRows{
    GainPageRow{"48InGainDlg", Inputs(4, "CH", true), kInputGainMax4x8, kFineGainOffset,
                LinkRule::kGroups, true},
    GainPageRow{"Dsp24GainDlg", Inputs(2, "CH_"), kSmallGainMax, kSmallGainOffset, LinkRule::kNone,
                false},
    GainPageRow{"Dsp36InGainDlg", Inputs(3, "CH_"), kSmallGainMax, kSmallGainOffset,
                LinkRule::kNone, false},
    GainPageRow{"Dsp24OutGainDlg", Outputs(4, "CH_"), kSmallGainMax, kSmallGainOffset,
                LinkRule::kNone, true},
    GainPageRow{"Dsp26OutGainDlg", Outputs(6, "CH_"), kSmallGainMax, kSmallGainOffset,
                LinkRule::kNone, false},
    GainPageRow{"Dsp48OutGainDlg", Outputs(8, "CH", true), kOutputGainMax4x8, kFineGainOffset,
                LinkRule::kGroups, true},
};

// Only the 4x8 delay rows use the fine scale and group linking. The 3x6 input row links by list
// for typed entries only.
constexpr std::array kDelayRows{
    DelayPageRow{"Dsp24DelayDlg", Inputs(2, "CH"), DelayScale::kCoarse, true, true, false,
                 LinkRule::kNone, true},
    DelayPageRow{"Dsp36InDelayDlg", Inputs(3, "CH"), DelayScale::kCoarse, false, true, false,
                 LinkRule::kListTypedOnly, true},
    DelayPageRow{"Dsp24OutDelayDlg", Outputs(4, "CH_"), DelayScale::kCoarse, true, true, true,
                 LinkRule::kNone, false},
    DelayPageRow{"Dsp26OutDelayDlg", Outputs(6, "CH_"), DelayScale::kCoarse, true, true, true,
                 LinkRule::kNone, true},
    DelayPageRow{"Dsp48InDelayDlg", Inputs(4, "CH", true), DelayScale::kFine, false, false, false,
                 LinkRule::kGroups, true},
    DelayPageRow{"Dsp48OutDelayDlg", Outputs(8, "CH", true), DelayScale::kFine, false, false, true,
                 LinkRule::kGroups, true},
};

// Only the 4x8 row sets the flag, and it alone links by groups.
constexpr std::array kLimitRows{
    LimitPageRow{"Dsp24LimitDlg", Outputs(4, "CH_"), false, LinkRule::kList},
    LimitPageRow{"Dsp26OutLimitDlg", Outputs(6, "CH_"), false, LinkRule::kList},
    LimitPageRow{"Dsp48OutLimtDlg", Outputs(8, "CH", true), true, LinkRule::kGroups},
};

// Mixer inputs are titled like an input window's columns, so box labels match the input tabs.
constexpr std::array kMixerRows{
    MixerPageRow{"Dsp24MixerDlg", Outputs(4, "CH_"), Inputs(2, "CH_"), true},
    MixerPageRow{"Dsp26MixerDlg", Outputs(6, "CH_"), Inputs(2, "CH_"), false},
    MixerPageRow{"Dsp36MixerDlg", Outputs(6, "CH_"), Inputs(3, "CH_"), true},
    MixerPageRow{"Dsp48OutMixerDlg", Outputs(8, "CH", true), Inputs(4, "CH", true), false},
};

constexpr std::array kGateRows{
    GatePageRow{"NoiseGateDlg", Inputs(4, "CH", true)},
};

constexpr std::array kEqRows{
    EqPageRow{"48InPutEQDlg", Inputs(4, "CH", true)},
    EqPageRow{"Dsp24InEQDlg", Inputs(2, "CH_")},
    EqPageRow{"Dsp36InEQDlg", Inputs(3, "CH_")},
    EqPageRow{"Dsp24OutEQDlg", Outputs(4, "CH_")},
    EqPageRow{"Dsp26OutEQDlg", Outputs(6, "CH_")},
    EqPageRow{"Dsp48OutPutEQDlg", Outputs(8, "CH", true)},
};

constexpr std::array kXOverRows{
    XOverPageRow{"Dsp24XOverDlg", Outputs(4, "CH_")},
    XOverPageRow{"Dsp26XOverDlg", Outputs(6, "CH_")},
    XOverPageRow{"Dsp48XoverDlg", Outputs(8, "CH", true)},
};

// The order of the four flags must match ScreenModel, because WindowRowFor indexes the array with
// the cast screen value.
constexpr std::array<bool, 4> Screens(bool s24, bool s26, bool s36, bool s48) {
  return {s24, s26, s36, s48};
}

constexpr TabRow Gain(std::string_view page) {
  return {"Gain", PageKind::kGain, page};
}
constexpr TabRow Delay(std::string_view page) {
  return {"Delay", PageKind::kDelay, page};
}
constexpr TabRow Limit(std::string_view page) {
  return {"Limit", PageKind::kLimit, page};
}
constexpr TabRow Mixer(std::string_view caption, std::string_view page) {
  return {caption, PageKind::kMixer, page};
}
// The EQ tab comes after the blocks' tabs, so the block pages keep their tab positions.
constexpr TabRow Eq(std::string_view page) {
  return {"EQ", PageKind::kEq, page};
}
// The output windows' crossover tab follows the EQ tab.
constexpr TabRow XOver(std::string_view page) {
  return {"XOver", PageKind::kXover, page};
}

constexpr int kSmallY = 450;
constexpr int kSmallInputX = 200;
constexpr int kSmallOutputX = 10;
constexpr int kMainOffsetX = 100;

// The number after each tab list equals that list's length, and it is what TabOf scans. The 2x4
// input window serves both the 2x4 and 2x6 screens. The 3x6 output window uses its own mixer page
// with the 2x6 gain, delay, limit, EQ and crossover pages.
constexpr std::array kWindowRows{
    ChannelWindowRow{"Dsp24InPutDlg",
                     Screens(true, true, false, false),
                     Side::Input,
                     {Gain("Dsp24GainDlg"), Delay("Dsp24DelayDlg"), Eq("Dsp24InEQDlg")},
                     3,
                     kSmallInputX,
                     false,
                     kSmallY},
    ChannelWindowRow{
        "Dsp24OutPutDlg",
        Screens(true, false, false, false),
        Side::Output,
        {Mixer("Mixer", "Dsp24MixerDlg"), Gain("Dsp24OutGainDlg"), Delay("Dsp24OutDelayDlg"),
         Limit("Dsp24LimitDlg"), Eq("Dsp24OutEQDlg"), XOver("Dsp24XOverDlg")},
        6,
        kSmallOutputX,
        false,
        kSmallY},
    ChannelWindowRow{
        "Dsp26OutPutDlg",
        Screens(false, true, false, false),
        Side::Output,
        {Mixer("Mixer", "Dsp26MixerDlg"), Gain("Dsp26OutGainDlg"), Delay("Dsp26OutDelayDlg"),
         Limit("Dsp26OutLimitDlg"), Eq("Dsp26OutEQDlg"), XOver("Dsp26XOverDlg")},
        6,
        kSmallOutputX,
        false,
        kSmallY},
    ChannelWindowRow{"Dsp36InPutDlg",
                     Screens(false, false, true, false),
                     Side::Input,
                     {Gain("Dsp36InGainDlg"), Delay("Dsp36InDelayDlg"), Eq("Dsp36InEQDlg")},
                     3,
                     kSmallInputX,
                     false,
                     kSmallY},
    ChannelWindowRow{
        "Dsp36OutPutDlg",
        Screens(false, false, true, false),
        Side::Output,
        {Mixer("Mixer", "Dsp36MixerDlg"), Gain("Dsp26OutGainDlg"), Delay("Dsp26OutDelayDlg"),
         Limit("Dsp26OutLimitDlg"), Eq("Dsp26OutEQDlg"), XOver("Dsp26XOverDlg")},
        6,
        kSmallOutputX,
        false,
        kSmallY},
    ChannelWindowRow{"Dsp48InPutDlg",
                     Screens(false, false, false, true),
                     Side::Input,
                     {Gain("48InGainDlg"), Delay("Dsp48InDelayDlg"),
                      TabRow{"Noisegate", PageKind::kGate, "NoiseGateDlg"}, Eq("48InPutEQDlg")},
                     4,
                     kMainOffsetX,
                     true,
                     450,
                     260,
                     240,
                     260,
                     240},
    ChannelWindowRow{
        "Dsp48OutPutDlg",
        Screens(false, false, false, true),
        Side::Output,
        {Mixer("Source", "Dsp48OutMixerDlg"), Gain("Dsp48OutGainDlg"), Delay("Dsp48OutDelayDlg"),
         Limit("Dsp48OutLimtDlg"), Eq("Dsp48OutPutEQDlg"), XOver("Dsp48XoverDlg")},
        6,
        kMainOffsetX,
        true,
        400,
        528,
        300,
        752,
        300},
};

}  // namespace

// Inputs are lettered and outputs numbered from the prefix. Input 1 with prefix "CH_" gives
// "CH_B", and output 0 with prefix "CH" gives "CH1".
std::string ColumnSet::Title(int channel) const {
  const char first = side == Side::Input ? 'A' : '1';
  return std::string(prefix) + static_cast<char>(first + channel);
}

// Returns -1 when the window has no tab of that kind, such as kGate on every output window.
int ChannelWindowRow::TabOf(PageKind kind) const {
  for (int i = 0; i < tabCount; ++i) {
    if (tabs[static_cast<std::size_t>(i)].kind == kind) {
      return i;
    }
  }
  return -1;
}

std::span<const GainPageRow> GainPageRows() {
  return kGainRows;
}
std::span<const DelayPageRow> DelayPageRows() {
  return kDelayRows;
}
std::span<const LimitPageRow> LimitPageRows() {
  return kLimitRows;
}
std::span<const MixerPageRow> MixerPageRows() {
  return kMixerRows;
}
std::span<const GatePageRow> GatePageRows() {
  return kGateRows;
}
std::span<const EqPageRow> EqPageRows() {
  return kEqRows;
}
std::span<const XOverPageRow> XOverPageRows() {
  return kXOverRows;
}
std::span<const ChannelWindowRow> ChannelWindowRows() {
  return kWindowRows;
}

// The first row in table order that matches both side and screen wins. The result is null when
// none matches, and the returned pointer stays valid for the whole program.
const ChannelWindowRow* WindowRowFor(ScreenModel screen, Side side) {
  for (const ChannelWindowRow& row : kWindowRows) {
    if (row.side == side && row.screens[static_cast<std::size_t>(screen)]) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace korvex
