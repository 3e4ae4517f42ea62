// The names of a program's parameters, as the parameter list labels its rows. The data view,
// its printout and the program comparison all name parameters with these.
#pragma once

#include <array>
#include <string>

namespace korvex::parameter_label {

inline constexpr const char* kName = "Name";
inline constexpr const char* kInputSource = "InPut Source";
inline constexpr const char* kGain = "Gain";
inline constexpr const char* kPolarity = "Polarity";
inline constexpr const char* kDelay = "Delay";
inline constexpr const char* kMute = "Mute";
inline constexpr const char* kNoiseGate = "Noisegate";

// Behind "EQ<n>": a band's type, gain, frequency, bandwidth and Q, and a shelf's slope.
inline constexpr const char* kBandType = " Type";
inline constexpr const char* kBandGain = " Gain";
inline constexpr const char* kBandFrequency = " Freq";
inline constexpr const char* kBandWidth = " BW";
inline constexpr const char* kBandQ = " Q";
inline constexpr const char* kBandShelfSlope = " Slope";
// The compact layout's fourth band row: bandwidth, or a shelf's slope.
inline constexpr const char* kBandWidthOrSlope = " BW/Slope";

// Output routing: one row per input.
inline constexpr std::array<const char*, 4> kSources = {"Src CHA", "Src CHB", "Src CHC", "Src CHD"};

// High-pass characteristic, frequency and slope, then the same of the low-pass filter.
inline constexpr std::array<const char*, 6> kCrossovers = {"XType_HPF", "XFreq_HPF", "XSLope_HPF",
                                                           "XType_LPF", "XFreq_LPF", "XSLope_LPF"};

// Limiter / compressor of an output.
inline constexpr std::array<const char*, 7> kLimiter = {"Mode",      "CompSwi", "Clip Lim", "Ratio",
                                                        "Threshold", "Attack",  "Release"};
// The compact layout shows only the last three.
inline constexpr std::size_t kLimiterCompactFirst = 4;

// "EQ<band + 1>" followed by `suffix`.
inline std::string Band(int band, const char* suffix) {
  return "EQ" + std::to_string(band + 1) + suffix;
}

}  // namespace korvex::parameter_label
