// Where the TCP link delivers the processor's bytes: the command engine.
#pragma once

#include <cstdint>
#include <span>

namespace korvex {

class ReceiveTarget {
 public:
  virtual ~ReceiveTarget() = default;
  // Received bytes are handed on only while a request waits for its reply.
  [[nodiscard]] virtual bool AwaitingReply() const = 0;
  // One received chunk of at most 150 bytes.
  virtual void FeedBytes(std::span<const std::uint8_t> chunk) = 0;
};

}  // namespace korvex
