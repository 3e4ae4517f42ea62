#include "filters/EqTextWriter.h"

#include <algorithm>

#include "base/DataDefine.h"
#include "filters/EQ.h"
#include "filters/EqBandMapper.h"
#include "filters/FilterResponse.h"

namespace korvex {

namespace {

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c >= ' ' && c <= '~' ? c : '?';
  }
  return out;
}

std::string TypeName(const CFilter& band) {
  switch (band.GetType()) {
    case filter_type::kLowShelf:
      return band.GetSlope() == 0 ? "LS 6dB" : "LS 12dB";
    case filter_type::kHighShelf:
      return band.GetSlope() == 0 ? "HS 6dB" : "HS 12dB";
    default:
      return "PK";
  }
}

// Gain in tenths of a dB from the index, so that no rounding of a double can show "-0.0".
std::string GainText(int gainIndex, const char* format) {
  return FormatText(format, (gainIndex - kFlatGainIndex) / 10.0);
}

// Room EQ Wizard lines up its columns ("Filter  1: ON  PK       Fc   63 Hz  Gain  -5.0 dB  Q
// 4.000"); Equalizer APO's lines are written with single spaces.
std::string FilterLine(EqTextFormat format, int number, const CFilter& band) {
  const bool rew = format == EqTextFormat::kRoomEqWizard;
  std::string type = TypeName(band);
  if (rew) {
    type.resize(std::max<std::size_t>(type.size(), 8), ' ');
  }
  std::string line = rew ? FormatText("Filter %2d: ON  ", number) + type
                         : FormatText("Filter %d: ON ", number) + type;
  line += rew ? FormatText(" Fc %5d Hz", band.GetFrequency())
              : FormatText(" Fc %d Hz", band.GetFrequency());
  line += GainText(band.GetGainIndex(), rew ? "  Gain %5.1f dB" : " Gain %.1f dB");
  if (band.GetType() == filter_type::kParametric) {
    const double q = EqBandMapper::QOf(band.GetBandwidth());
    line += rew ? FormatText("  Q %6.3f", q) : FormatText(" Q %.3f", q);
  }
  return line + "\n";
}

}  // namespace

std::string EqTextWriter::Write(EqTextFormat format, const CEQ& chain, std::string_view title,
                                std::optional<int> levelTenthsDb) {
  // Tenths as integers, so that a level of 0 dB never shows as "-0.0".
  const std::string preamp =
      levelTenthsDb ? FormatText("Preamp: %.1f dB\n", *levelTenthsDb / 10.0) : std::string();
  std::string text = format == EqTextFormat::kRoomEqWizard
                         ? "Filter Settings file\n\nNotes: " + Printable(title) + "\n" + preamp +
                               "\nEqualiser: Generic\n"
                         : "# " + Printable(title) + "\n" + preamp;
  for (int b = 0; b < chain.BandCount(); ++b) {
    text += FilterLine(format, b + 1, chain.GetAt(b));
  }
  return text;
}

bool EqTextFormatFromName(std::string_view name, EqTextFormat& format) {
  if (name == "rew") {
    format = EqTextFormat::kRoomEqWizard;
    return true;
  }
  if (name == "apo") {
    format = EqTextFormat::kEqualizerApo;
    return true;
  }
  return false;
}

}  // namespace korvex
