// Requests and noise from a client into the virtual processor. The first bytes choose the fault
// options; the rest is read as a script: either a valid request frame with fuzzed header and
// payload (so the device's handling is reached) or raw bytes. Whatever arrives, every scheduled
// segment is bounded and every frame logged as sent has the frame layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <span>
#include <vector>

#include "SimSession.h"
#include "base/Frame.h"

namespace {

class Script {
 public:
  explicit Script(std::span<const std::uint8_t> data) : data_(data) {}
  bool Done() const { return at_ >= data_.size(); }
  std::uint8_t Next() { return Done() ? 0 : data_[at_++]; }
  std::span<const std::uint8_t> Take(std::size_t n) {
    n = std::min(n, data_.size() - std::min(at_, data_.size()));
    const auto part = data_.subspan(at_, n);
    at_ += n;
    return part;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> NextChunk(Script& script) {
  const std::uint8_t kind = script.Next();
  if ((kind & 1) == 0) {
    const auto raw = script.Take(kind >> 1);
    return {raw.begin(), raw.end()};
  }
  korvex::FrameHeader header;
  header.command = (kind & 2) != 0 ? korvex::command::kWrite : korvex::command::kRead;
  header.slot = script.Next() % 32;
  header.block = script.Next() % 5;
  header.index = script.Next() % 30;
  header.parameter = script.Next();
  const auto payload = script.Take(script.Next());
  std::vector<std::uint8_t> wire(korvex::kPreambleLength, korvex::kPreambleByte);
  const auto frame = korvex::BuildFrame(header, payload);
  wire.insert(wire.end(), frame.begin(), frame.end());
  return wire;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(std::span(data, size));
  korvex::SimFaults faults;
  faults.dropEvery = script.Next() % 4;
  faults.corruptEvery = script.Next() % 3;
  faults.chunkSize = script.Next() % 8;
  faults.closeAfter = script.Next() % 16;
  faults.reportConfigAfter = script.Next() % 4;
  korvex::SimDevice device;
  std::mutex mutex;
  korvex::SimLog log;
  korvex::SimCounters counters;
  korvex::SimSession session(device, mutex, faults, log, counters, true);
  const auto now = korvex::SimClock::time_point{};
  session.Open(now);
  while (!script.Done()) {
    session.Receive(NextChunk(script), now);
    for (const auto& segment : session.TakeDue(now)) {
      if (segment.empty() || segment.size() > korvex::kMaxPayload + korvex::kFrameOverhead + 3) {
        std::abort();
      }
    }
  }
  for (const auto& line : log.Lines("tx")) {
    if (!line.starts_with("tx B1 ")) {
      std::abort();
    }
  }
  return 0;
}
