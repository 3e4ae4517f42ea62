// Program images whose every field differs from the default and from each other, for round
// trips that would notice a swapped or dropped field.
#pragma once

#include <cstdint>
#include <string>

#include "model/ProgramImage.h"

namespace korvex {

// Every field draws on one counter that starts at seed * 1000, so different seeds give different
// images. i16 returns the next count, and u8 returns the next count modulo 251, so neighbouring
// byte fields differ too.
inline ProgramImage DistinctImage(int seed) {
  int next = seed * 1000;
  auto i16 = [&next] { return static_cast<std::int16_t>(++next); };
  auto u8 = [&next] { return static_cast<std::uint8_t>(++next % 251); };
  ProgramImage image;
  image.name = "Program " + std::to_string(seed);
  for (InputBlock& in : image.inputs) {
    for (BandEntry& band : in.bands) {
      // Brace initialization evaluates left to right, so the five band fields get increasing
      // counts in declaration order.
      band = {i16(), i16(), i16(), u8(), u8()};
    }
    in.on = u8();
    in.polarity = u8();
    in.delay = i16();
    in.level = i16();
    in.reportedA = u8();
    in.reportedB = u8();
    in.highPass = {i16(), u8(), u8()};
    in.lowPass = {i16(), u8(), u8()};
    in.gateThreshold = u8();
    in.gateDisable = u8();
    // Names draw on the same counter, so no two channels share one.
    in.name = "In" + std::to_string(++next);
  }
  for (OutputBlock& out : image.outputs) {
    for (BandEntry& band : out.bands) {
      band = {i16(), i16(), i16(), u8(), u8()};
    }
    out.on = u8();
    out.polarity = u8();
    out.delay = i16();
    out.level = i16();
    out.source = u8();
    out.spare = u8();
    out.highPass = {i16(), u8(), u8()};
    out.lowPass = {i16(), u8(), u8()};
    out.threshold = i16();
    out.attack = u8();
    out.release = u8();
    out.clipLimit = u8();
    out.ratio = u8();
    out.compressor = u8();
    out.autoTime = u8();
    out.name = "Out" + std::to_string(++next);
  }
  return image;
}

}  // namespace korvex
