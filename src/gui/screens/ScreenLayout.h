// How the model screen of each processor family is laid out: which strips and controls it has,
// where they sit, and which dialog buttons it shows. One row per family; the screen classes are
// configurations of one ModelScreen built from a row.
#pragma once

#include <QRect>
#include <vector>

#include "programs/FileProfile.h"
#include "screens/ScreenState.h"

namespace korvex {

// One control of a strip row: its x and width.
struct ScreenColumn {
  int x;
  int width;
};

// A dialog button of the screen's right-hand column. Buttons that the family never shows are
// still built (hidden), so that an owner can ask for them like any other.
struct DialogButtonRow {
  const char* text;
  ScreenIntent intent;
  bool shown;
};

struct ScreenLayout {
  ScreenModel model = ScreenModel::k4x8;
  int inputs = 4;   // strips built
  int outputs = 8;  // strips built
  // The 4x8 screen also presents the 2x4 and 2x6 configurations of its family: the strips shown
  // follow the configuration code. The others always show all their strips.
  bool followsConfiguration = true;
  int stripTop = 326;
  int rowPitch = 28;
  ScreenColumn routing{448, 44};
  bool noiseGate = true;   // "Noisegate" buttons on the input strips
  bool linkRow = true;     // the "Link" group of link-group choosers
  bool inputModes = true;  // the "Mode_Sel" choosers
  bool progressBar = true;
  // "Device" opens the configuration menu (DSP1..DSP3) instead of the device dialog.
  bool configurationMenu = true;
  int buttonPitch = 33;
  int buttonHeight = 28;
  std::vector<DialogButtonRow> dialogButtons;

  // Top of output row `o` and of input row `i`; an input row sits in the middle of the output
  // rows it is drawn beside (two on the 4x8 screen, three on the 2x6 screen).
  [[nodiscard]] int OutputRowTop(int o) const { return stripTop + o * rowPitch; }
  [[nodiscard]] int InputRowTop(int i) const {
    const int share = outputs / inputs;
    return stripTop + i * share * rowPitch + (share - 1) * rowPitch / 2;
  }
  // Strips shown under configuration `code`.
  [[nodiscard]] int ShownInputs(int code) const;
  [[nodiscard]] int ShownOutputs(int code) const;
};

[[nodiscard]] const ScreenLayout& ScreenLayoutFor(ScreenModel model);

}  // namespace korvex
