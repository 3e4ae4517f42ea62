// Request and reply frames exchanged with the processor.
//
// Layout (N = L + 11 bytes):
//   0 start 0xB1 | 1 command | 2 device address | 3 program slot (0 live, 1..30 stored)
//   4 block (1 input, 2 output, 3 system) | 5 index | 6 parameter (119 = whole channel)
//   7 flag | 8 payload length L | 9.. payload | 9+L check byte | 10+L end 0xAA
// The check byte is the XOR of bytes 1 .. 8+L. Every request goes on the wire behind three
// preamble bytes 0x5B that are not part of the frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvex {

inline constexpr std::uint8_t kStartByte = 0xB1;
inline constexpr std::uint8_t kEndByte = 0xAA;
inline constexpr std::uint8_t kPreambleByte = 0x5B;
inline constexpr int kPreambleLength = 3;
inline constexpr int kFrameOverhead = 11;
inline constexpr int kMaxPayload = 255;
inline constexpr int kWholeChannel = 119;

namespace command {
inline constexpr std::uint8_t kWrite = 0xA1;
inline constexpr std::uint8_t kRead = 0xA2;
inline constexpr std::uint8_t kAck = 0x51;
inline constexpr std::uint8_t kAckAlt = 0x52;
inline constexpr std::uint8_t kDataReply = 0x53;
}  // namespace command

namespace block {
inline constexpr std::uint8_t kInput = 1;
inline constexpr std::uint8_t kOutput = 2;
inline constexpr std::uint8_t kSystem = 3;
}  // namespace block

// System item numbers (block 3, carried in the index byte).
namespace item {
inline constexpr int kProgramName = 0;
inline constexpr int kInputMode = 1;
inline constexpr int kLevels = 2;
inline constexpr int kProgramCount = 4;
inline constexpr int kInterfaceTexts = 16;
inline constexpr int kInfoTexts = 17;
inline constexpr int kShortText = 18;
inline constexpr int kBacklight = 20;
inline constexpr int kUnused21 = 21;
inline constexpr int kTemperature = 22;
inline constexpr int kConfiguration = 25;
inline constexpr int kUnused89 = 89;
}  // namespace item

struct FrameHeader {
  std::uint8_t command = 0;
  std::uint8_t address = 1;
  std::uint8_t slot = 0;
  std::uint8_t block = 0;
  std::uint8_t index = 0;
  std::uint8_t parameter = 0;
  std::uint8_t flag = 0;
};

// XOR of every byte of the range.
[[nodiscard]] std::uint8_t CheckByte(std::span<const std::uint8_t> bytes);

// Builds the complete frame for `header` and `payload`. Payloads longer than 255 bytes are a
// programming error and throw std::invalid_argument.
[[nodiscard]] std::vector<std::uint8_t> BuildFrame(const FrameHeader& header,
                                                   std::span<const std::uint8_t> payload);

// The bytes that go on the wire for a request: the preamble, then `frame`.
[[nodiscard]] std::vector<std::uint8_t> WithPreamble(std::span<const std::uint8_t> frame);

}  // namespace korvex
