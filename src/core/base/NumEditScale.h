// How a numeric entry field shows an integer code as text and turns typed text back into a code.
// One value type per field: the display mode, the code range and the few numbers some modes
// need (step, offset, air temperature). The field widget only filters keys and calls these.
//
// Typed text becomes the nearest code: a code whose own text is exactly what was typed wins, so
// retyping any shown value gives back the code that showed it. Two entry paths exist:
// - Commit (the field loses the focus or Enter): a value outside the mode's limits is clamped.
// - Read (the owner asks for the value while typing is pending): a value outside the limits
//   keeps the current code.
// Text that is no number (empty, "-", "1.2.3") keeps the current code on both paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvex {

namespace num_mode {
inline constexpr int kFineDelayTime = 0;       // ms, 1/96 ms to 100 ms, then 1/48 ms
inline constexpr int kFineDelayMetres = 1;     // distance of mode 0's time at the temperature
inline constexpr int kFineDelayFeet = 2;       // mode 1 in feet
inline constexpr int kCentred = 3;             // (code - maximum / 2) x step
inline constexpr int kInteger = 4;             // the code itself
inline constexpr int kAttack = 5;              // 0.3 .. 0.9 ms, then whole ms
inline constexpr int kNone = 6;                // the owner writes the text
inline constexpr int kFineBandwidth = 7;       // code x 0.01 + 0.05 octaves
inline constexpr int kIntegerNoRead = 8;       // integer, no conversion when read while typing
inline constexpr int kIntegerNoRead2 = 9;      // the same
inline constexpr int kOffset = 10;             // code x step - offset
inline constexpr int kFineQ = 11;              // Q of the 296-step list
inline constexpr int kCoarseDelayTime = 12;    // 0.021 ms steps to 9.975 ms, then whole ms
inline constexpr int kCoarseDelayMetres = 13;  // distance of mode 12's time
inline constexpr int kCoarseDelayFeet = 14;    // mode 13 in feet
inline constexpr int kCoarseQ = 15;            // Q of the 60-step list
inline constexpr int kCoarseBandwidth = 16;    // code x 0.05 + 0.05 octaves
inline constexpr int kTemperature = 50;        // "25C(77F)"; never converted back
}  // namespace num_mode

class NumEditScale {
 public:
  int mode = num_mode::kInteger;
  int minimum = 0;
  int maximum = 0;
  double step = 0.0;     // modes 3 and 10
  double offset = 0.0;   // mode 10
  int temperature = 25;  // °C, distance modes

  // The text shown for `code`; nothing for mode 6 (the owner's text stays) and for a
  // temperature outside 0 .. 50.
  [[nodiscard]] std::optional<std::string> Text(int code) const;
  // Commit path: the code for `typed`, clamped into the range; `current` when the text is no
  // number, when the mode has no conversion, or for the text "OFF" in the integer modes.
  [[nodiscard]] int Commit(std::string_view typed, int current) const;
  // Read path: like Commit, but a value outside the limits keeps `current`.
  [[nodiscard]] int Read(std::string_view typed, int current) const;

  // Whether typed text is converted on commit (modes 6 and 50 are not).
  [[nodiscard]] bool Commits() const;
  // Whether typed text is converted on the read path (modes 6, 8, 9 and 50 are not).
  [[nodiscard]] bool Reads() const;

  // The number a code stands for in the mode's unit (ms, m, ft, dB, octaves, Q...).
  [[nodiscard]] double ValueOf(int code) const;

 private:
  enum class Path { kCommit, kRead };
  [[nodiscard]] int Convert(std::string_view typed, int current, Path path) const;
  [[nodiscard]] int NearestCode(double value) const;
  [[nodiscard]] double ShownValue(int code) const;
  [[nodiscard]] int QStep(double q) const;
  [[nodiscard]] bool IsQMode() const;
  [[nodiscard]] const char* FormatOf(int code) const;
};

// The typed text as a number: digits with an optional leading "-" and one ".", nothing else.
[[nodiscard]] std::optional<double> ParseTypedNumber(std::string_view typed);

}  // namespace korvex
