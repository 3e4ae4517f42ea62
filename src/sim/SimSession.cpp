/*
 * Turns received bytes into device requests and device replies into timed output segments. Receive
 * finds frames, HandleFrame asks the shared device under the mutex, and SendReply applies the drop
 * and corrupt faults and may add a configuration report. Schedule slices bytes into segments with
 * due times in out_. The server pulls them with TakeDue and sleeps until NextDue. lineFree_
 * carries the end of the last scheduled segment, so output from successive calls never overlaps.
 */
#include "SimSession.h"

#include <algorithm>

#include "base/Frame.h"

namespace korvex {

namespace {

// Once recent_ grows past twice the assembler buffer without a frame, only its last kBufferSize
// bytes are kept.
constexpr std::size_t kRecentLimit = 2 * FrameAssembler::kBufferSize;
// At 57600 baud one byte takes 1e9*10/57600 = 173611 ns.
constexpr int kBitsPerByte = 10;  // start, 8 data bits, stop

}  // namespace

SimSession::SimSession(SimDevice& device, std::mutex& deviceMutex, const SimFaults& faults,
                       SimLog& log, SimCounters& counters, bool network)
    : device_(device),
      deviceMutex_(deviceMutex),
      faults_(faults),
      log_(log),
      counters_(counters),
      network_(network) {}

void SimSession::Open(SimClock::time_point now) {
  if (network_ && !faults_.greeting.empty()) {
    const std::span greeting(reinterpret_cast<const std::uint8_t*>(faults_.greeting.data()),
                             faults_.greeting.size());
    Schedule(greeting, now);
  }
  if (faults_.reportConfigAfter == 0) {
    std::vector<std::uint8_t> report;
    {
      std::lock_guard lock(deviceMutex_);
      report = device_.ConfigurationReport(1);
    }
    log_.Add("tx", report);
    Schedule(WithPreamble(report), now);
  }
}

void SimSession::Receive(std::span<const std::uint8_t> bytes, SimClock::time_point now) {
  // Fed one byte at a time so that a request directly behind another in the same chunk is
  // found too; the assembler alone would drop the rest of the chunk after a frame.
  for (std::uint8_t b : bytes) {
    recent_.push_back(b);
    const auto frame = assembler_.Feed(std::span(&b, 1));
    if (frame) {
      // The assembler completed the frame on this byte, so the frame is the last `length` bytes of
      // recent_. Both are then reset so the next frame starts clean.
      const auto length = static_cast<std::size_t>(frame->payloadLength + kFrameOverhead);
      const std::vector<std::uint8_t> whole(recent_.end() - static_cast<std::ptrdiff_t>(length),
                                            recent_.end());
      assembler_.Reset();
      recent_.clear();
      HandleFrame(whole, now);
    } else if (recent_.size() > kRecentLimit) {
      recent_.erase(recent_.begin(),
                    recent_.end() - static_cast<std::ptrdiff_t>(FrameAssembler::kBufferSize));
    }
  }
}

void SimSession::HandleFrame(std::span<const std::uint8_t> frame, SimClock::time_point now) {
  log_.Add("rx", frame);
  // Once muted, frames are still logged but are neither counted nor answered.
  if (muted_) {
    return;
  }
  ++requests_;
  ++counters_.requests;
  const SimRequest request = SimRequest::FromFrame(frame);
  const bool isWrite = request.header.command == command::kWrite;
  // writes_ is raised only for write commands, because of the short-circuit, so the fault sees
  // write numbers counted from 1.
  const bool ignore =
      isWrite && faults_.IgnoresWrite(++writes_, request.header.block, request.header.index);
  SimOutcome outcome;
  {
    std::lock_guard lock(deviceMutex_);
    outcome = ignore ? device_.HandleWithoutApplying(request) : device_.Handle(request);
  }
  if (ignore) {
    log_.Add("ignore", frame);
  }
  if (outcome.answered) {
    SendReply(std::move(outcome.reply), now);
  }
  if (faults_.closeAfter > 0 && requests_ >= faults_.closeAfter) {
    muted_ = true;
  }
}

void SimSession::SendReply(std::vector<std::uint8_t> frame, SimClock::time_point now) {
  // Replies are numbered from 1, and the drop, corrupt and report faults all key on that number. A
  // dropped reply still takes its number.
  const int n = ++replies_;
  ++counters_.replies;
  if (faults_.Drops(n)) {
    log_.Add("drop", frame);
  } else {
    if (faults_.Corrupts(n)) {
      frame[frame.size() - 2] ^= 0xFF;  // check byte
    }
    log_.Add("tx", frame);
    Schedule(WithPreamble(frame), now);
  }
  // The report follows reply n even when that reply was dropped. Its argument is byte 2 of the
  // reply.
  if (faults_.reportConfigAfter == n) {
    std::vector<std::uint8_t> report;
    {
      std::lock_guard lock(deviceMutex_);
      report = device_.ConfigurationReport(frame[2]);
    }
    log_.Add("tx", report);
    Schedule(WithPreamble(report), now);
  }
}

void SimSession::Schedule(std::span<const std::uint8_t> bytes, SimClock::time_point now) {
  // Output starts after the configured delay, but never before earlier segments have finished.
  const SimClock::time_point start =
      std::max(now + std::chrono::milliseconds(faults_.delayMs), lineFree_);
  const std::size_t unpacedChunk = faults_.chunkSize > 0 ? faults_.chunkSize : bytes.size();
  // Example: 5 bytes at 9600 baud with no chunk size give 5 one-byte segments, each 1041666 ns
  // after the last. With no baud, byteTime is 0 and every chunk is due at start.
  const std::size_t chunk = faults_.baud > 0 && faults_.chunkSize <= 0 ? 1 : unpacedChunk;
  const auto byteTime =
      faults_.baud > 0 ? std::chrono::nanoseconds(1'000'000'000LL * kBitsPerByte / faults_.baud)
                       : std::chrono::nanoseconds(0);
  SimClock::time_point due = start;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    const auto piece = bytes.subspan(at, std::min(chunk, bytes.size() - at));
    due += byteTime * static_cast<long>(piece.size());  // a paced segment leaves when complete
    out_.push_back({{piece.begin(), piece.end()}, due});
  }
  lineFree_ = due;
}

std::vector<std::vector<std::uint8_t>> SimSession::TakeDue(SimClock::time_point now) {
  std::vector<std::vector<std::uint8_t>> due;
  // Stops at the first segment not yet due. out_ is in due order because Schedule never starts
  // before lineFree_.
  while (!out_.empty() && out_.front().due <= now) {
    due.push_back(std::move(out_.front().bytes));
    out_.pop_front();
  }
  return due;
}

std::optional<SimClock::time_point> SimSession::NextDue() const {
  if (out_.empty()) {
    return std::nullopt;
  }
  return out_.front().due;
}

}  // namespace korvex
