/*
 * Builds factory-default programs by writing wire bytes straight into each channel's fixed-size
 * payload. Default fills every input and output slot through DefaultInput and DefaultOutput. Each
 * of those starts from an all-zero array and lays down the EQ bands, the level block, the
 * crossovers and the name at offsets from layout, so any byte they do not write stays zero.
 */
#include "SimProgram.h"

#include <algorithm>
#include <span>

#include "model/Payload.h"

namespace korvex {

namespace {

// One frequency per band. The array size N sets how many 8-byte bands PutBands writes, starting at
// byte 0.
constexpr std::array<int, 8> kInputBandFrequencies = {43, 92, 200, 430, 928, 2000, 4308, 17219};
constexpr std::array<int, 6> kOutputBandFrequencies = {53, 143, 386, 1035, 2778, 7445};
constexpr int kFlatGainWire = 600;
constexpr int kUnityLevelWire = 1100;
constexpr int kLowestFrequency = 20;
constexpr int kHighestFrequency = 20000;

// Band b occupies bytes b*8 to b*8+7, with the frequency at +0, the gain at +2 and zeros after.
// For example, input band b=2 gets 200 at bytes 16..17. Eight input bands end at byte 63, just
// before kInOn at 64. Six output bands end at byte 47, just before kOutOn at 48.
template <std::size_t N>
void PutBands(std::span<std::uint8_t> payload, const std::array<int, N>& frequencies) {
  for (std::size_t b = 0; b < N; ++b) {
    auto band = payload.subspan(b * layout::kBandSize, layout::kBandSize);
    PutU16(band.subspan(0, 2), frequencies[b]);
    PutU16(band.subspan(2, 2), kFlatGainWire);
  }
}

void PutOpenCrossovers(std::span<std::uint8_t> payload, int highPass, int lowPass) {
  PutU16(payload.subspan(highPass, 2), kLowestFrequency);
  PutU16(payload.subspan(lowPass, 2), kHighestFrequency);
}

// Zero-fills first and copies at most field.size() characters. A long name is cut to the field
// width, and a short one is padded with zeros.
void PutName(std::span<std::uint8_t> field, const std::string& name) {
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
}

// Writes the six-byte block that starts at `at`: the on flag, polarity, a u16 level, then a u16 of
// zero at +4. On outputs this ends at byte 53, right before kOutSource at 54.
void PutLevels(std::span<std::uint8_t> at) {
  at[0] = 1;  // on
  at[1] = 0;  // normal polarity
  PutU16(at.subspan(2, 2), kUnityLevelWire);
  PutU16(at.subspan(4, 2), 0);
}

}  // namespace

InputPayload SimProgram::DefaultInput(int index) {
  InputPayload p{};
  PutBands(p, kInputBandFrequencies);
  PutLevels(std::span(p).subspan(layout::kInOn));
  PutOpenCrossovers(p, layout::kInHighPass, layout::kInLowPass);
  p[layout::kInGate] = 120;      // threshold code
  p[layout::kInGate + 1] = 120;  // nonzero: gate disabled
  // The letter follows the index, so index 0 gives Box_A and index 3 gives Box_D.
  PutName(std::span(p).subspan(layout::kInName, layout::kNameSize),
          std::string("Box_") + static_cast<char>('A' + index));
  return p;
}

OutputPayload SimProgram::DefaultOutput(int index) {
  OutputPayload p{};
  PutBands(p, kOutputBandFrequencies);
  PutLevels(std::span(p).subspan(layout::kOutOn));
  // Index 0 sets bit 0 (value 1) and index 1 sets bit 1 (value 2), alternating from there on.
  p[layout::kOutSource] = static_cast<std::uint8_t>(1 << (index % 2));  // A feeds 1, 3, ...
  PutOpenCrossovers(p, layout::kOutHighPass, layout::kOutLowPass);
  PutU16(std::span(p).subspan(layout::kOutLimiter, 2), 500);  // threshold
  p[layout::kOutLimiter + 2] = 56;                            // attack
  p[layout::kOutLimiter + 3] = 4;                             // release
  p[layout::kOutLimiter + 4] = 20;                            // clip limit
  // Output names count from 1: index 0 gives Box_1 and index 7 gives Box_8.
  PutName(std::span(p).subspan(layout::kOutName, layout::kNameSize),
          "Box_" + std::to_string(index + 1));
  return p;
}

SimProgram SimProgram::Default(std::string name) {
  SimProgram program;
  program.name = std::move(name);
  for (int i = 0; i < kSimInputs; ++i) {
    program.inputs[static_cast<std::size_t>(i)] = DefaultInput(i);
  }
  for (int i = 0; i < kSimOutputs; ++i) {
    program.outputs[static_cast<std::size_t>(i)] = DefaultOutput(i);
  }
  return program;
}

}  // namespace korvex
