/*
 * Keeps one linked flag per input and per output; the peers of a flagged channel are all other
 * flagged channels on the same side.
 */
#include "model/LinkLists.h"

#include <span>

namespace korvex {
namespace {

bool InRange(int channel, std::size_t count) {
  return channel >= 0 && static_cast<std::size_t>(channel) < count;
}

}  // namespace

void LinkLists::Reset() {
  inputs_.fill(false);
  outputs_.fill(false);
}

void LinkLists::SetLinked(bool isOutput, int channel, bool linked) {
  // The span selects the side's array, so one range check serves both sides.
  const std::span<bool> side = isOutput ? std::span<bool>(outputs_) : std::span<bool>(inputs_);
  if (InRange(channel, side.size())) {
    side[static_cast<std::size_t>(channel)] = linked;
  }
}

bool LinkLists::Linked(bool isOutput, int channel) const {
  const std::span<const bool> side =
      isOutput ? std::span<const bool>(outputs_) : std::span<const bool>(inputs_);
  return InRange(channel, side.size()) && side[static_cast<std::size_t>(channel)];
}

// With inputs 0, 2 and 3 flagged, channel 0 gives {2, 3} and channel 1 gives nothing.
std::vector<int> LinkLists::LinkedPeers(bool isOutput, int channel) const {
  std::vector<int> peers;
  if (!Linked(isOutput, channel)) {
    return peers;
  }
  const int count = isOutput ? kOutputs : kInputs;
  for (int other = 0; other < count; ++other) {
    if (other != channel && Linked(isOutput, other)) {
      peers.push_back(other);
    }
  }
  return peers;
}

}  // namespace korvex
