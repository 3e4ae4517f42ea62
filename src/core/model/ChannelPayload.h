// Payload layouts of the channel messages: the 8-byte EQ band, the 4-byte crossover group, the
// level / limiter parameter payloads and the whole-channel payloads (96 bytes for an input, 80
// for an output). The processor uses the same whole-channel layouts in its read replies.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korvex {

class CAudio_InData;
class CAudio_OutData;
class CFilter;

inline constexpr int kParameterPayload = 8;
inline constexpr int kInputChannelPayload = 96;
inline constexpr int kOutputChannelPayload = 80;

using ParameterPayload = std::array<std::uint8_t, kParameterPayload>;
using InputChannelPayload = std::array<std::uint8_t, kInputChannelPayload>;
using OutputChannelPayload = std::array<std::uint8_t, kOutputChannelPayload>;

// Frequency, gain wire (600 when flat), bandwidth wire of `modelType`, slope, filter type.
void PutBand(std::span<std::uint8_t> at, const CFilter& filter, int modelType);
// Frequency, characteristic, slope.
void PutCrossover(std::span<std::uint8_t> at, const CFilter& filter);

[[nodiscard]] ParameterPayload InputLevelsPayload(const CAudio_InData& in);
[[nodiscard]] ParameterPayload InputGatePayload(const CAudio_InData& in);
[[nodiscard]] ParameterPayload OutputLevelsPayload(const CAudio_OutData& out);
[[nodiscard]] ParameterPayload OutputCrossoverPayload(const CAudio_OutData& out);
[[nodiscard]] ParameterPayload OutputLimiterPayload(const CAudio_OutData& out);
[[nodiscard]] ParameterPayload BandPayload(const CFilter& filter, int modelType);
[[nodiscard]] ParameterPayload NamePayload(const std::array<char, 8>& name);

[[nodiscard]] InputChannelPayload WholeInputPayload(const CAudio_InData& in);
[[nodiscard]] OutputChannelPayload WholeOutputPayload(const CAudio_OutData& out);

}  // namespace korvex
