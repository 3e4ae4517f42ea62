// Reads what a model screen shows out of its device session.
#pragma once

#include "screens/ScreenState.h"

namespace korvex {

class DeviceSession;

// Names, colours, on/off, polarity, graph visibility, link groups and source bits of every
// channel; the configuration, link, input modes and transfer progress; the meter levels while
// linked (all lamps dark otherwise).
[[nodiscard]] ScreenState BuildScreenState(DeviceSession& session);

}  // namespace korvex
