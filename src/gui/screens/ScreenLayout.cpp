/*
 * Builds one fixed ScreenLayout per processor family and hands out the row for a model.
 * SmallFamily gives the 2x4, 2x6 and 3x6 rows a shared base: it turns off the 4x8-only strips and
 * controls, moves the routing diagram and sets wider rows and tighter buttons. Each family then
 * adds its own dialog-button list. The 4x8 row keeps the struct's defaults and only adds buttons.
 * ScreenLayoutFor builds all four rows once and indexes them by the model enum's value, so the
 * array order must follow that enum.
 */
#include "screens/ScreenLayout.h"

#include <array>

#include "base/LinkState.h"

namespace korvex {

namespace {

// The smaller families: no noise gate, link row, input-mode choosers or progress bar; the
// routing diagram takes the room of the noise gate column, and the rows are spread wider.
ScreenLayout SmallFamily(ScreenModel model, int inputs, int outputs) {
  ScreenLayout layout;
  layout.model = model;
  layout.inputs = inputs;
  layout.outputs = outputs;
  // With this false, ShownInputs and ShownOutputs return the built counts whatever configuration
  // code they are given.
  layout.followsConfiguration = false;
  // Four outputs get a 48 pitch and six outputs get 40. Example on the 2x4 row: output 3 starts at
  // 326 + 3 * 48 = 470. Input 1 has share 4 / 2 = 2, so it starts at 326 + 1 * 2 * 48 + 48 / 2 =
  // 446.
  layout.rowPitch = outputs == 4 ? 48 : 40;
  // Width 124 from x 368 ends at 492, just short of the output strip.
  layout.routing = {368, 124};
  layout.noiseGate = false;
  layout.linkRow = false;
  layout.inputModes = false;
  layout.progressBar = false;
  layout.configurationMenu = false;
  layout.buttonPitch = 29;
  layout.buttonHeight = 26;
  return layout;
}

ScreenLayout Make2x4() {
  ScreenLayout layout = SmallFamily(ScreenModel::k2x4, 2, 4);
  // This is the only list with a Linkage button. Data Display, Password, Signal Gen and Linkage
  // are built but hidden.
  layout.dialogButtons = {
      {"Program", ScreenIntent::Program, true},    {"Ch_Setup", ScreenIntent::ChSetup, true},
      {"Copy", ScreenIntent::Copy, true},          {"All Program", ScreenIntent::AllProgram, true},
      {"Device", ScreenIntent::Device, true},      {"Data Display", ScreenIntent::DataView, false},
      {"Password", ScreenIntent::Password, false}, {"Signal Gen", ScreenIntent::SignalGen, false},
      {"Linkage", ScreenIntent::Linkage, false}};
  return layout;
}

ScreenLayout Make2x6() {
  ScreenLayout layout = SmallFamily(ScreenModel::k2x6, 2, 6);
  // Every one of the eight buttons is shown here, and the list has no Linkage entry.
  layout.dialogButtons = {{"Program", ScreenIntent::Program, true},
                          {"Ch_Setup", ScreenIntent::ChSetup, true},
                          {"Copy", ScreenIntent::Copy, true},
                          {"All Program", ScreenIntent::AllProgram, true},
                          {"Data Display", ScreenIntent::DataView, true},
                          {"PassWord", ScreenIntent::Password, true},
                          {"Device", ScreenIntent::Device, true},
                          {"Signal Gen", ScreenIntent::SignalGen, true}};
  return layout;
}

ScreenLayout Make3x6() {
  ScreenLayout layout = SmallFamily(ScreenModel::k3x6, 3, 6);
  // Same buttons as the 2x4 list without Linkage, with the last three hidden.
  layout.dialogButtons = {
      {"Program", ScreenIntent::Program, true},    {"Ch_Setup", ScreenIntent::ChSetup, true},
      {"Copy", ScreenIntent::Copy, true},          {"All Program", ScreenIntent::AllProgram, true},
      {"Device", ScreenIntent::Device, true},      {"Data DisPlay", ScreenIntent::DataView, false},
      {"PassWord", ScreenIntent::Password, false}, {"Signal Gen", ScreenIntent::SignalGen, false}};
  return layout;
}

ScreenLayout Make4x8() {
  // All struct defaults stay: model k4x8, four inputs, eight outputs, strips that follow the
  // configuration, and the noise gate, link row, mode choosers, progress bar and configuration
  // menu.
  ScreenLayout layout;
  layout.dialogButtons = {{"Data View", ScreenIntent::DataView, true},
                          {"Program", ScreenIntent::Program, true},
                          {"Ch Setup", ScreenIntent::ChSetup, true},
                          {"Copy", ScreenIntent::Copy, true},
                          {"System", ScreenIntent::System, true},
                          {"Device", ScreenIntent::Configuration, true},
                          {"Signal Gen", ScreenIntent::SignalGen, false},
                          {"Password", ScreenIntent::Password, false},
                          {"All Program", ScreenIntent::AllProgram, false}};
  return layout;
}

}  // namespace

int ScreenLayout::ShownInputs(int code) const {
  // The count comes from the configuration code only for a layout that follows it; otherwise the
  // built count is returned unchanged.
  return followsConfiguration ? ConfigurationInputs(code) : inputs;
}

int ScreenLayout::ShownOutputs(int code) const {
  return followsConfiguration ? ConfigurationOutputs(code) : outputs;
}

const ScreenLayout& ScreenLayoutFor(ScreenModel model) {
  // The function-local static is built on the first call and then shared by every caller for the
  // rest of the run.
  static const std::array<ScreenLayout, 4> layouts = {Make2x4(), Make2x6(), Make3x6(), Make4x8()};
  return layouts[static_cast<std::size_t>(model)];
}

}  // namespace korvex
