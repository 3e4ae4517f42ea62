// Edits of one channel's filters reach the channels linked to it: the same setter, with the same
// value, on the same element of every other channel of the side in the channel's link group.
#pragma once

#include <vector>

#include "filters/EQ.h"

namespace korvex {

class CAudio_Data;

// The chains of the channels linked to `channel` (not the channel itself), in index order;
// none when the data set has no link groups.
[[nodiscard]] std::vector<CEQ*> LinkedChains(CAudio_Data& data, bool isInput, int channel);

// Applies `apply` (a callable taking a CFilter&) to element `element` of every linked chain.
template <typename Apply>
void ApplyToLinked(CAudio_Data& data, bool isInput, int channel, int element, Apply apply) {
  for (CEQ* chain : LinkedChains(data, isInput, channel)) {
    apply(chain->GetAt(element));
  }
}

}  // namespace korvex
