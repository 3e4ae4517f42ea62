// Connects the TCP link's receiving side to the command engine: chunks are handed to the engine
// while its queue holds a request.
#pragma once

#include "link/Command.h"
#include "net/ReceiveTarget.h"

namespace korvex {

class EngineReceiver final : public ReceiveTarget {
 public:
  explicit EngineReceiver(Command& engine) : engine_(engine) {}

  [[nodiscard]] bool AwaitingReply() const override { return engine_.QueueCount() > 0; }
  void FeedBytes(std::span<const std::uint8_t> chunk) override { engine_.FeedBytes(chunk); }

 private:
  Command& engine_;
};

}  // namespace korvex
