// Feeds arbitrary device bytes, split into arbitrary chunks, to the command engine while it
// ticks through a queue of requests. Nothing the device sends may crash, hang or read outside
// a buffer.
#include <cstddef>
#include <cstdint>
#include <span>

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

}  // namespace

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
  // The first byte of each step chooses the chunk length (1..256) and whether the engine ticks.
  while (!input.empty()) {
    const std::uint8_t control = input[0];
    input = input.subspan(1);
    const std::size_t length = std::min<std::size_t>(input.size(), (control & 0x7F) * 2u + 1u);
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
