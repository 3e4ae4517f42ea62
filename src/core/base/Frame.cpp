/*
 * Builds request frames in the header's byte layout and computes their XOR check byte. BuildFrame
 * writes start byte, seven header bytes, length, payload, check byte and end byte. WithPreamble
 * puts the preamble bytes in front for sending.
 */
#include "base/Frame.h"

#include <algorithm>
#include <stdexcept>

namespace korvex {

std::uint8_t CheckByte(std::span<const std::uint8_t> bytes) {
  std::uint8_t check = 0;
  for (std::uint8_t b : bytes) {
    check ^= b;
  }
  return check;
}

std::vector<std::uint8_t> BuildFrame(const FrameHeader& header,
                                     std::span<const std::uint8_t> payload) {
  // The length travels in one byte, so a longer payload cannot be described.
  if (payload.size() > static_cast<std::size_t>(kMaxPayload)) {
    throw std::invalid_argument("frame payload longer than 255 bytes");
  }
  std::vector<std::uint8_t> frame;
  frame.reserve(payload.size() + kFrameOverhead);
  frame.insert(frame.end(),
               {kStartByte, header.command, header.address, header.slot, header.block, header.index,
                header.parameter, header.flag, static_cast<std::uint8_t>(payload.size())});
  frame.insert(frame.end(), payload.begin(), payload.end());
  // subspan(1) leaves the start byte out, so the check covers command through the last payload
  // byte; the end byte follows it, outside the check.
  frame.push_back(CheckByte(std::span(frame).subspan(1)));
  frame.push_back(kEndByte);
  return frame;
}

std::vector<std::uint8_t> WithPreamble(std::span<const std::uint8_t> frame) {
  // Sized once and filled in place (GCC 12 misreads a range insert behind the preamble as an
  // out-of-bounds move).
  std::vector<std::uint8_t> bytes(kPreambleLength + frame.size(), kPreambleByte);
  // The constructor already filled every byte with the preamble value; the copy overwrites
  // everything after the preamble.
  std::ranges::copy(frame, bytes.begin() + kPreambleLength);
  return bytes;
}

}  // namespace korvex
