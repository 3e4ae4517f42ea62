/*
 * Copies a device session into one ScreenState snapshot. It reads the session's audio data for
 * channel values, the document's link groups for each channel's group, and the session for link,
 * mismatch, input-mode and progress values. Every channel passes through Fill, so inputs and
 * outputs are converted the same way. Outputs also get their source bits.
 */
#include "screens/ScreenStateBuilder.h"

#include "session/DeviceSession.h"

namespace korvex {

namespace {

// The generator mode value for which generatorTone is set.
constexpr int kGeneratorTone = 2;

// Names come from the device as bytes; one byte is one character.
QString NameOf(const std::string& name) {
  // The length comes from the std::string, and each byte becomes one Latin-1 character.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Works for both input and output channel types, which must offer the same getters. Any nonzero
// on, polarity or present value reads as true.
template <typename Channel>
void Fill(ChannelState& state, const Channel& channel, int group, int level) {
  const Rgb colour = channel.GetColor();
  state.name = NameOf(channel.GetName());
  state.color = QColor(colour.r, colour.g, colour.b);
  state.on = channel.GetOn() != 0;
  state.inverted = channel.GetPolarity() != 0;
  state.shown = channel.GetPresent() != 0;
  state.linkGroup = group;
  state.level = level;
}

}  // namespace

ScreenState BuildScreenState(DeviceSession& session) {
  ScreenState state;
  const CAudio_Data& data = session.Data();
  const LinkGroups& groups = session.Document().Links();
  const bool linked = session.Linked();
  // While unlinked, every meter reads 0, so all lamps stay dark without asking the engine.
  auto level = [&session, linked](int meter) {
    return linked ? session.Engine().GetLevel(meter) : 0;
  };

  state.configuration = session.ConfigurationCode();
  state.linked = linked;
  state.deviceMismatch = session.DeviceMismatch();
  for (int i = 0; i < ScreenState::kInputs; ++i) {
    Fill(state.inputs[static_cast<size_t>(i)], data.GetInput(i), groups.InputGroup(i), level(i));
  }
  for (int o = 0; o < ScreenState::kOutputs; ++o) {
    ChannelState& output = state.outputs[static_cast<size_t>(o)];
    // Output meters follow the four input meters. For example, output 2 reads meter 4 + 2 = 6.
    Fill(output, data.GetOutput(o), groups.OutputGroup(o), level(ScreenState::kInputs + o));
    output.sources = data.GetOutput(o).GetSource();
  }
  state.inputModeAB = session.Modes().digitalAB ? 1 : 0;
  state.inputModeCD = session.Modes().digitalCD ? 1 : 0;
  state.progressLower = 0;
  // The range counts steps, so a range of 100 gives positions 0..99.
  state.progressUpper = session.ProgressRange() - 1;
  state.progressPosition = session.State().progressPosition;
  state.generatorTone = data.GetGenMode() == kGeneratorTone;
  return state;
}

}  // namespace korvex
