// Writes a channel's EQ bands as the filter texts measurement programs read: the filter-settings
// text of Room EQ Wizard and the configuration text of Equalizer APO. The values are the
// processor's own (whole Hz, 0.1 dB, the Q of the band's bandwidth step), so that a measurement
// program shows the correction the processor applies. A bypassed band is written as 0 dB.
#pragma once

#include <string>
#include <string_view>

namespace korvex {

class CEQ;

enum class EqTextFormat { kRoomEqWizard, kEqualizerApo };

class EqTextWriter {
 public:
  // `title` (what the bands are: channel and program) goes into the notes or a comment; only
  // its printable ASCII characters are written.
  [[nodiscard]] static std::string Write(EqTextFormat format, const CEQ& chain,
                                         std::string_view title);
};

// "rew" and "apo"; false for anything else.
[[nodiscard]] bool EqTextFormatFromName(std::string_view name, EqTextFormat& format);

}  // namespace korvex
