// One complete program as the virtual processor keeps it: a name and, per channel, the
// whole-channel payload exactly as it travels in whole-channel writes and data replies.
// The device stores the wire bytes it is given; it never converts them to editor codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvex {

inline constexpr int kSimInputs = 4;
inline constexpr int kSimOutputs = 8;
inline constexpr int kSimStoredPrograms = 30;
inline constexpr int kInputPayloadLength = 96;
inline constexpr int kOutputPayloadLength = 80;
inline constexpr int kProgramNameLength = 14;

using InputPayload = std::array<std::uint8_t, kInputPayloadLength>;
using OutputPayload = std::array<std::uint8_t, kOutputPayloadLength>;

// Byte offsets inside the whole-channel payloads.
namespace layout {
inline constexpr int kBandSize = 8;
inline constexpr int kCrossoverSize = 4;

inline constexpr int kInOn = 64;  // on, polarity, gain (u16), delay (u16) follow in order
inline constexpr int kInHighPass = 72;
inline constexpr int kInLowPass = 76;
inline constexpr int kInGate = 80;  // threshold, disable
inline constexpr int kInName = 88;

inline constexpr int kOutOn = 48;  // on, polarity, gain (u16), delay (u16), source
inline constexpr int kOutSource = 54;
inline constexpr int kOutHighPass = 56;
inline constexpr int kOutLowPass = 60;
inline constexpr int kOutLimiter = 64;  // threshold (u16), attack, release, clip, ratio, ...
inline constexpr int kOutName = 72;

inline constexpr int kNameSize = 8;
}  // namespace layout

struct SimProgram {
  std::string name;
  std::array<InputPayload, kSimInputs> inputs{};
  std::array<OutputPayload, kSimOutputs> outputs{};

  // Factory settings: every channel on at 0 dB, flat EQ, open crossovers, named Box_A.. and
  // Box_1..; `name` as given.
  [[nodiscard]] static SimProgram Default(std::string name);
  [[nodiscard]] static InputPayload DefaultInput(int index);
  [[nodiscard]] static OutputPayload DefaultOutput(int index);

  friend bool operator==(const SimProgram&, const SimProgram&) = default;
};

}  // namespace korvex
