/*
 * Converts stored parameter codes into display values, texts and wire values by linear or
 * piecewise formulas and lookup tables. The model type selects the gain offsets and whether
 * bandwidth uses fine or coarse octave steps. Q lists are built once per scale and searched both
 * ways, by index in QOfStep and by value in StepOfQ.
 */
#include "base/DataDefine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvex {
namespace {

// Looks up `code` in a table of texts; codes out of range give an empty text.
template <std::size_t N>
std::string Pick(const std::array<const char*, N>& texts, int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= N) {
    return {};
  }
  return texts[static_cast<std::size_t>(code)];
}

template <int N>
std::array<double, N> BuildQList(double (*octavesOf)(int)) {
  std::array<double, N> list{};
  for (int step = 0; step < N; ++step) {
    // Q falls as the octave count grows, so each list descends as the step rises.
    list[static_cast<std::size_t>(step)] = QOfOctaves(octavesOf(step));
  }
  return list;
}

}  // namespace

std::string FormatText(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string FormatText(const char* format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

bool IsFineScale(int modelType) {
  // Only the 4x8 code uses the fine scales; every other code, including unknown ones, gets the
  // coarse ones.
  return modelType == model_type::k4x8;
}

int GainOffset(int modelType) {
  return IsFineScale(modelType) ? 40 : 36;
}

double GainDb(int code, int modelType) {
  // Code 400 gives 0.0 dB on the 4x8 and +4.0 dB on the other models.
  return code * 0.1 - GainOffset(modelType);
}

std::string GainText(int code, int modelType) {
  return FormatText("%0.1fdB", GainDb(code, modelType));
}

int GainToWire(int code, int modelType) {
  // Both offsets keep wire = GainDb x 10 + 1100: code 400 on the 4x8 sends 1100, which is 0 dB.
  return code + (IsFineScale(modelType) ? 700 : 740);
}

double DelayMs(int code, DelayScale scale) {
  if (scale == DelayScale::kFine) {
    // 96 codes per ms up to 9600 (100 ms), then 48 per ms: 52800 gives 900 + 100 = 1000 ms.
    return code <= 9600 ? code / 96.0 : (code - 9600) / 48.0 + 100.0;
  }
  // 0.021 ms per code up to 475 (9.975 ms), then 1 ms per code from 476 (10 ms) to 1465 (999 ms).
  return code <= 475 ? code * 0.021 : code - 476 + 10.0;
}

double SpeedOfSound(int temperatureC) {
  return 331.0 + 0.6 * temperatureC;
}

double DelayMetres(double ms, int temperatureC) {
  return SpeedOfSound(temperatureC) * ms / 1000.0;
}

double DelayFeet(double ms, int temperatureC) {
  return DelayMetres(ms, temperatureC) * 3.28;
}

std::string PolarityText(int polarity) {
  return polarity == 0 ? "Pol+" : "Pol-";
}

std::string OnText(int on) {
  return on == 0 ? "Mute" : "On";
}

bool SourceFeeds(int source, int input) {
  // Bit n feeds input n: source 5 (binary 101) feeds inputs 0 and 2.
  return input >= 0 && input < 4 && (source & (1 << input)) != 0;
}

std::string SourceText(int source, int input) {
  return SourceFeeds(source, input) ? "On" : "Off";
}

bool InputIsDigital(int inputMode, int input) {
  // Inputs 0 and 1 share bit 0 and higher inputs share bit 1, so mode 2 makes inputs 2 and 3
  // digital.
  const int bit = input < 2 ? 0 : 1;
  return (inputMode & (1 << bit)) != 0;
}

std::string InputModeText(int inputMode, int input) {
  return InputIsDigital(inputMode, input) ? "Digital" : "Analog";
}

double BandGainDb(int gainIndex) {
  return gainIndex * 0.1 - 30.0;
}

int BandGainToWire(int gainIndex, bool flat) {
  // An unflattened index of 300 also sends 600, the same value as a flat band.
  return flat ? kFlatBandWire : gainIndex + 300;
}

double CoarseOctaves(int step) {
  // Coarse step 0 is 0.05 octaves and step 59 is 3.00; fine step 295 is also 3.00.
  return 0.05 * (step + 1);
}

double FineOctaves(int step) {
  return 0.05 + 0.01 * step;
}

int BandwidthToWire(int step, int modelType) {
  // Coarse steps are multiplied by 5 so both scales send 0.01-octave units: coarse step 1 and fine
  // step 5 both send 5.
  return IsFineScale(modelType) ? step : step * 5;
}

double QOfOctaves(double octaves) {
  const double ratio = std::pow(2.0, octaves);
  // One octave gives ratio 2, so sqrt(2) / 1 = 1.41421, stored as 1.414.
  return std::round(std::sqrt(ratio) / (ratio - 1.0) * 1000.0) / 1000.0;
}

const std::array<double, kCoarseSteps>& CoarseQList() {
  // Built on the first call and kept for the program's life; later calls return the same array.
  static const auto list = BuildQList<kCoarseSteps>(&CoarseOctaves);
  return list;
}

const std::array<double, kFineSteps>& FineQList() {
  static const auto list = BuildQList<kFineSteps>(&FineOctaves);
  return list;
}

std::span<const double> QListFor(int modelType) {
  if (IsFineScale(modelType)) {
    return FineQList();
  }
  return CoarseQList();
}

double QOfStep(int step, std::span<const double> list) {
  if (list.empty()) {
    return 0.0;
  }
  const int last = static_cast<int>(list.size()) - 1;
  // Step -3 gives the first Q and step 500 the last.
  return list[static_cast<std::size_t>(std::clamp(step, 0, last))];
}

int StepOfQ(double q, std::span<const double> list) {
  // Because the lists descend, this finds the largest listed Q not above q; a q above every value
  // gives step 0.
  const auto found = std::find_if(list.begin(), list.end(), [q](double v) { return v <= q; });
  if (found == list.end()) {
    return std::max(0, static_cast<int>(list.size()) - 1);
  }
  return static_cast<int>(found - list.begin());
}

std::string FilterTypeText(int type) {
  return Pick(std::array<const char*, 3>{"PEQ", "Lo_Shf", "Hi_Shf"}, type);
}

std::string CharacteristicText(int characteristic) {
  return Pick(std::array<const char*, 3>{"L_R", "Bessel", "BTWorth"}, characteristic);
}

std::string CrossoverSlopeText(int slope) {
  return Pick(std::array<const char*, 4>{"12dB", "18dB", "24dB", "48dB"}, slope);
}

std::string ShelfSlopeText(int slope) {
  return Pick(std::array<const char*, 2>{"6dB", "12dB"}, slope);
}

std::string ShelfSlopeComboText(int slope) {
  return Pick(std::array<const char*, 2>{"6", "12"}, slope);
}

double GateThresholdDbu(int code) {
  return code - 120.0;
}

std::string GateText(int threshold, int disable) {
  if (disable != 0) {
    return "Disable";
  }
  return FormatText("%0.1fdBu", GateThresholdDbu(threshold));
}

double LimiterThresholdDbu(int code) {
  return code * 0.1 - 30.0;
}

std::string LimiterThresholdText(int code) {
  return FormatText("%0.1fdBu", LimiterThresholdDbu(code));
}

double CentredLimiterThresholdDbu(int code) {
  return (code - 250) * 0.1;
}

std::string CentredLimiterThresholdText(int code) {
  return FormatText("%0.1fdBu", CentredLimiterThresholdDbu(code));
}

double AttackMs(int code) {
  // Codes 0..6 give 0.3..0.9 ms; from 7 each code adds 1 ms, so 56 is 50 ms.
  return code <= 6 ? (code + 3) * 0.1 : code - 6.0;
}

std::string AttackText(int code) {
  if (code <= 6) {
    return FormatText("%0.1fms", AttackMs(code));
  }
  return FormatText("%dms", code - 6);
}

std::string ReleaseText(int code) {
  return Pick(std::array<const char*, 6>{"2X", "4X", "6X", "8X", "16X", "32X"}, code);
}

double ClipLimitDb(int code) {
  return code * 0.1 + 2.0;
}

std::string ClipLimitText(int code) {
  return FormatText("%0.1fdB", ClipLimitDb(code));
}

std::string RatioText(int code, TextStyle style) {
  // Code 7 is handled before the table, whose seven entries cover only 0..6; codes from 8 give
  // empty text.
  if (code == 7) {
    return style == TextStyle::kEditor ? "1:maxmum" : "1:maximum";
  }
  return Pick(std::array<const char*, 7>{"1:1", "1:2", "1:4", "1:8", "1:16", "1:32", "1:64"}, code);
}

std::string LimiterModeText(int mode, TextStyle style) {
  if (style == TextStyle::kEditor) {
    return Pick(std::array<const char*, 2>{"limit", "compressor"}, mode);
  }
  return Pick(std::array<const char*, 2>{"Limit", "Compressor"}, mode);
}

std::string CompSwiText(int control, TextStyle style) {
  if (style == TextStyle::kEditor) {
    return Pick(std::array<const char*, 2>{"manual", "auto"}, control);
  }
  return Pick(std::array<const char*, 2>{"Manual", "Auto"}, control);
}

int AutoAttack(int highPassHz) {
  struct Row {
    int below;
    int attack;
  };
  static constexpr std::array<Row, 6> kRows{{
      {31, 51},
      {63, 22},
      {125, 14},
      {500, 8},
      {1000, 7},
      {2000, 2},
  }};
  for (const Row& row : kRows) {
    // Rows rise, so the first bound above the frequency wins: 80 Hz gives code 14 (8 ms); 2000 Hz
    // or more gives 0.
    if (highPassHz < row.below) {
      return row.attack;
    }
  }
  return 0;
}

std::string BacklightText(int code, BacklightStyle style) {
  if (code == 0) {
    return style == BacklightStyle::kDeviceDialog ? "Keep On" : "Keep on";
  }
  return code == 1 ? "25s" : std::string{};
}

std::string GeneratorModeText(int mode) {
  // The tone entry ends in a full-width colon.
  return Pick(std::array<const char*, 3>{"Normal", "Pink Noise", "Tones\xEF\xBC\x9A"}, mode);
}

int ClampGeneratorFrequency(int hz) {
  // 10 Hz becomes 20 and 30000 Hz becomes 20000.
  return std::clamp(hz, kGeneratorMinFrequency, kGeneratorMaxFrequency);
}

std::string GeneratorFrequencyText(int hz) {
  return FormatText("%d", hz);
}

}  // namespace korvex
