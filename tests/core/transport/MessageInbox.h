// Collects the port messages the listener thread hands over, for the test's own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "Serial/SerialWnd.h"

namespace korvex::test {

class MessageInbox {
 public:
  CSerialWnd::Destination Destination() {
    return [this](const SerialMessage& message) {
      {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
      }
      arrived_.notify_all();
    };
  }

  // The next message, waiting at most two seconds.
  std::optional<SerialMessage> Next() {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::seconds(2), [this] { return !messages_.empty(); })) {
      return std::nullopt;
    }
    const SerialMessage message = messages_.front();
    messages_.pop_front();
    return message;
  }

  std::size_t Count() {
    std::lock_guard lock(mutex_);
    return messages_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<SerialMessage> messages_;
};

}  // namespace korvex::test
