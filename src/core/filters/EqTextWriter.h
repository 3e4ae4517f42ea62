// Writes a channel's EQ bands as the filter texts measurement programs read: the filter-settings
// text of Room EQ Wizard and the configuration text of Equalizer APO. The values are the
// processor's own (whole Hz, 0.1 dB, the Q of the band's bandwidth step), so that a measurement
// program shows the correction the processor applies. A bypassed band is written as 0 dB. The
// channel's level goes into a "Preamp:" line, which the import takes back as the level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvex {

class CEQ;

enum class EqTextFormat { kRoomEqWizard, kEqualizerApo };

class EqTextWriter {
 public:
  // `title` (what the bands are: channel and program) goes into the notes or a comment; only
  // its printable ASCII characters are written. `levelTenthsDb`, the channel's level in tenths
  // of a dB, is written as "Preamp: -6.0 dB": in Room EQ Wizard's form as a line of its notes
  // (which that program keeps as text), in Equalizer APO's form before the filters.
  [[nodiscard]] static std::string Write(EqTextFormat format, const CEQ& chain,
                                         std::string_view title, std::optional<int> levelTenthsDb);
};

// "rew" and "apo"; false for anything else.
[[nodiscard]] bool EqTextFormatFromName(std::string_view name, EqTextFormat& format);

}  // namespace korvex
