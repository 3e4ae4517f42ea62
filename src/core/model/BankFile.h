// Bank files (".dat24", ".dat26", ".dat36", ".add"): the thirty stored programs, slot 1 to 30,
// each written as one program image in the archive form below, with nothing before, between
// or after them.
//
// One image:
//   string  program name
//   4 x input block:   8 x band (int16 gain index, int16 frequency, int16 bandwidth step,
//                      byte slope, byte type); byte on; byte polarity; uint16 delay;
//                      int16 level; byte reportedA; byte reportedB; high-pass (int16
//                      frequency, byte characteristic, byte slope); low-pass (same);
//                      byte gate threshold; byte gate disable; string channel name
//   8 x output block:  6 x band (as above); byte on; byte polarity; uint16 delay; int16 level;
//                      byte source bits; byte spare (block byte 55); high-pass; low-pass;
//                      int16 limiter threshold; byte attack; byte release; byte clip limit;
//                      byte ratio; byte compressor flag; byte automatic flag;
//                      string channel name
// Note that a band entry stores the gain index before the frequency, unlike the image layout
// the processor uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/LayoutWalker.h"
#include "model/ProgramImage.h"

namespace korvex {

using ProgramBank = std::array<ProgramImage, kProgramSlots>;

class BankFile {
 public:
  static void WriteImage(ArchiveWriter& writer, const ProgramImage& image);
  // Reads one image; on failure the reader has failed and `image` holds what was read so far.
  static bool ReadImage(ArchiveReader& reader, ProgramImage& image);

  // True when the bytes have the shape of thirty images (strings and fixed-size blocks) and
  // nothing more; checked without building images.
  static bool HasLayout(std::span<const std::uint8_t> bytes);
  // The same, telling where the bytes depart from the shape.
  static LayoutCheck CheckLayout(std::span<const std::uint8_t> bytes);

  static std::vector<std::uint8_t> Encode(const ProgramBank& bank);
  // The whole bank, or nothing when the bytes are not exactly thirty images.
  static std::optional<ProgramBank> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace korvex
