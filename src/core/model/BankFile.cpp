/*
 * Reads and writes bank files as thirty program images laid end to end in the archive form the
 * header describes. Decode first walks the bytes with CheckLayout, which only steps over strings
 * and fixed-size blocks and builds nothing. Only when that shape matches exactly does Decode read
 * the images for real. It fails again if the reader fails or any bytes remain. Encode writes the
 * images in bank order with no count or framing.
 */
#include "model/BankFile.h"

namespace korvex {
namespace {

// This field order, with the gain index before the frequency, is the file order and must match
// ReadBand exactly. The archive has no tags, so a reorder shifts every later field. A band takes 2
// + 2 + 2 + 1 + 1 = 8 bytes, which is the per-band size the layout constants assume.
void WriteBand(ArchiveWriter& writer, const BandEntry& band) {
  writer.WriteInt16(band.gainIndex);
  writer.WriteInt16(band.frequency);
  writer.WriteInt16(band.step);
  writer.WriteByte(band.slope);
  writer.WriteByte(band.type);
}

void ReadBand(ArchiveReader& reader, BandEntry& band) {
  band.gainIndex = reader.ReadInt16();
  band.frequency = reader.ReadInt16();
  band.step = reader.ReadInt16();
  band.slope = reader.ReadByte();
  band.type = reader.ReadByte();
}

void WriteCrossover(ArchiveWriter& writer, const CrossoverEntry& filter) {
  writer.WriteInt16(filter.frequency);
  writer.WriteByte(filter.characteristic);
  writer.WriteByte(filter.slope);
}

void ReadCrossover(ArchiveReader& reader, CrossoverEntry& filter) {
  filter.frequency = reader.ReadInt16();
  filter.characteristic = reader.ReadByte();
  filter.slope = reader.ReadByte();
}

// The fixed part after the bands is 18 bytes: on and polarity (2), delay and level (4), the two
// reported bytes (2), two crossovers of 4 bytes each (8), and the two gate bytes (2).
// kInputBlockFixed must change with any edit here.
void WriteInput(ArchiveWriter& writer, const InputBlock& block) {
  for (const BandEntry& band : block.bands) {
    WriteBand(writer, band);
  }
  writer.WriteByte(block.on);
  writer.WriteByte(block.polarity);
  writer.WriteUInt16(block.delay);
  writer.WriteInt16(block.level);
  writer.WriteByte(block.reportedA);
  writer.WriteByte(block.reportedB);
  WriteCrossover(writer, block.highPass);
  WriteCrossover(writer, block.lowPass);
  writer.WriteByte(block.gateThreshold);
  writer.WriteByte(block.gateDisable);
  // The name comes after all fixed-size fields, so the layout walk can skip the block as one fixed
  // span followed by one string.
  writer.WriteString(block.name);
}

void ReadInput(ArchiveReader& reader, InputBlock& block) {
  for (BandEntry& band : block.bands) {
    ReadBand(reader, band);
  }
  block.on = reader.ReadByte();
  block.polarity = reader.ReadByte();
  block.delay = reader.ReadUInt16();
  block.level = reader.ReadInt16();
  block.reportedA = reader.ReadByte();
  block.reportedB = reader.ReadByte();
  ReadCrossover(reader, block.highPass);
  ReadCrossover(reader, block.lowPass);
  block.gateThreshold = reader.ReadByte();
  block.gateDisable = reader.ReadByte();
  block.name = reader.ReadString();
}

// The fixed part after the bands is 24 bytes: 2 + 4 + source and spare (2) + two crossovers (8) +
// threshold (2) + six limiter bytes (6). kOutputBlockFixed depends on this.
void WriteOutput(ArchiveWriter& writer, const OutputBlock& block) {
  for (const BandEntry& band : block.bands) {
    WriteBand(writer, band);
  }
  writer.WriteByte(block.on);
  writer.WriteByte(block.polarity);
  writer.WriteUInt16(block.delay);
  writer.WriteInt16(block.level);
  writer.WriteByte(block.source);
  writer.WriteByte(block.spare);
  WriteCrossover(writer, block.highPass);
  WriteCrossover(writer, block.lowPass);
  writer.WriteInt16(block.threshold);
  writer.WriteByte(block.attack);
  writer.WriteByte(block.release);
  writer.WriteByte(block.clipLimit);
  writer.WriteByte(block.ratio);
  writer.WriteByte(block.compressor);
  writer.WriteByte(block.autoTime);
  writer.WriteString(block.name);
}

void ReadOutput(ArchiveReader& reader, OutputBlock& block) {
  for (BandEntry& band : block.bands) {
    ReadBand(reader, band);
  }
  block.on = reader.ReadByte();
  block.polarity = reader.ReadByte();
  block.delay = reader.ReadUInt16();
  block.level = reader.ReadInt16();
  block.source = reader.ReadByte();
  block.spare = reader.ReadByte();
  ReadCrossover(reader, block.highPass);
  ReadCrossover(reader, block.lowPass);
  block.threshold = reader.ReadInt16();
  block.attack = reader.ReadByte();
  block.release = reader.ReadByte();
  block.clipLimit = reader.ReadByte();
  block.ratio = reader.ReadByte();
  block.compressor = reader.ReadByte();
  block.autoTime = reader.ReadByte();
  block.name = reader.ReadString();
}

// Bytes of a block between its start and its channel name.
constexpr std::size_t kInputBlockFixed = kInputBands * 8 + 18;
// With six output bands this is 6 * 8 + 24 = 72 bytes before the name; the input's 18 is derived
// the same way in WriteInput.
constexpr std::size_t kOutputBlockFixed = kOutputBands * 8 + 24;
// Channel names are 8 characters on the processor and in every file the editor writes.
constexpr std::size_t kChannelNameLimit = 8;

}  // namespace

bool BankFile::HasLayout(std::span<const std::uint8_t> bytes) {
  // Only the kWhole outcome counts as a bank; every other outcome from the walker is treated as no
  // layout.
  return CheckLayout(bytes).outcome == LayoutCheck::Outcome::kWhole;
}

LayoutCheck BankFile::CheckLayout(std::span<const std::uint8_t> bytes) {
  LayoutWalker walker(bytes);
  // Mirrors ReadImage step for step: the program name, the input blocks and the output blocks,
  // once per slot. A change to the read or write order must be matched here.
  for (int s = 0; s < kProgramSlots; ++s) {
    walker.String();
    for (int i = 0; i < kInputChannels; ++i) {
      walker.Fixed(kInputBlockFixed);
      walker.String(kChannelNameLimit);
    }
    for (int i = 0; i < kOutputChannels; ++i) {
      walker.Fixed(kOutputBlockFixed);
      walker.String(kChannelNameLimit);
    }
  }
  return walker.Result();
}

void BankFile::WriteImage(ArchiveWriter& writer, const ProgramImage& image) {
  writer.WriteString(image.name);
  for (const InputBlock& block : image.inputs) {
    WriteInput(writer, block);
  }
  for (const OutputBlock& block : image.outputs) {
    WriteOutput(writer, block);
  }
}

// Reads are not checked field by field; the single ok() check after the last field decides the
// result.
bool BankFile::ReadImage(ArchiveReader& reader, ProgramImage& image) {
  image.name = reader.ReadString();
  for (InputBlock& block : image.inputs) {
    ReadInput(reader, block);
  }
  for (OutputBlock& block : image.outputs) {
    ReadOutput(reader, block);
  }
  return reader.ok();
}

std::vector<std::uint8_t> BankFile::Encode(const ProgramBank& bank) {
  // No count or header is written, so the layout walk in Decode is the only check that the bytes
  // are a bank.
  ArchiveWriter writer;
  for (const ProgramImage& image : bank) {
    WriteImage(writer, image);
  }
  return writer.TakeBytes();
}

std::optional<ProgramBank> BankFile::Decode(std::span<const std::uint8_t> bytes) {
  // The walk runs first, so bytes of the wrong shape are refused before any image is built.
  if (!HasLayout(bytes)) {
    return std::nullopt;
  }
  ArchiveReader reader(bytes);
  ProgramBank bank;
  for (ProgramImage& image : bank) {
    // Stops at the first image that fails to read; the partly filled bank is dropped.
    if (!ReadImage(reader, image)) {
      return std::nullopt;
    }
  }
  // Even after the layout check has passed, any bytes left after the last image make the whole
  // decode fail.
  if (!reader.AtEnd()) {
    return std::nullopt;
  }
  return bank;
}

}  // namespace korvex
