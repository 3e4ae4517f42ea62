// Bytes of each channel record of a program file after its name, whose length varies: the
// record's fields and index (19 bytes for an input, 45 for an output) and its filter chain.
// The data set's shape check and the program file layout check measure archives with them.
#pragma once

#include <cstddef>

#include "filters/Filter.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"

namespace korvex {

inline constexpr std::size_t kInputRecordBytesAfterName =
    19 + static_cast<std::size_t>(CAudio_InData::kFilterCount * CFilter::kSerializedSize);
inline constexpr std::size_t kOutputRecordBytesAfterName =
    45 + static_cast<std::size_t>(CAudio_OutData::kFilterCount * CFilter::kSerializedSize);

}  // namespace korvex
