// The model screen of the 3-input/6-output family.
#pragma once

#include "screens/ModelScreen.h"

namespace korvex {

class CVQ3_6View : public ModelScreen {
 public:
  explicit CVQ3_6View(QWidget* parent = nullptr)
      : ModelScreen(ScreenLayoutFor(ScreenModel::k3x6), parent) {}
};

}  // namespace korvex
