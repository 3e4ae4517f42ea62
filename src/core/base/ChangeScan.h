// The source of the engine's next request when its queue runs low: the document's data set
// returns the write for the first changed parameter, or the level-meter poll.
#pragma once

#include <memory>

#include "base/SendData.h"

namespace korvex {

class ChangeScan {
 public:
  virtual ~ChangeScan() = default;
  // Never null; never returns the same change twice.
  virtual std::unique_ptr<SendData> NextRequest() = 0;
};

}  // namespace korvex
