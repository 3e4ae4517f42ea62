// Feeds arbitrary device bytes, split into arbitrary chunks, to the command engine while it
// ticks through a queue of requests. Nothing the device sends may crash, hang or read outside
// a buffer.
//
// Most random changes break a frame's check byte, and the engine drops such a frame before its
// dispatch. So the custom mutator below, on every second call, recomputes the check and end
// byte of every frame it finds in the byte stream (the input without its control bytes) after
// libFuzzer's own mutation; the other calls keep broken frames coming.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Frame.h"
#include "link/Command.h"

namespace {

struct NullTransport : korvex::LinkTransport {
  bool SendFrame(std::span<const std::uint8_t>) override { return true; }
  void Purge() override {}
};

struct PollScan : korvex::ChangeScan {
  std::unique_ptr<korvex::SendData> NextRequest() override {
    const std::uint8_t zeros[8] = {};
    return std::make_unique<korvex::SendData>(korvex::BuildFrame(
        {korvex::command::kRead, 1, 0, korvex::block::kSystem, korvex::item::kLevels, 0, 0},
        zeros));
  }
};

// The first byte of each step chooses the chunk length (1..256) and whether the engine ticks.
std::size_t ChunkLength(std::uint8_t control, std::size_t left) {
  return std::min<std::size_t>(left, (control & 0x7F) * 2u + 1u);
}

// Where the bytes fed to the engine lie in the input.
std::vector<std::size_t> StreamPositions(std::span<const std::uint8_t> input) {
  std::vector<std::size_t> positions;
  std::size_t at = 0;
  while (at < input.size()) {
    const std::size_t length = ChunkLength(input[at], input.size() - at - 1);
    for (std::size_t i = at + 1; i <= at + length; ++i) {
      positions.push_back(i);
    }
    at += length + 1;
  }
  return positions;
}

void RepairFrames(std::vector<std::uint8_t>& stream) {
  for (std::size_t start = 0; start + korvex::kFrameOverhead <= stream.size(); ++start) {
    if (stream[start] != korvex::kStartByte) {
      continue;
    }
    const std::size_t check = start + 9 + stream[start + 8];
    if (check + 1 >= stream.size()) {
      continue;
    }
    stream[check] = korvex::CheckByte(
        std::span<const std::uint8_t>(stream).subspan(start + 1, check - start - 1));
    stream[check + 1] = korvex::kEndByte;
    start = check + 1;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if ((seed & 1) == 0) {
    return size;
  }
  const auto positions = StreamPositions(std::span<const std::uint8_t>(data, size));
  std::vector<std::uint8_t> stream;
  stream.reserve(positions.size());
  for (const std::size_t position : positions) {
    stream.push_back(data[position]);
  }
  RepairFrames(stream);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    data[positions[i]] = stream[i];
  }
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvex::LinkState state;
  korvex::InputModes modes;
  NullTransport transport;
  PollScan scan;
  korvex::Command engine(state, modes);
  engine.SetTransport(&transport);
  engine.SetChangeScan(&scan);
  engine.SetOutputCount(8);
  std::span<const std::uint8_t> input(data, size);
  while (!input.empty()) {
    const std::uint8_t control = input[0];
    input = input.subspan(1);
    const std::size_t length = ChunkLength(control, input.size());
    engine.FeedBytes(input.first(length));
    input = input.subspan(length);
    if ((control & 0x80) != 0) {
      engine.Tick();
    }
    for (int i = 0; i < korvex::Command::kLevelCount; ++i) {
      if (engine.GetLevel(i) < 0 || engine.GetLevel(i) > 25) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
