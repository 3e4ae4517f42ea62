/*
 * Decodes whole-channel payloads into limited codes and routes them. Each DecodeXChannel checks
 * the index, decodes with the read-back set's model type, and then either replaces the program
 * image's block or pushes the block through the live channel record's setters. The On callbacks
 * wrap these and drop the result. System bytes and texts go straight to the read-back set's
 * setters.
 */
#include "link/ReadBackDecoder.h"

#include <algorithm>

#include "base/DataDefine.h"
#include "base/Frame.h"
#include "filters/Filter.h"
#include "model/Audio_Data.h"
#include "model/ChannelPayload.h"
#include "model/Payload.h"

namespace korvex {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr int kCoarseStepMax = kCoarseSteps - 1;
constexpr int kFineStepMax = kFineSteps - 1;
// Level codes travel with these offsets added: the wire value minus the offset is clamped to the
// code range, so a wire value below the offset gives code 0.
constexpr int kCoarseGainWireOffset = 740;
constexpr int kFineGainWireOffset = 700;
constexpr int kInputGainMaxFine = kInputGainMax4x8;
constexpr int kOutputGainMaxFine = kOutputGainMax4x8;
// A band gain of 312 on the wire gives index 12, provided kBandGainIndexMax allows it; anything
// below 300 gives 0.
constexpr int kBandGainWireOffset = 300;

std::uint8_t Flag(std::uint8_t b) {
  return b != 0 ? 1 : 0;
}
// Caps from above only; a byte cannot go below 0.
std::uint8_t Max(std::uint8_t b, int limit) {
  return static_cast<std::uint8_t>(std::min<int>(b, limit));
}
// Reads the two bytes at offset as one value, in GetU16's byte order.
int U16(Bytes p, int offset) {
  return GetU16(p.subspan(static_cast<std::size_t>(offset), 2));
}

std::int16_t Frequency(Bytes p, int offset) {
  return static_cast<std::int16_t>(std::clamp(U16(p, offset), kMinFrequency, kMaxFrequency));
}

// One 8-byte band entry: frequency at 0, gain at 2 and step at 4 (16 bits each), slope at 6, type
// at 7. The coarse step travels as five times the code, so wire 23 gives 4 before the cap; the
// fine step is taken as it is.
BandEntry DecodeBand(Bytes p, bool fine) {
  BandEntry band;
  band.frequency = Frequency(p, 0);
  band.gainIndex =
      static_cast<std::int16_t>(std::clamp(U16(p, 2) - kBandGainWireOffset, 0, kBandGainIndexMax));
  const int wire = U16(p, 4);
  band.step = static_cast<std::int16_t>(fine ? std::min(wire, kFineStepMax)
                                             : std::min(wire / 5, kCoarseStepMax));
  band.slope = Max(p[6], 1);
  band.type = Max(p[7], 2);
  return band;
}

// Frequency at offset, then the two bytes behind it, capped at 2 and 3.
CrossoverEntry DecodeCrossover(Bytes p, int offset) {
  return {Frequency(p, offset), Max(p[static_cast<std::size_t>(offset) + 2], 2),
          Max(p[static_cast<std::size_t>(offset) + 3], 3)};
}

// The fine scale's upper limit is passed in per channel kind; both kinds share kGainMaxSmall on
// the coarse scale.
std::int16_t Level(Bytes p, int offset, bool fine, int fineMax) {
  const int code = fine ? std::clamp(U16(p, offset) - kFineGainWireOffset, 0, fineMax)
                        : std::clamp(U16(p, offset) - kCoarseGainWireOffset, 0, kGainMaxSmall);
  return static_cast<std::int16_t>(code);
}

std::uint16_t Delay(Bytes p, int offset, bool fine) {
  return static_cast<std::uint16_t>(
      std::min(U16(p, offset), fine ? kFineDelayMax : kCoarseDelayMax));
}

// Eight bytes filtered to printable text, then trimmed by TrimRight.
std::string Name(Bytes p, int offset) {
  return TrimRight(PrintableText(p.subspan(static_cast<std::size_t>(offset), 8)));
}

void ApplyBand(CFilter& filter, const BandEntry& band) {
  filter.SetFrequency(band.frequency);
  filter.SetGainIndex(band.gainIndex);
  filter.SetBandwidthIndex(band.step);
  filter.SetSlope(band.slope);
  filter.SetType(band.type);
}

void ApplyCrossover(CFilter& filter, const CrossoverEntry& entry) {
  filter.SetFrequency(entry.frequency);
  filter.SetCharacteristic(entry.characteristic);
  filter.SetSlope(entry.slope);
}

bool InRange(int index, int count) {
  return index >= 0 && index < count;
}

}  // namespace

ReadBackDecoder::ReadBackDecoder(CAudio_Data& readBack, ProgramImage& image)
    : readBack_(readBack), image_(image) {}

std::optional<InputBlock> ReadBackDecoder::DecodeInput(Bytes p, int modelType) {
  // An exact length is required, so every fixed offset read below lies inside the payload.
  if (p.size() != static_cast<std::size_t>(kInputChannelPayload)) {
    return std::nullopt;
  }
  const bool fine = IsFineScale(modelType);
  InputBlock block;
  // Bands sit back to back from byte 0, entry j at j * 8.
  for (std::size_t j = 0; j < block.bands.size(); ++j) {
    block.bands[j] = DecodeBand(p.subspan(j * 8, 8), fine);
  }
  block.on = Flag(p[64]);
  block.polarity = Flag(p[65]);
  block.level = Level(p, 66, fine, kInputGainMaxFine);
  block.delay = Delay(p, 68, fine);
  block.reportedA = Flag(p[70]);
  // reportedB and the two gate bytes are stored as received, without a cap.
  block.reportedB = p[71];
  block.highPass = DecodeCrossover(p, 72);
  block.lowPass = DecodeCrossover(p, 76);
  block.gateThreshold = p[80];
  block.gateDisable = p[81];
  // Bytes 82 to 87 are not read; the name fills 88 to 95.
  block.name = Name(p, 88);
  return block;
}

std::optional<OutputBlock> ReadBackDecoder::DecodeOutput(Bytes p, int modelType) {
  if (p.size() != static_cast<std::size_t>(kOutputChannelPayload)) {
    return std::nullopt;
  }
  const bool fine = IsFineScale(modelType);
  OutputBlock block;
  for (std::size_t j = 0; j < block.bands.size(); ++j) {
    block.bands[j] = DecodeBand(p.subspan(j * 8, 8), fine);
  }
  block.on = Flag(p[48]);
  block.polarity = Flag(p[49]);
  block.level = Level(p, 50, fine, kOutputGainMaxFine);
  block.delay = Delay(p, 52, fine);
  block.source = p[54];
  // spare is set to 0 rather than read, and byte 55 is skipped.
  block.spare = 0;
  block.highPass = DecodeCrossover(p, 56);
  block.lowPass = DecodeCrossover(p, 60);
  // The threshold is 16 bits and capped; the bytes 68 to 71 are stored as received.
  block.threshold = static_cast<std::int16_t>(std::min(U16(p, 64), kLimiterThresholdMax));
  block.attack = Max(p[66], kAttackMax);
  block.release = Max(p[67], 5);
  block.clipLimit = p[68];
  block.ratio = p[69];
  block.compressor = p[70];
  block.autoTime = p[71];
  block.name = Name(p, 72);
  return block;
}

// Pushes each decoded field through the record's setters: band filters first, then the remaining
// fields, with the two crossover filters among them.
void ReadBackDecoder::ApplyInput(CAudio_InData& in, const InputBlock& block) {
  for (int j = 0; j < kInputBands; ++j) {
    ApplyBand(in.GetFilter(j), block.bands[static_cast<std::size_t>(j)]);
  }
  in.SetOn(block.on);
  in.SetPolarity(block.polarity);
  in.SetGain(block.level);
  in.SetDelay(block.delay);
  in.SetReportedA(block.reportedA);
  in.SetReportedB(block.reportedB);
  ApplyCrossover(in.GetHighPass(), block.highPass);
  ApplyCrossover(in.GetLowPass(), block.lowPass);
  in.SetGateThreshold(block.gateThreshold);
  in.SetGateDisable(block.gateDisable);
  in.SetName(block.name);
}

void ReadBackDecoder::ApplyOutput(CAudio_OutData& out, const OutputBlock& block) {
  for (int j = 0; j < kOutputBands; ++j) {
    ApplyBand(out.GetFilter(j), block.bands[static_cast<std::size_t>(j)]);
  }
  out.SetOn(block.on);
  out.SetPolarity(block.polarity);
  out.SetGain(block.level);
  out.SetDelay(block.delay);
  out.SetSource(block.source);
  ApplyCrossover(out.GetHighPass(), block.highPass);
  ApplyCrossover(out.GetLowPass(), block.lowPass);
  out.SetThreshold(block.threshold);
  out.SetAttack(block.attack);
  out.SetRelease(block.release);
  out.SetClipLimit(block.clipLimit);
  out.SetRatio(block.ratio);
  out.SetCompressor(block.compressor);
  out.SetAutoTime(block.autoTime);
  out.SetName(block.name);
}

// The index is checked before decoding. The model type comes from the read-back set even when the
// block goes to the image. Returns false and stores nothing on a bad index or a wrong payload
// length.
bool ReadBackDecoder::DecodeInputChannel(bool toImage, int index, Bytes payload) {
  if (!InRange(index, kInputChannels)) {
    return false;
  }
  const auto block = DecodeInput(payload, readBack_.GetModelType());
  if (!block) {
    return false;
  }
  if (toImage) {
    // The whole image block is replaced.
    image_.inputs[static_cast<std::size_t>(index)] = *block;
  } else {
    ApplyInput(readBack_.GetInput(index), *block);
  }
  return true;
}

bool ReadBackDecoder::DecodeOutputChannel(bool toImage, int index, Bytes payload) {
  if (!InRange(index, kOutputChannels)) {
    return false;
  }
  const auto block = DecodeOutput(payload, readBack_.GetModelType());
  if (!block) {
    return false;
  }
  if (toImage) {
    image_.outputs[static_cast<std::size_t>(index)] = *block;
  } else {
    ApplyOutput(readBack_.GetOutput(index), *block);
  }
  return true;
}

// The result is dropped; callers that need it use DecodeInputChannel.
void ReadBackDecoder::OnInputChannel(bool toImage, int index, Bytes payload) {
  (void)DecodeInputChannel(toImage, index, payload);
}

void ReadBackDecoder::OnOutputChannel(bool toImage, int index, Bytes payload) {
  (void)DecodeOutputChannel(toImage, index, payload);
}

void ReadBackDecoder::OnLiveProgramName(const std::string& name) {
  readBack_.SetProgramName(name);
}

// Any item other than the three below is ignored.
void ReadBackDecoder::OnSystemByte(int item, std::uint8_t value) {
  switch (item) {
    case item::kProgramCount:
      readBack_.SetProgramCount(value);
      break;
    case item::kBacklight:
      readBack_.SetBacklight(value);
      break;
    case item::kTemperature:
      readBack_.SetTemperature(value);
      break;
    default:
      break;
  }
}

// All four texts go to the same target; an item other than the interface or info texts stores
// nothing.
void ReadBackDecoder::OnSystemTexts(int item, const std::array<std::string, 4>& texts) {
  for (int i = 0; i < 4; ++i) {
    const std::string& text = texts[static_cast<std::size_t>(i)];
    if (item == item::kInterfaceTexts) {
      readBack_.SetInterfaceText(i, text);
    } else if (item == item::kInfoTexts) {
      readBack_.SetInfoText(i, text);
    }
  }
}

void ReadBackDecoder::OnShortText(const std::string& text) {
  readBack_.SetShortText(text);
}

}  // namespace korvex
