// Request building and reply picking shared by the virtual processor tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "SimDevice.h"
#include "base/Frame.h"
#include "link/FrameAssembler.h"

namespace korvex::simtest {

inline std::vector<std::uint8_t> Frame(std::uint8_t cmd, int slot, int block, int index,
                                       int parameter, const std::vector<std::uint8_t>& payload,
                                       std::uint8_t address = 1) {
  FrameHeader header;
  header.command = cmd;
  header.address = address;
  header.slot = static_cast<std::uint8_t>(slot);
  header.block = static_cast<std::uint8_t>(block);
  header.index = static_cast<std::uint8_t>(index);
  header.parameter = static_cast<std::uint8_t>(parameter);
  return BuildFrame(header, payload);
}

inline std::vector<std::uint8_t> ReadFrame(int slot, int block, int index, int parameter) {
  return Frame(command::kRead, slot, block, index, parameter, std::vector<std::uint8_t>(8, 0));
}

// What goes on the wire for a request: the preamble, then the frame.
inline std::vector<std::uint8_t> Wire(const std::vector<std::uint8_t>& frame) {
  return WithPreamble(frame);
}

inline SimRequest Request(const std::vector<std::uint8_t>& frame) {
  return SimRequest::FromFrame(frame);
}

inline std::vector<std::uint8_t> PayloadOf(std::span<const std::uint8_t> frame) {
  const auto payload = frame.subspan(9, frame[8]);
  return {payload.begin(), payload.end()};
}

// The first valid reply in `bytes` as the editor's assembler sees it: command and payload.
struct Parsed {
  int command = 0;
  int slot = 0;
  int block = 0;
  int index = 0;
  int parameter = 0;
  std::vector<std::uint8_t> payload;
};

inline std::optional<Parsed> ParseReply(std::span<const std::uint8_t> bytes) {
  FrameAssembler assembler;
  const auto frame = assembler.Feed(bytes);
  if (!frame) {
    return std::nullopt;
  }
  return Parsed{frame->command, frame->slot,      frame->block,
                frame->index,   frame->parameter, {frame->payload.begin(), frame->payload.end()}};
}

}  // namespace korvex::simtest
