// What a model screen shows, handed to it in one piece by its session. The screen draws from it
// and never changes it; user actions come back as intents (signals of the screen).
#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace korvex {

enum class Side { Input = 0, Output = 1 };

// Everything the user can ask of a screen. The session tells the screen which of them it
// handles; the others are shown disabled.
enum class ScreenIntent {
  Connection,
  ChannelSelect,
  Mute,
  Polarity,
  GainEditor,
  DelayEditor,
  NoiseGateEditor,
  EqEditor,
  XoverEditor,
  LimitEditor,
  SourceEditor,
  DataView,
  Program,
  ChSetup,
  Copy,
  System,
  Configuration,
  SignalGen,
  Password,
  AllProgram,
  Device,   // the device dialog of the 2x4, 2x6 and 3x6 screens
  Linkage,  // the linkage dialog of the 2x4 screen
  InputMode,
  LinkGroup,
};
inline constexpr int kScreenIntentCount = static_cast<int>(ScreenIntent::LinkGroup) + 1;

struct ChannelState {
  QString name;
  QColor color;
  bool on = true;         // false: muted
  bool inverted = false;  // polarity
  int level = 0;          // meter code
  bool shown = true;      // the graph shows this channel's curve
  int linkGroup = 0;      // index into the side's link choices
  unsigned sources = 0;   // outputs: bit j set when input j feeds the output
};

struct ScreenState {
  static constexpr int kInputs = 4;
  static constexpr int kOutputs = 8;

  int configuration = 0x48;
  bool linked = false;
  // The last link ended on a processor of another configuration: the link button says so.
  bool deviceMismatch = false;
  std::array<ChannelState, kInputs> inputs;
  std::array<ChannelState, kOutputs> outputs;
  int inputModeAB = 0;  // 0 analog, 1 digital
  int inputModeCD = 0;
  int progressLower = 0;
  int progressUpper = 100;
  int progressPosition = 0;
  // The signal generator plays its tone: the inputs' select, mute, polarity, gain, delay and EQ
  // buttons are disabled meanwhile.
  bool generatorTone = false;

  // What a screen shows before a session feeds it: channels "Box_A".."Box_D" and
  // "Box_1".."Box_8" in their colours, on, each in its own link group, all shown, every output
  // fed by input A. BuildScreenState (ScreenStateBuilder.h) gives the state of a session.
  [[nodiscard]] static ScreenState Defaults();
};

}  // namespace korvex
