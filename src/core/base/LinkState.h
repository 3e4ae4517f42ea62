// Link-wide state shared by the screen, the connect dialog, the transfer box and the engine.
// One instance per session, passed by reference.
#pragma once

namespace korvex {

enum class LinkMode { Serial = 0, Network = 1 };

inline constexpr int kConfig2x4 = 0x24;
inline constexpr int kConfig2x6 = 0x26;
inline constexpr int kConfig4x8 = 0x48;

// The inputs and outputs a channel configuration shows; any unknown code counts as 0x48.
[[nodiscard]] constexpr int ConfigurationInputs(int code) {
  return code == kConfig2x4 || code == kConfig2x6 ? 2 : 4;
}
[[nodiscard]] constexpr int ConfigurationOutputs(int code) {
  return code == kConfig2x4 ? 4 : (code == kConfig2x6 ? 6 : 8);
}

struct LinkState {
  LinkMode mode = LinkMode::Serial;
  // True while a bulk transfer is being sent; the transfer box stays up meanwhile.
  bool busy = false;
  int progressPosition = 0;
  // Slow-request pause: set while a slow request is at the head, skipping two ticks.
  bool pauseMark = false;
  int pauseCount = 0;
  // The channel configuration the 4x8 screen shows.
  int configurationCode = kConfig2x4;
};

}  // namespace korvex
