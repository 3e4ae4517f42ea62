// The editors copy filter edits to linked channels with the core's rule.
#pragma once

#include "model/ChainLinks.h"
