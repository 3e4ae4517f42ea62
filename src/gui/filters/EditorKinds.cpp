/*
 * Holds the popup description tables and looks rows up by module name or by model family. The EQ
 * and crossover rows are constexpr arrays searched one row at a time. A module name missing from a
 * table throws, while an unknown model family falls back to the last family row. Tab and column
 * counts are picked per channel configuration through ConfigurationSlot.
 */
#include "filters/EditorKinds.h"

#include <algorithm>
#include <stdexcept>

namespace korvex {

namespace {

// Fields in order are module, inputs, tab prefix, tab counts for slots 0x24/0x26/other, offset and
// size. A {} size is empty, which means the panel's natural size.
constexpr std::array<EqPopupKind, 6> kEqPopups{{
    {"48InPutEQDlg", true, "CH", {2, 2, 4}, {20, 450}, {1058, 255}},
    {"Dsp24InEQDlg", true, "CH_", {2, 2, 2}, {200, 450}, {}},
    {"Dsp36InEQDlg", true, "CH_", {3, 3, 3}, {200, 450}, {808, 255}},
    {"Dsp24OutEQDlg", false, "CH_", {4, 4, 4}, {200, 450}, {808, 255}},
    {"Dsp26OutEQDlg", false, "CH_", {6, 6, 6}, {200, 450}, {808, 255}},
    {"Dsp48OutPutEQDlg", false, "CH", {4, 6, 8}, {100, 450}, {808, 255}},
}};

// The 2x4 popup edits the output channels, as its sister popups do.
constexpr std::array<XOverPopupKind, 3> kXOverPopups{{
    {"Dsp24XOverDlg", "CH_", {4, 4, 4}, {200, 450}, {}, CrossoverCopy::kNone, false, false},
    {"Dsp26XOverDlg", "CH_", {6, 6, 6}, {200, 450}, {}, CrossoverCopy::kLinkGroups, true, false},
    {"Dsp48XoverDlg",
     "CH",
     {4, 6, 8},
     {100, 400},
     {QSize(465, 300), QSize(693, 300), QSize()},
     CrossoverCopy::kLinkGroups,
     true,
     true},
}};

// The last row is the 4x8 family, and EditorsOf returns it for any model not listed.
constexpr std::array<FamilyEditors, 4> kFamilies{{
    {ScreenModel::k2x4, "Dsp24InEQDlg", "Dsp24OutEQDlg", "Dsp24XOverDlg"},
    {ScreenModel::k2x6, "Dsp24InEQDlg", "Dsp26OutEQDlg", "Dsp26XOverDlg"},
    {ScreenModel::k3x6, "Dsp36InEQDlg", "Dsp26OutEQDlg", "Dsp26XOverDlg"},
    {ScreenModel::k4x8, "48InPutEQDlg", "Dsp48OutPutEQDlg", "Dsp48XoverDlg"},
}};

template <typename Row, std::size_t N>
const Row& Named(const std::array<Row, N>& rows, std::string_view module) {
  // module is a string_view, so == compares its characters with row.module, not the pointers.
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [module](const Row& row) { return module == row.module; });
  if (found == rows.end()) {
    throw std::out_of_range("no editor popup named " + std::string(module));
  }
  return *found;
}

}  // namespace

int ConfigurationSlot(int configuration) {
  // 0x24 gives slot 0 and 0x26 gives slot 1. 0x48, and any other code such as 0x36, gives slot 2.
  switch (configuration) {
    case 0x24:
      return 0;
    case 0x26:
      return 1;
    default:
      return 2;
  }
}

int EqPopupKind::TabCount(int configuration) const {
  // The slot is always 0..2, so at() stays inside the three-entry array.
  return tabs.at(static_cast<std::size_t>(ConfigurationSlot(configuration)));
}

QString EqPopupKind::TabName(int channel) const {
  // Inputs are lettered from A and outputs numbered from 1. Prefix "CH" with input channel 2 gives
  // "CHC", and prefix "CH_" with output channel 0 gives "CH_1".
  const QString suffix = inputs ? QString(QChar(u'A' + channel)) : QString::number(channel + 1);
  return QString::fromLatin1(tabPrefix) + suffix;
}

int XOverPopupKind::ColumnCount(int configuration) const {
  return columns.at(static_cast<std::size_t>(ConfigurationSlot(configuration)));
}

QString XOverPopupKind::ColumnName(int output) const {
  // Output 3 with prefix "CH" gives "CH4".
  return QString::fromLatin1(columnPrefix) + QString::number(output + 1);
}

const FamilyEditors& EditorsOf(ScreenModel model) {
  const auto found = std::find_if(kFamilies.begin(), kFamilies.end(),
                                  [model](const FamilyEditors& row) { return row.model == model; });
  return found != kFamilies.end() ? *found : kFamilies.back();
}

const EqPopupKind& EqPopupKindNamed(std::string_view module) {
  return Named(kEqPopups, module);
}

const XOverPopupKind& XOverPopupKindNamed(std::string_view module) {
  return Named(kXOverPopups, module);
}

}  // namespace korvex
