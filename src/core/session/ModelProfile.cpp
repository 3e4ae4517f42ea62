/*
 * Builds one fixed profile for each of the four screen families and maps the model text typed on
 * the command line to a family. Each Make function starts from the struct's defaults, which are
 * the 4x8 values, and overrides only what its family changes. ProfileFor builds all four once, on
 * its first call, and returns references into that static table, so the references stay valid for
 * the rest of the run.
 */
#include "session/ModelProfile.h"

#include <array>

#include "base/Frame.h"
#include "base/LinkState.h"

namespace korvex {

namespace {

// The only family that sets modelType 0 (coarse scale with the 2x4 offsets) and mutes its inputs
// during a live write; the other three keep modelType 3.
ModelProfile Make2x4() {
  ModelProfile p;
  p.model = ScreenModel::k2x4;
  p.viewName = "CVQ2_4View";
  p.inputs = 2;
  p.outputs = 4;
  p.engineOutputCount = 4;
  p.modelType = 0;
  p.configurationCode = kConfig2x4;
  p.timerId = 1;
  p.timerMs = 200;
  p.serialPolicy = SendPolicy::SerialSmall();
  p.connectItems = {item::kInputMode, item::kInterfaceTexts, item::kBacklight, item::kTemperature};
  p.muteInputsDuringLiveWrite = true;
  return p;
}

// The only family whose connect reads include kInfoTexts, and the only one with its own serial
// policy, Serial2x6.
ModelProfile Make2x6() {
  ModelProfile p;
  p.model = ScreenModel::k2x6;
  p.viewName = "CVQ2_6View";
  p.configurationCode = kConfig2x6;
  p.inputs = 2;
  p.outputs = 6;
  p.engineOutputCount = 6;
  p.timerId = 2;
  p.timerMs = 200;
  p.serialPolicy = SendPolicy::Serial2x6();
  p.connectItems = {item::kInputMode, item::kInterfaceTexts, item::kInfoTexts, item::kBacklight,
                    item::kTemperature};
  return p;
}

// Its connect reads leave out the temperature item, which the 2x4, 2x6 and 4x8 families read.
ModelProfile Make3x6() {
  ModelProfile p;
  p.model = ScreenModel::k3x6;
  p.viewName = "CVQ3_6View";
  p.configurationCode = kConfig2x4;  // no code of its own: the link state's start value
  p.inputs = 3;
  p.outputs = 6;
  p.engineOutputCount = 6;
  p.timerId = 4;
  p.timerMs = 200;
  p.serialPolicy = SendPolicy::SerialSmall();
  p.connectItems = {item::kInputMode, item::kInterfaceTexts, item::kBacklight};
  return p;
}

// Inputs, outputs, engine output count, model type, configuration code 0x48, timer id 2 and the 30
// ms timer all come from the struct defaults. It is the only family whose connect reads end with
// kConfiguration.
ModelProfile Make4x8() {
  ModelProfile p;
  p.model = ScreenModel::k4x8;
  p.viewName = "CVQ4_8View";
  p.serialPolicy = SendPolicy::Serial4x8();
  p.networkLink = true;
  p.connectItems = {item::kInterfaceTexts, item::kInputMode, item::kBacklight, item::kTemperature,
                    item::kConfiguration};
  p.nameReadsShowProgress = true;
  p.liveReadUsesWholeChannel = true;
  p.configurationReportEndsLink = false;
  p.copyKeepsIdentity = true;
  p.programOperationsNeedLink = true;
  p.programDialogFileGroup = true;
  return p;
}

}  // namespace

// The cast indexes the table directly, so the lookup is right only while ScreenModel's values run
// 0 to 3 in the order k2x4, k2x6, k3x6, k4x8.
const ModelProfile& ProfileFor(ScreenModel model) {
  static const std::array<ModelProfile, 4> profiles = {Make2x4(), Make2x6(), Make3x6(), Make4x8()};
  return profiles[static_cast<std::size_t>(model)];
}

// The match is exact: "4x8" or " 48" is unknown, and on false `model` is left as it was.
bool ModelFromText(const std::string& text, ScreenModel& model) {
  static const std::array<std::pair<const char*, ScreenModel>, 4> names = {
      {{"24", ScreenModel::k2x4},
       {"26", ScreenModel::k2x6},
       {"36", ScreenModel::k3x6},
       {"48", ScreenModel::k4x8}}};
  for (const auto& [name, value] : names) {
    if (text == name) {
      model = value;
      return true;
    }
  }
  return false;
}

}  // namespace korvex
