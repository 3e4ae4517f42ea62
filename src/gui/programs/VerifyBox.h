// The "Verify after writing" check box of the program dialogs: it shows and changes the screen's
// setting, so every dialog that writes programs offers the same choice.
#pragma once

class QCheckBox;
class QWidget;

namespace korvex {

class ProgramActions;

// A check box owned by `parent`, ticked when `actions` verify, changing that when clicked.
QCheckBox* MakeVerifyBox(ProgramActions& actions, QWidget& parent);

}  // namespace korvex
