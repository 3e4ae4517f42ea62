/*
 * Builds the default state from two fixed colour tables, one entry per input and per output. It
 * loops over each side, giving every channel a name, its table colour and a link group equal to
 * its own index. The other channel fields keep their struct defaults.
 */
#include "screens/ScreenState.h"

namespace korvex {

ScreenState ScreenState::Defaults() {
  static const std::array<QColor, kInputs> kInputColors{QColor(255, 0, 0), QColor(153, 0, 153),
                                                        QColor(0, 255, 0), QColor(34, 188, 211)};
  static const std::array<QColor, kOutputs> kOutputColors{
      QColor(6, 100, 221),   QColor(255, 0, 255), QColor(34, 177, 76),   QColor(255, 128, 128),
      QColor(128, 255, 255), QColor(183, 98, 57), QColor(255, 128, 192), QColor(255, 128, 64)};
  ScreenState state;
  for (int i = 0; i < kInputs; ++i) {
    ChannelState& channel = state.inputs[static_cast<size_t>(i)];
    // For i 0..3, u'A' + i gives "Box_A" through "Box_D".
    channel.name = QStringLiteral("Box_") + QChar(u'A' + i);
    channel.color = kInputColors[static_cast<size_t>(i)];
    channel.linkGroup = i;
  }
  for (int i = 0; i < kOutputs; ++i) {
    ChannelState& channel = state.outputs[static_cast<size_t>(i)];
    channel.name = QStringLiteral("Box_") + QString::number(i + 1);
    channel.color = kOutputColors[static_cast<size_t>(i)];
    channel.linkGroup = i;
    // Only bit 0 is set, which marks input A as the source.
    channel.sources = 1;
  }
  return state;
}

}  // namespace korvex
