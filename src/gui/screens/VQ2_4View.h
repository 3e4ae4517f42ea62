// The model screen of the 2-input/4-output family.
#pragma once

#include "screens/ModelScreen.h"

namespace korvex {

class CVQ2_4View : public ModelScreen {
 public:
  explicit CVQ2_4View(QWidget* parent = nullptr)
      : ModelScreen(ScreenLayoutFor(ScreenModel::k2x4), parent) {}
};

}  // namespace korvex
