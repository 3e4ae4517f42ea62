/*
 * Packs channel settings into the byte payloads of the channel messages. Small writers each fill a
 * fixed run of bytes at the start of the span they are given: levels, limiter, name, band and
 * crossover. Each payload builder starts from a value-initialised array and places those runs at
 * fixed offsets, so any byte no writer touches stays 0. Two-byte values go through PutU16, and
 * gain and bandwidth first pass through the model type's wire conversion, so the same setting can
 * give different bytes on different models.
 */
#include "model/ChannelPayload.h"

#include <algorithm>

#include "base/DataDefine.h"
#include "filters/Filter.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/Payload.h"

namespace korvex {
namespace {

// The slice runs to the end of `bytes`, so each writer sees the rest of the payload and writes
// only the first bytes it owns.
std::span<std::uint8_t> At(std::span<std::uint8_t> bytes, int offset) {
  return bytes.subspan(static_cast<std::size_t>(offset));
}

// Polarity, level wire and delay code, the part shared by levels and whole-channel payloads.
void PutLevels(std::span<std::uint8_t> at, std::uint8_t polarity, int gain, int delay,
               int modelType) {
  // Takes five bytes from the slice start: polarity at 0, the gain wire at 1–2 and the delay at
  // 3–4. In OutputLevelsPayload this covers bytes 1–5, which is why the source goes at 6.
  at[0] = polarity;
  PutU16(At(at, 1), GainToWire(gain, modelType));
  PutU16(At(at, 3), delay);
}

void PutLimiter(std::span<std::uint8_t> at, const CAudio_OutData& out) {
  // With auto time set, the record's automatic attack code and kAutoRelease are sent in place of
  // the stored attack and release. The auto-time value itself still goes out in byte 7, and the
  // stored attack and release are left unchanged.
  const bool automatic = out.GetAutoTime() != 0;
  PutU16(at, out.GetThreshold());
  at[2] = static_cast<std::uint8_t>(automatic ? out.AutoAttackCode() : out.GetAttack());
  at[3] = static_cast<std::uint8_t>(automatic ? kAutoRelease : out.GetRelease());
  at[4] = static_cast<std::uint8_t>(out.GetClipLimit());
  at[5] = static_cast<std::uint8_t>(out.GetRatio());
  at[6] = static_cast<std::uint8_t>(out.GetCompressor());
  at[7] = static_cast<std::uint8_t>(out.GetAutoTime());
}

void PutName(std::span<std::uint8_t> at, const std::array<char, 8>& name) {
  std::transform(name.begin(), name.end(), at.begin(),
                 [](char c) { return static_cast<std::uint8_t>(c); });
}

}  // namespace

void PutBand(std::span<std::uint8_t> at, const CFilter& filter, int modelType) {
  PutU16(at, filter.GetFrequency());
  // The gain is converted together with the flat flag, so a flat band sends its flat wire value
  // whatever its gain index.
  PutU16(At(at, 2), BandGainToWire(filter.GetGainIndex(), filter.GetFlat() != 0));
  PutU16(At(at, 4), BandwidthToWire(filter.GetBandwidthIndex(), modelType));
  at[6] = static_cast<std::uint8_t>(filter.GetSlope());
  at[7] = static_cast<std::uint8_t>(filter.GetType());
}

void PutCrossover(std::span<std::uint8_t> at, const CFilter& filter) {
  PutU16(at, filter.GetFrequency());
  at[2] = static_cast<std::uint8_t>(filter.GetCharacteristic());
  at[3] = static_cast<std::uint8_t>(filter.GetSlope());
}

ParameterPayload InputLevelsPayload(const CAudio_InData& in) {
  ParameterPayload p{};
  p[0] = in.GetOn();
  PutLevels(At(p, 1), in.GetPolarity(), in.GetGain(), in.GetDelay(), in.GetModelType());
  return p;
}

ParameterPayload InputGatePayload(const CAudio_InData& in) {
  ParameterPayload p{};
  p[0] = in.GetGateThreshold();
  p[1] = in.GetGateDisable();
  return p;
}

ParameterPayload OutputLevelsPayload(const CAudio_OutData& out) {
  ParameterPayload p{};
  p[0] = out.GetOn();
  PutLevels(At(p, 1), out.GetPolarity(), out.GetGain(), out.GetDelay(), out.GetModelType());
  p[6] = out.GetSource();
  return p;
}

ParameterPayload OutputCrossoverPayload(const CAudio_OutData& out) {
  ParameterPayload p{};
  // The high-pass fills bytes 0–3 and the low-pass bytes 4–7.
  PutCrossover(p, out.GetHighPass());
  PutCrossover(At(p, 4), out.GetLowPass());
  return p;
}

ParameterPayload OutputLimiterPayload(const CAudio_OutData& out) {
  ParameterPayload p{};
  PutLimiter(p, out);
  return p;
}

ParameterPayload BandPayload(const CFilter& filter, int modelType) {
  ParameterPayload p{};
  PutBand(p, filter, modelType);
  return p;
}

ParameterPayload NamePayload(const std::array<char, 8>& name) {
  ParameterPayload p{};
  PutName(p, name);
  return p;
}

InputChannelPayload WholeInputPayload(const CAudio_InData& in) {
  InputChannelPayload p{};
  // Band j starts at j * 8. Example: band 2 fills bytes 16–23.
  for (int j = 0; j < kInputBands; ++j) {
    PutBand(At(p, j * 8), in.GetFilter(j), in.GetModelType());
  }
  p[64] = in.GetOn();
  PutLevels(At(p, 65), in.GetPolarity(), in.GetGain(), in.GetDelay(), in.GetModelType());
  PutCrossover(At(p, 72), in.GetHighPass());
  PutCrossover(At(p, 76), in.GetLowPass());
  // A disabled gate sends 0 as its threshold here, whereas InputGatePayload sends the stored
  // threshold either way.
  p[80] = in.GetGateDisable() != 0 ? 0 : in.GetGateThreshold();
  p[81] = in.GetGateDisable();
  // The name fills bytes 88–95. Bytes 70–71 and 82–87 are written by no one and stay 0.
  PutName(At(p, 88), in.NameBytes());
  return p;
}

OutputChannelPayload WholeOutputPayload(const CAudio_OutData& out) {
  OutputChannelPayload p{};
  for (int j = 0; j < kOutputBands; ++j) {
    PutBand(At(p, j * 8), out.GetFilter(j), out.GetModelType());
  }
  // After the bands come the on state at 48, levels at 49–53, source at 54 (55 stays 0),
  // crossovers at 56–63, limiter at 64–71 and name at 72–79.
  p[48] = out.GetOn();
  PutLevels(At(p, 49), out.GetPolarity(), out.GetGain(), out.GetDelay(), out.GetModelType());
  p[54] = out.GetSource();
  PutCrossover(At(p, 56), out.GetHighPass());
  PutCrossover(At(p, 60), out.GetLowPass());
  PutLimiter(At(p, 64), out);
  PutName(At(p, 72), out.NameBytes());
  return p;
}

}  // namespace korvex
