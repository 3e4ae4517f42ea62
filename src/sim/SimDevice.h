// The virtual processor's protocol behaviour: it takes one validated request frame, applies it
// to its state and builds the reply the editor expects — a data reply (0x53) for every read, an
// acknowledgement (0x51) for every write. Requests it cannot apply (unknown block, channel or
// slot out of range, payload of the wrong length) are ignored without a reply, so an editor
// sees them as a silent device instead of being told that something happened.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SimDeviceState.h"
#include "SimLevels.h"
#include "base/Frame.h"

namespace korvex {

// A request as it arrived: the header fields and a copy of the payload.
struct SimRequest {
  FrameHeader header;
  std::vector<std::uint8_t> payload;

  // Reads the fields of a complete, validated frame (start byte to end byte).
  [[nodiscard]] static SimRequest FromFrame(std::span<const std::uint8_t> frame);
};

struct SimOutcome {
  bool answered = false;
  std::vector<std::uint8_t> reply;  // the reply frame, without preamble, when answered
  std::string reason;               // why the request was ignored
};

class SimDevice {
 public:
  explicit SimDevice(SimDeviceState state = {}, std::uint32_t seed = 1);

  [[nodiscard]] SimOutcome Handle(const SimRequest& request);
  // Answers as Handle does but keeps the state as it was: a write acknowledged and not applied.
  [[nodiscard]] SimOutcome HandleWithoutApplying(const SimRequest& request);

  // The data reply for system item 25 that the device also sends on its own.
  [[nodiscard]] std::vector<std::uint8_t> ConfigurationReport(std::uint8_t address) const;

  [[nodiscard]] const SimDeviceState& State() const { return state_; }
  void SetState(SimDeviceState state) { state_ = std::move(state); }
  [[nodiscard]] const std::array<std::uint8_t, kSimLevelCount>& LastLevels() const {
    return levels_;
  }

 private:
  SimOutcome Read(const SimRequest& request);
  SimOutcome ReadChannel(const SimRequest& request);
  SimOutcome ReadSystem(const SimRequest& request);
  SimOutcome Write(const SimRequest& request);
  SimOutcome WriteInput(const SimRequest& request, InputPayload& channel);
  SimOutcome WriteOutput(const SimRequest& request, OutputPayload& channel);
  SimOutcome WriteSystem(const SimRequest& request);
  SimOutcome WriteProgramName(const SimRequest& request);
  SimOutcome WriteItem1(const SimRequest& request);
  void Recall(int slot, int block, int index);
  std::array<std::uint8_t, kSimLevelCount> StepLevels();
  [[nodiscard]] SimProgram* Program(int slot);

  SimDeviceState state_;
  SimLevels meters_;
  std::array<std::uint8_t, kSimLevelCount> levels_{};
};

}  // namespace korvex
