// The model screen of the 4-input/8-output family, the start-up screen; it also shows the
// 2x4 and 2x6 configurations of its family.
#pragma once

#include "screens/ModelScreen.h"

namespace korvex {

class CVQ4_8View : public ModelScreen {
 public:
  explicit CVQ4_8View(QWidget* parent = nullptr)
      : ModelScreen(ScreenLayoutFor(ScreenModel::k4x8), parent) {}
};

}  // namespace korvex
