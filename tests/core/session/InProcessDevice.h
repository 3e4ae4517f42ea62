// The virtual processor behind a transport that answers synchronously: every frame the engine
// sends is handled by a SimDevice at once, and the reply is handed to the engine by Deliver().
// Tests drive the session tick by tick with no clock, no threads and no sockets.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "SimDevice.h"
#include "SimFaults.h"
#include "base/LinkTransport.h"
#include "link/Command.h"

namespace korvex::testing {

class InProcessDevice : public LinkTransport {
 public:
  explicit InProcessDevice(SimDeviceState state = {}) : device_(std::move(state)) {}

  bool SendFrame(std::span<const std::uint8_t> frame) override {
    sent.emplace_back(frame.begin(), frame.end());
    if (silent) {
      return true;
    }
    const SimRequest request = SimRequest::FromFrame(frame);
    const bool ignore = request.header.command == command::kWrite &&
                        faults.IgnoresWrite(++writes_, request.header.block, request.header.index);
    const SimOutcome outcome =
        ignore ? device_.HandleWithoutApplying(request) : device_.Handle(request);
    if (outcome.answered) {
      std::vector<std::uint8_t> wire = {kPreambleByte};
      wire.insert(wire.end(), outcome.reply.begin(), outcome.reply.end());
      replies_.push_back(std::move(wire));
    }
    return true;
  }
  void Purge() override {}

  // Hands every reply produced since the last call to the engine.
  void Deliver(Command& engine) {
    auto replies = std::move(replies_);
    replies_.clear();
    for (const auto& reply : replies) {
      engine.FeedBytes(reply);
    }
  }

  // Sends a frame of the device's own (an unsolicited report).
  void Push(std::vector<std::uint8_t> frame) {
    frame.insert(frame.begin(), kPreambleByte);
    replies_.push_back(std::move(frame));
  }

  [[nodiscard]] SimDevice& Device() { return device_; }

  std::vector<std::vector<std::uint8_t>> sent;
  bool silent = false;
  SimFaults faults;  // only the write faults apply here

 private:
  int writes_ = 0;
  SimDevice device_;
  std::vector<std::vector<std::uint8_t>> replies_;
};

}  // namespace korvex::testing
