// One conversation of the virtual processor with one peer (a TCP client or the pty): finds
// request frames in the received bytes, lets the device answer them and schedules the reply
// bytes, shaped by the fault options, as timed segments that the transport writes when due.
// No sockets here: bytes and the current time go in, segments come out.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "SimDevice.h"
#include "SimFaults.h"
#include "SimLog.h"
#include "link/FrameAssembler.h"

namespace korvex {

using SimClock = std::chrono::steady_clock;

struct SimCounters {
  std::atomic<int> connections{0};
  std::atomic<int> requests{0};
  std::atomic<int> replies{0};
  std::atomic<int> writes{0};
};

struct SimSegment {
  std::vector<std::uint8_t> bytes;
  SimClock::time_point due;
};

class SimSession {
 public:
  SimSession(SimDevice& device, std::mutex& deviceMutex, const SimFaults& faults, SimLog& log,
             SimCounters& counters, bool network);

  // The peer is there: greeting (TCP only) and the configuration report on connect.
  void Open(SimClock::time_point now);
  void Receive(std::span<const std::uint8_t> bytes, SimClock::time_point now);

  // Segments whose time has come, oldest first; each is meant for one write.
  [[nodiscard]] std::vector<std::vector<std::uint8_t>> TakeDue(SimClock::time_point now);
  [[nodiscard]] std::optional<SimClock::time_point> NextDue() const;
  // A TCP peer is to be hung up: the request limit was reached and every reply is out.
  [[nodiscard]] bool WantsClose() const { return network_ && muted_ && out_.empty(); }
  [[nodiscard]] int Requests() const { return requests_; }
  [[nodiscard]] int Replies() const { return replies_; }

 private:
  void HandleFrame(std::span<const std::uint8_t> frame, SimClock::time_point now);
  void SendReply(std::vector<std::uint8_t> frame, SimClock::time_point now);
  void Schedule(std::span<const std::uint8_t> bytes, SimClock::time_point now);

  SimDevice& device_;
  std::mutex& deviceMutex_;
  const SimFaults faults_;
  SimLog& log_;
  SimCounters& counters_;
  const bool network_;

  FrameAssembler assembler_;
  std::vector<std::uint8_t> recent_;  // bytes fed since the last frame, to recover it whole
  std::deque<SimSegment> out_;
  SimClock::time_point lineFree_{};
  int requests_ = 0;
  int replies_ = 0;
  int writes_ = 0;
  bool muted_ = false;
};

}  // namespace korvex
