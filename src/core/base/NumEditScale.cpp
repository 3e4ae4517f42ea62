/*
 * Converts between a field's stored integer code and the number it shows or that the user types,
 * according to the field's mode. ValueOf gives a code's value, FormatOf its printf format, and
 * Text the shown string. Commit and Read take typed text back to a code through Convert. Convert
 * parses the text, checks it against the values of the range's end codes, then finds the code by
 * binary search or, in Q modes, by list lookup.
 */
#include "base/NumEditScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/DataDefine.h"

namespace korvex {

namespace {

constexpr double kFeetPerMetre = 3.28;
// Used by Convert to try codes up to ten steps either side of the nearest one for an exact text
// match.
constexpr int kTextMatchReach = 10;  // codes either side of the nearest one whose text may match

bool IsIntegerMode(int mode) {
  return mode == num_mode::kInteger || mode == num_mode::kIntegerNoRead ||
         mode == num_mode::kIntegerNoRead2;
}

}  // namespace

// Accepts only digits, at most one '.', and a '-' only in first place, with at least one digit.
// "12.5" passes; "1e3", "+4", " 4", "-" and "1.2.3" are refused before conversion.
std::optional<double> ParseTypedNumber(std::string_view typed) {
  std::size_t digits = 0;
  std::size_t points = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else if (c != '-' || i != 0) {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) {
    return std::nullopt;
  }
  double value = 0.0;
  const char* first = typed.data();
  const char* last = typed.data() + typed.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Magnitudes beyond a double fail with an error here; end != last and the finiteness test refuse
  // anything else not wholly converted.
  if (error != std::errc() || end != last || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double NumEditScale::ValueOf(int code) const {
  // Speed of sound in metres per second divided by 1000 gives metres per millisecond, which the
  // distance modes multiply by the delay.
  const double metresPerMs = SpeedOfSound(temperature) / 1000.0;
  switch (mode) {
    case num_mode::kFineDelayTime:
      return DelayMs(code, DelayScale::kFine);
    case num_mode::kFineDelayMetres:
      return metresPerMs * DelayMs(code, DelayScale::kFine);
    case num_mode::kFineDelayFeet:
      return metresPerMs * DelayMs(code, DelayScale::kFine) * kFeetPerMetre;
    case num_mode::kCentred:
      // Integer division centres the range. Example: maximum 40, step 0.5, code 30 gives (30 - 20)
      // * 0.5 = 5.0.
      return (code - maximum / 2) * step;
    case num_mode::kAttack:
      return AttackMs(code);
    case num_mode::kFineBandwidth:
      return code * 0.01 + 0.05;
    case num_mode::kOffset:
      return code * step - offset;
    case num_mode::kFineQ:
      return QOfStep(code, FineQList());
    case num_mode::kCoarseDelayTime:
      return DelayMs(code, DelayScale::kCoarse);
    case num_mode::kCoarseDelayMetres:
      return metresPerMs * DelayMs(code, DelayScale::kCoarse);
    case num_mode::kCoarseDelayFeet:
      return metresPerMs * DelayMs(code, DelayScale::kCoarse) * kFeetPerMetre;
    case num_mode::kCoarseQ:
      return QOfStep(code, CoarseQList());
    case num_mode::kCoarseBandwidth:
      return code * 0.05 + 0.05;
    default:
      return code;
  }
}

const char* NumEditScale::FormatOf(int code) const {
  switch (mode) {
    case num_mode::kFineDelayTime:
    case num_mode::kFineDelayMetres:
    case num_mode::kFineDelayFeet:
      return "%0.4f";
    case num_mode::kCentred:
    case num_mode::kOffset:
      return "%0.1f";
    case num_mode::kAttack:
      // Attack codes up to 6 show one decimal, higher codes whole numbers.
      return code <= 6 ? "%0.1f" : "%d";
    case num_mode::kFineBandwidth:
    case num_mode::kCoarseBandwidth:
      return "%0.2f";
    case num_mode::kFineQ:
    case num_mode::kCoarseQ:
      return "%0.3f";
    case num_mode::kCoarseDelayTime:
    case num_mode::kCoarseDelayMetres:
    case num_mode::kCoarseDelayFeet:
      return code <= 475 ? "%0.3f" : "%0.1f";
    default:
      return "%d";
  }
}

std::optional<std::string> NumEditScale::Text(int code) const {
  if (mode == num_mode::kNone) {
    return std::nullopt;
  }
  if (mode == num_mode::kTemperature) {
    if (code < 0 || code > kTemperatureMax) {
      return std::nullopt;
    }
    // Example: code 20 gives 1.8 * 20 + 32 = 68, shown as "20C(68F)".
    const long fahrenheit = std::lround(1.8 * code + 32.0);
    return std::to_string(code) + "C(" + std::to_string(fahrenheit) + "F)";
  }
  const char* format = FormatOf(code);
  // Only the "%d" formats have 'd' second; they get an int argument, as %d needs one.
  if (format[1] == 'd') {
    return FormatText(format, TruncToInt(ValueOf(code)));
  }
  return FormatText(format, ValueOf(code));
}

bool NumEditScale::Commits() const {
  return mode != num_mode::kNone && mode != num_mode::kTemperature;
}

bool NumEditScale::Reads() const {
  // The two no-read integer modes still commit typed text but refuse it on the read path.
  return Commits() && mode != num_mode::kIntegerNoRead && mode != num_mode::kIntegerNoRead2;
}

int NumEditScale::Commit(std::string_view typed, int current) const {
  return Commits() ? Convert(typed, current, Path::kCommit) : current;
}

int NumEditScale::Read(std::string_view typed, int current) const {
  return Reads() ? Convert(typed, current, Path::kRead) : current;
}

bool NumEditScale::IsQMode() const {
  return mode == num_mode::kFineQ || mode == num_mode::kCoarseQ;
}

int NumEditScale::Convert(std::string_view typed, int current, Path path) const {
  // In integer modes the text "OFF" leaves the code unchanged rather than failing to parse.
  if (IsIntegerMode(mode) && typed == "OFF") {
    return current;
  }
  const std::optional<double> parsed = ParseTypedNumber(typed);
  const bool scaled = mode == num_mode::kCentred || mode == num_mode::kOffset;
  // An unparsable text, an inverted range, or a non-positive or NaN step in the scaled modes keeps
  // the current code.
  if (!parsed || minimum > maximum || (scaled && !(step > 0.0))) {
    return current;
  }
  double x = *parsed;
  // Between the last tenth-millisecond attack and 1 ms no code exists; the code stays.
  if (mode == num_mode::kAttack && x > 0.9 && x < 1.0) {
    return current;
  }
  // The limits are the values of the range's end codes, or their shown texts where those
  // round outward (999 ms as 345.7 m), so that retyping a shown end value is never refused.
  const double lowest =
      std::min({ValueOf(minimum), ValueOf(maximum), ShownValue(minimum), ShownValue(maximum)});
  const double highest =
      std::max({ValueOf(minimum), ValueOf(maximum), ShownValue(minimum), ShownValue(maximum)});
  if (x < lowest || x > highest) {
    // Out of range, the read path keeps the current code, while commit clamps to the nearest
    // limit.
    if (path == Path::kRead) {
      return current;
    }
    x = std::clamp(x, lowest, highest);
  }
  if (IsQMode()) {
    // Q values go through their list lookup instead of the binary search, which needs values that
    // rise with the code.
    return QStep(x);
  }
  const int nearest = NearestCode(x);
  // Retyping a shown text gives back the code that showed it, also where two neighbouring
  // codes differ by less than the text can show (distance modes around their 10 ms knee).
  for (int distance = 0; distance <= kTextMatchReach; ++distance) {
    // At distance 0 both entries are the same code; the lower neighbour is tried first at each
    // distance.
    for (int code : {nearest - distance, nearest + distance}) {
      if (code >= minimum && code <= maximum && Text(code) == typed) {
        return code;
      }
    }
  }
  return nearest;
}

double NumEditScale::ShownValue(int code) const {
  // The value the shown text parses back to; if there is no text or it does not parse, the exact
  // value is used.
  const std::optional<std::string> shown = Text(code);
  const std::optional<double> value = shown ? ParseTypedNumber(*shown) : std::nullopt;
  return value.value_or(ValueOf(code));
}

int NumEditScale::NearestCode(double value) const {
  // Every converted mode but the Q lists rises with the code.
  int low = minimum;
  int high = maximum;
  // Finds the lowest code whose value is not below the target.
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (ValueOf(middle) < value) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // Ties go to the lower code. Example: codes 0..2 with values 0, 1, 2 and target 1.5 give low 2;
  // since 1.5 - 1 <= 2 - 1.5, the result is 1.
  if (low > minimum && value - ValueOf(low - 1) <= ValueOf(low) - value) {
    return low - 1;
  }
  return low;
}

int NumEditScale::QStep(double q) const {
  const auto list = mode == num_mode::kFineQ ? std::span<const double>(FineQList())
                                             : std::span<const double>(CoarseQList());
  // The list is chosen by mode, and StepOfQ's step is clamped into the field's code range.
  return std::clamp(StepOfQ(q, list), minimum, maximum);
}

}  // namespace korvex
