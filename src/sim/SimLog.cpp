/*
 * Add formats a line and, under the mutex, writes it to the sink if one is open, then appends it
 * to the bounded deque. OpenSink swaps in a new sink and replays the kept lines, so the file
 * starts with earlier history. Readers copy lines out under the same mutex.
 */
#include "SimLog.h"

#include <cstdio>

namespace korvex {

SimLog::~SimLog() {
  if (ownsSink_ && sink_ != nullptr) {
    std::fclose(sink_);
  }
}

bool SimLog::OpenSink(const std::string& target) {
  std::FILE* file = target == "-" ? stdout : std::fopen(target.c_str(), "a");
  if (file == nullptr) {
    return false;
  }
  // The file is opened before the lock is taken, so a failed open leaves the current sink in
  // place.
  std::lock_guard lock(mutex_);
  if (ownsSink_ && sink_ != nullptr) {
    std::fclose(sink_);
  }
  sink_ = file;
  // Standard output is never closed; only files opened here are.
  ownsSink_ = file != stdout;
  for (const auto& line : lines_) {  // what was logged before the sink was opened
    std::fprintf(sink_, "%s\n", line.c_str());
  }
  std::fflush(sink_);
  return true;
}

// Two digits per byte, separated by spaces. For example, bytes 0x0A and 0xFF give "0A FF".
std::string SimLog::Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    if (!text.empty()) {
      text += ' ';
    }
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

void SimLog::Add(const std::string& direction, std::span<const std::uint8_t> bytes) {
  std::string line = direction + ' ' + Hex(bytes);
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr) {
    std::fprintf(sink_, "%s\n", line.c_str());
    std::fflush(sink_);
  }
  lines_.push_back(std::move(line));
  // Once more than keep_ lines are held, the oldest is dropped, so at most keep_ lines remain.
  if (lines_.size() > keep_) {
    lines_.pop_front();
  }
}

std::vector<std::string> SimLog::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::size_t SimLog::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

// The trailing space keeps "rx" from matching a direction that only begins with it.
std::vector<std::string> SimLog::Lines(const std::string& direction) const {
  const std::string prefix = direction + ' ';
  std::vector<std::string> matching;
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.starts_with(prefix)) {
      matching.push_back(line);
    }
  }
  return matching;
}

}  // namespace korvex
