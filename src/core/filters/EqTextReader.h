// Reads the filter lists that room-measurement programs write: the filter-settings text of
// Room EQ Wizard ("Filter  1: ON  PK       Fc   63.0 Hz  Gain  -5.0 dB  Q  4.00", header lines
// before the filters) and the configuration text of Equalizer APO ("Preamp: -6 dB",
// "Filter 1: ON PK Fc 1000 Hz Gain -3.0 dB Q 1.41", "#" comments).
//
// Reading is liberal about spacing, letter case and the way numbers are written ("63", "63.0",
// "6.3e1", "63,5", "+3"); accepting is strict: every line becomes a filter, is a known header,
// comment or empty filter slot, or is refused with its line number and the reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// The filter shapes a processor EQ band can take.
enum class EqTextKind { kPeaking, kLowShelf, kHighShelf };

// One filter that is switched on, as the text gives it.
struct EqTextFilter {
  int line = 0;    // 1-based line of the text
  int number = 0;  // the "Filter N" number; 0 when the line gives none
  EqTextKind kind = EqTextKind::kPeaking;
  double frequency = 0.0;  // Hz
  double gain = 0.0;       // dB
  std::optional<double> q;
  std::optional<double> octaves;  // bandwidth form "BW Oct N"
  std::optional<double> slopeDb;  // shelf slope, "6dB" / "12 dB"
};

// A remark about one line; line 0 is the text as a whole.
struct EqTextNote {
  int line = 0;
  std::string text;
  bool operator==(const EqTextNote&) const = default;
};

struct EqTextRead {
  std::vector<EqTextFilter> filters;  // in the order of the text
  std::optional<double> preamp;       // dB
  int preampLine = 0;
  std::vector<EqTextNote> skipped;   // filters that are off, empty filter slots
  std::vector<EqTextNote> refusals;  // at most kMaxRefusals, then one line saying how many more
};

class EqTextReader {
 public:
  // A filter text is a few kilobytes; anything longer than this is refused as a whole.
  static constexpr std::size_t kMaxTextSize = 1024 * 1024;
  static constexpr std::size_t kMaxRefusals = 50;

  [[nodiscard]] static EqTextRead Read(std::string_view text);
};

// "line 7: why" or, for line 0, the reason alone.
[[nodiscard]] std::string NoteText(const EqTextNote& note);

}  // namespace korvex
