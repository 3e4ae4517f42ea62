// Everything the virtual processor remembers: its channel configuration, the device-wide
// settings, the live program and the thirty stored programs. This is what the state file holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "SimProgram.h"

namespace korvex {

inline constexpr int kSimTextCount = 4;
inline constexpr int kSimTextWidth = 20;
inline constexpr int kSimShortTextWidth = 7;

namespace configuration {
inline constexpr std::uint8_t k2x4 = 0x24;
inline constexpr std::uint8_t k2x6 = 0x26;
inline constexpr std::uint8_t k4x8 = 0x48;
}  // namespace configuration

struct SimDeviceState {
  std::uint8_t configuration = configuration::k4x8;
  std::uint8_t inputMode = 0;  // bit 0: inputs A/B digital, bit 1: inputs C/D digital
  std::uint8_t generatorMode = 0;
  int generatorFrequency = 1000;
  std::uint8_t backlight = 0;
  std::uint8_t temperature = 25;
  std::uint8_t programCount = kSimStoredPrograms;
  // Texts are kept as fixed-width fields of printable characters, exactly as written.
  std::array<std::string, kSimTextCount> interfaceTexts;
  std::array<std::string, kSimTextCount> infoTexts;
  std::string shortText;
  SimProgram live = SimProgram::Default("Factory");
  std::array<SimProgram, kSimStoredPrograms> programs = EmptyPrograms();

  [[nodiscard]] static bool ValidConfiguration(int code) {
    return code == configuration::k2x4 || code == configuration::k2x6 ||
           code == configuration::k4x8;
  }
  [[nodiscard]] int InputCount() const { return configuration == configuration::k4x8 ? 4 : 2; }
  [[nodiscard]] int OutputCount() const {
    return configuration == configuration::k2x4 ? 4 : configuration == configuration::k2x6 ? 6 : 8;
  }

  friend bool operator==(const SimDeviceState&, const SimDeviceState&) = default;

 private:
  static std::array<SimProgram, kSimStoredPrograms> EmptyPrograms() {
    std::array<SimProgram, kSimStoredPrograms> programs;
    programs.fill(SimProgram::Default(""));
    return programs;
  }
};

}  // namespace korvex
