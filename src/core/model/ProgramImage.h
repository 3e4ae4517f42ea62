// The fixed-layout form of one complete program as the processor stores it in its thirty
// program slots: four input blocks, eight output blocks and the program name. It backs the
// stored-program read, the bank files and the program download.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvex {

// One parametric EQ band.
struct BandEntry {
  std::int16_t frequency = 1000;
  std::int16_t gainIndex = 300;
  std::int16_t step = 0;  // bandwidth step of the data set's scale
  std::uint8_t slope = 0;
  std::uint8_t type = 0;
  bool operator==(const BandEntry&) const = default;
};

// One crossover filter (high-pass or low-pass).
struct CrossoverEntry {
  std::int16_t frequency = 0;
  std::uint8_t characteristic = 0;
  std::uint8_t slope = 0;
  bool operator==(const CrossoverEntry&) const = default;
};

inline constexpr int kInputBands = 8;
inline constexpr int kOutputBands = 6;
inline constexpr int kInputChannels = 4;
inline constexpr int kOutputChannels = 8;
inline constexpr int kProgramSlots = 30;

struct InputBlock {
  std::array<BandEntry, kInputBands> bands{};
  std::uint8_t on = 1;
  std::uint8_t polarity = 1;
  std::uint16_t delay = 0;  // fine delay codes reach 52800
  std::int16_t level = 400;
  std::uint8_t reportedA = 0;
  std::uint8_t reportedB = 0;
  std::string name;
  CrossoverEntry highPass{};
  CrossoverEntry lowPass{};
  std::uint8_t gateThreshold = 0;
  std::uint8_t gateDisable = 0;
  std::array<std::uint8_t, 6> unused{};
  bool operator==(const InputBlock&) const = default;
};

struct OutputBlock {
  std::array<BandEntry, kOutputBands> bands{};
  std::uint8_t on = 1;
  std::uint8_t polarity = 1;
  std::uint16_t delay = 0;  // fine delay codes reach 52800
  std::int16_t level = 400;
  std::uint8_t source = 1;
  std::uint8_t spare = 0;  // block byte 55, kept as read
  CrossoverEntry highPass{10, 2, 0};
  CrossoverEntry lowPass{30000, 2, 0};
  std::int16_t threshold = 80;
  std::uint8_t attack = 0;
  std::uint8_t release = 0;
  std::uint8_t clipLimit = 0;
  std::uint8_t ratio = 0;
  std::uint8_t compressor = 0;
  std::uint8_t autoTime = 0;
  std::string name;
  bool operator==(const OutputBlock&) const = default;
};

// Default-constructed, an image is the default program every bank slot starts with.
struct ProgramImage {
  std::array<InputBlock, kInputChannels> inputs{};
  std::array<OutputBlock, kOutputChannels> outputs{};
  std::string name;
  bool operator==(const ProgramImage&) const = default;
};

// Copies every block field and the program name.
void CopyImage(ProgramImage& destination, const ProgramImage& source);

// Puts `image` back to the default program.
void ResetImage(ProgramImage& image);

}  // namespace korvex
