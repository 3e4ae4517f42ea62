/*
 * Collects the filter chains of the channels in one channel's link group. It asks LinkGroups for
 * the peer indices and resolves each one to that side's input or output record. Peers outside the
 * side's channel range are skipped.
 */
#include "model/ChainLinks.h"

#include "filters/EQ.h"
#include "model/Audio_Data.h"
#include "model/LinkGroups.h"

namespace korvex {

std::vector<CEQ*> LinkedChains(CAudio_Data& data, bool isInput, int channel) {
  std::vector<CEQ*> chains;
  const LinkGroups* groups = data.GetLinkGroups();
  // The read-back data set has no groups, so the list comes back empty and ApplyToLinked does
  // nothing.
  if (groups == nullptr) {
    return chains;
  }
  for (int peer : isInput ? groups->LinkedInputs(channel) : groups->LinkedOutputs(channel)) {
    if (isInput && peer >= 0 && peer < CAudio_Data::kInputs) {
      chains.push_back(&data.GetInput(peer).GetEQ());
    } else if (!isInput && peer >= 0 && peer < CAudio_Data::kOutputs) {
      chains.push_back(&data.GetOutput(peer).GetEQ());
    }
  }
  return chains;
}

}  // namespace korvex
