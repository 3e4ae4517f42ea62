// The model screen of the 2-input/6-output family.
#pragma once

#include "screens/ModelScreen.h"

namespace korvex {

class CVQ2_6View : public ModelScreen {
 public:
  explicit CVQ2_6View(QWidget* parent = nullptr)
      : ModelScreen(ScreenLayoutFor(ScreenModel::k2x6), parent) {}
};

}  // namespace korvex
