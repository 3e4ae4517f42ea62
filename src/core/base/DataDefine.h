// Value scales of the processor's parameters. Every parameter is held, edited, filed and sent as
// a small integer code; the functions here are the only place where a code turns into the value
// and text the user sees or into the value that travels on the wire.
#pragma once

#include <array>
#include <span>
#include <string>

namespace korvex {

// Model type of a data set: picks the gain offset and the bandwidth step scale.
namespace model_type {
inline constexpr int k2x4 = 0;  // gain offset -36 dB, coarse bandwidth steps
inline constexpr int k3x6 = 2;  // same scales as the 2x4 family
inline constexpr int k4x8 = 3;  // gain offset -40 dB, fine bandwidth steps (default)
}  // namespace model_type

// Truncates toward zero like a C cast, but saturates instead of overflowing and maps NaN to 0,
// so values computed from file or device data can never make the conversion undefined.
[[nodiscard]] inline int TruncToInt(double value) {
  constexpr double kLimit = 1e9;
  if (value >= -kLimit && value <= kLimit) {
    return static_cast<int>(value);
  }
  if (value > kLimit) {
    return static_cast<int>(kLimit);
  }
  return value < -kLimit ? -static_cast<int>(kLimit) : 0;
}

// Formats one value with a printf-style format.
[[nodiscard]] std::string FormatText(const char* format, double value);
[[nodiscard]] std::string FormatText(const char* format, int value);

// ---- Channel gain: step 0.1 dB ----
inline constexpr int kDefaultGainCode = 400;
inline constexpr int kInputGainMax4x8 = 460;   // -40.0 .. +6.0 dB
inline constexpr int kOutputGainMax4x8 = 550;  // -40.0 .. +15.0 dB
inline constexpr int kGainMaxSmall = 560;      // -36.0 .. +20.0 dB on the 2x4, 2x6, 3x6 pages

[[nodiscard]] bool IsFineScale(int modelType);
[[nodiscard]] int GainOffset(int modelType);
[[nodiscard]] double GainDb(int code, int modelType);
[[nodiscard]] std::string GainText(int code, int modelType);
// Level dB = wire / 10 - 110 for every model type.
[[nodiscard]] int GainToWire(int code, int modelType);

// ---- Delay ----
enum class DelayScale { kFine, kCoarse };
inline constexpr int kFineDelayMax = 52800;   // 1000 ms
inline constexpr int kCoarseDelayMax = 1465;  // 999 ms
inline constexpr int kDefaultTemperature = 25;
inline constexpr int kTemperatureMax = 50;

[[nodiscard]] double DelayMs(int code, DelayScale scale);
[[nodiscard]] double SpeedOfSound(int temperatureC);
[[nodiscard]] double DelayMetres(double ms, int temperatureC);
[[nodiscard]] double DelayFeet(double ms, int temperatureC);

// ---- Polarity, on/off, source, input mode ----
[[nodiscard]] std::string PolarityText(int polarity);
// The byte is an "on" flag: 0 = muted.
[[nodiscard]] std::string OnText(int on);
inline constexpr int kDefaultSource = 1;  // input A only
[[nodiscard]] bool SourceFeeds(int source, int input);
[[nodiscard]] std::string SourceText(int source, int input);
[[nodiscard]] bool InputIsDigital(int inputMode, int input);
[[nodiscard]] std::string InputModeText(int inputMode, int input);

// ---- EQ band ----
inline constexpr int kMinFrequency = 20;
inline constexpr int kMaxFrequency = 20000;
inline constexpr int kBandGainIndexMax = 450;
inline constexpr int kFlatGainIndex = 300;  // 0 dB
inline constexpr int kFlatBandWire = 600;
inline constexpr int kCoarseSteps = 60;  // 0.05 .. 3.00 octaves in 0.05 steps
inline constexpr int kFineSteps = 296;   // 0.05 .. 3.00 octaves in 0.01 steps

[[nodiscard]] double BandGainDb(int gainIndex);
[[nodiscard]] int BandGainToWire(int gainIndex, bool flat);
[[nodiscard]] double CoarseOctaves(int step);
[[nodiscard]] double FineOctaves(int step);
[[nodiscard]] int BandwidthToWire(int step, int modelType);
// Q = sqrt(2^N) / (2^N - 1), rounded to three decimals.
[[nodiscard]] double QOfOctaves(double octaves);
[[nodiscard]] const std::array<double, kCoarseSteps>& CoarseQList();
[[nodiscard]] const std::array<double, kFineSteps>& FineQList();
[[nodiscard]] std::span<const double> QListFor(int modelType);
// Q of a step; steps outside the list are taken to its nearest end.
[[nodiscard]] double QOfStep(int step, std::span<const double> list);
// First step whose Q is not above `q`; the last step when `q` is below every listed value.
[[nodiscard]] int StepOfQ(double q, std::span<const double> list);

// ---- Names of filter choices (combo and list texts); empty for codes out of range ----
[[nodiscard]] std::string FilterTypeText(int type);                // "PEQ", "Lo_Shf", "Hi_Shf"
[[nodiscard]] std::string CharacteristicText(int characteristic);  // "L_R", "Bessel", "BTWorth"
[[nodiscard]] std::string CrossoverSlopeText(int slope);           // "12dB" .. "48dB"
[[nodiscard]] std::string ShelfSlopeText(int slope);               // "6dB", "12dB"
[[nodiscard]] std::string ShelfSlopeComboText(int slope);          // "6", "12"

// ---- Noise gate ----
inline constexpr int kGateThresholdMax = 130;
inline constexpr int kDefaultGateThreshold = 120;  // 0 dBu
inline constexpr int kDefaultGateDisable = 120;    // nonzero: a new gate is disabled
[[nodiscard]] double GateThresholdDbu(int code);
// "Disable" when the disable flag is nonzero, else the threshold as "%0.1fdBu".
[[nodiscard]] std::string GateText(int threshold, int disable);

// ---- Limiter / compressor ----
inline constexpr int kLimiterThresholdMax = 500;
inline constexpr int kDefaultLimiterThreshold = 500;
inline constexpr int kAttackMax = 106;
inline constexpr int kDefaultAttack = 56;  // 50 ms
inline constexpr int kDefaultRelease = 4;  // "16X"
inline constexpr int kAutoRelease = 4;
inline constexpr int kClipLimitMax = 100;
inline constexpr int kDefaultClipLimit = 20;  // 4.0 dB

// Texts that differ between the editor's controls and the parameter list.
enum class TextStyle { kEditor, kList };

[[nodiscard]] double LimiterThresholdDbu(int code);
[[nodiscard]] std::string LimiterThresholdText(int code);
// The scale the limiter pages of the 2x4 and 2x6 screens show: (code - 250) x 0.1 dBu.
[[nodiscard]] double CentredLimiterThresholdDbu(int code);
[[nodiscard]] std::string CentredLimiterThresholdText(int code);
[[nodiscard]] double AttackMs(int code);
[[nodiscard]] std::string AttackText(int code);
[[nodiscard]] std::string ReleaseText(int code);
[[nodiscard]] double ClipLimitDb(int code);
[[nodiscard]] std::string ClipLimitText(int code);
[[nodiscard]] std::string RatioText(int code, TextStyle style);
[[nodiscard]] std::string LimiterModeText(int mode, TextStyle style);
[[nodiscard]] std::string CompSwiText(int control, TextStyle style);
// Attack code sent in place of the stored one when the attack/release control is automatic.
[[nodiscard]] int AutoAttack(int highPassHz);

// ---- Device-wide settings ----
inline constexpr int kGeneratorMinFrequency = 20;
inline constexpr int kGeneratorMaxFrequency = 20000;
inline constexpr int kDefaultGeneratorFrequency = 1000;
enum class BacklightStyle { kList, kDeviceDialog };
[[nodiscard]] std::string BacklightText(int code, BacklightStyle style);
[[nodiscard]] std::string GeneratorModeText(int mode);
[[nodiscard]] int ClampGeneratorFrequency(int hz);
[[nodiscard]] std::string GeneratorFrequencyText(int hz);

}  // namespace korvex
