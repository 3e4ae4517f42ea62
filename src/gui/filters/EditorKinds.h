// The EQ and crossover popups of every model family, as rows of data: which channels they edit,
// how their tabs or columns are titled and counted for each channel configuration, where they
// open, and how an edit spreads to other channels. One popup class per kind reads its row.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <string_view>

#include "programs/FileProfile.h"

namespace korvex {

// Per channel configuration of the 4x8 screen: 0x24, 0x26, 0x48. Any other code is treated as
// 0x48 (the full layout), so no index ever reaches past a popup's tabs or columns.
[[nodiscard]] int ConfigurationSlot(int configuration);

struct EqPopupKind {
  const char* module;
  bool inputs;              // input EQ (graph mode 1) or output EQ (graph mode 2)
  const char* tabPrefix;    // "CH" or "CH_", followed by A.. or 1..
  std::array<int, 3> tabs;  // tab count per configuration slot
  QPoint offset;            // from the main window's top-left
  QSize size;               // empty: the panel's natural size

  [[nodiscard]] int TabCount(int configuration) const;
  [[nodiscard]] QString TabName(int channel) const;
};

enum class CrossoverCopy { kNone, kLinkGroups };

struct XOverPopupKind {
  const char* module;
  const char* columnPrefix;  // "CH" or "CH_", followed by 1..
  std::array<int, 3> columns;
  QPoint offset;
  std::array<QSize, 3> size;  // per configuration slot; empty: natural size
  CrossoverCopy copy;
  bool ownsGraph;        // sets the graph to the crossover mode and takes its drags
  bool refocusSelected;  // a click in the selected column puts the focus in its "Hpf" field

  [[nodiscard]] int ColumnCount(int configuration) const;
  [[nodiscard]] QString ColumnName(int output) const;
};

// The popups a model family's screen opens from its "EQ" and "Xover" buttons.
struct FamilyEditors {
  ScreenModel model;
  const char* inputEq;
  const char* outputEq;
  const char* outputCrossover;
};
[[nodiscard]] const FamilyEditors& EditorsOf(ScreenModel model);

// The rows, by module name ("48InPutEQDlg", "Dsp48XoverDlg", ...); throws std::out_of_range for
// an unknown name.
[[nodiscard]] const EqPopupKind& EqPopupKindNamed(std::string_view module);
[[nodiscard]] const XOverPopupKind& XOverPopupKindNamed(std::string_view module);

}  // namespace korvex
