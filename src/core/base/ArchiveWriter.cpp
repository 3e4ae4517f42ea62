/*
 * Appends each value to a growing byte vector in the form ArchiveReader expects. Multi-byte values
 * go through WriteLittleEndian, which emits the low byte first, so 0x1234 written as 2 bytes gives
 * 34 12.
 */
#include "base/ArchiveWriter.h"

#include <bit>
#include <stdexcept>

namespace korvex {

void ArchiveWriter::WriteLittleEndian(std::uint64_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) {
    bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

void ArchiveWriter::WriteByte(std::uint8_t value) {
  bytes_.push_back(value);
}

void ArchiveWriter::WriteInt16(std::int16_t value) {
  WriteUInt16(static_cast<std::uint16_t>(value));
}

void ArchiveWriter::WriteUInt16(std::uint16_t value) {
  WriteLittleEndian(value, 2);
}

void ArchiveWriter::WriteInt32(std::int32_t value) {
  WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void ArchiveWriter::WriteDouble(double value) {
  WriteLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void ArchiveWriter::WriteString(std::string_view text) {
  const std::size_t length = text.size();
  // Checked before anything is appended, so a throw leaves the bytes unchanged.
  if (length > kMaxStringLength) {
    throw std::length_error("archive string longer than 32-bit length form");
  }
  if (length < 0xFF) {
    WriteByte(static_cast<std::uint8_t>(length));
  } else if (length <= 0xFFFD) {
    WriteByte(0xFF);
    WriteUInt16(static_cast<std::uint16_t>(length));
  } else {
    WriteByte(0xFF);
    WriteUInt16(0xFFFF);
    WriteLittleEndian(length, 4);
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace korvex
