// The frame log of the virtual processor: one line per frame, the direction and the bytes in
// hex ("rx" request received, "tx" reply sent, "drop" reply withheld, "ignore" write acknowledged
// but not applied). The most recent lines
// are kept for in-process readers (the oldest go first once `keep` lines are held) and are
// optionally written to a file or standard output as well. Thread-safe.
#pragma once

#include <cstdio>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace korvex {

class SimLog {
 public:
  explicit SimLog(std::size_t keep = 100000) : keep_(keep) {}
  SimLog(const SimLog&) = delete;
  SimLog& operator=(const SimLog&) = delete;
  ~SimLog();

  // "-" writes to standard output; any other text names a file that is appended to. Lines
  // logged before are written to it first.
  [[nodiscard]] bool OpenSink(const std::string& target);

  void Add(const std::string& direction, std::span<const std::uint8_t> bytes);
  [[nodiscard]] std::vector<std::string> Lines() const;
  [[nodiscard]] std::size_t Count() const;
  // Lines beginning with `direction` followed by a space.
  [[nodiscard]] std::vector<std::string> Lines(const std::string& direction) const;

  [[nodiscard]] static std::string Hex(std::span<const std::uint8_t> bytes);

 private:
  const std::size_t keep_;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  std::FILE* sink_ = nullptr;
  bool ownsSink_ = false;
};

}  // namespace korvex
