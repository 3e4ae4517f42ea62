/*
 * Implements the checked reads. Every read goes through Take, which refuses once the reader has
 * failed or when too few bytes remain, and the position advances only after Take agrees, so a
 * failed read consumes nothing. Fail records only the first error, which is what error() later
 * reports.
 */
#include "base/ArchiveReader.h"

#include <bit>

namespace korvex {

void ArchiveReader::Fail(ArchiveError error) {
  if (error_ == ArchiveError::kNone) {
    error_ = error;
  }
}

bool ArchiveReader::Take(std::size_t count) {
  if (failed()) {
    return false;
  }
  if (count > Remaining()) {
    Fail(ArchiveError::kTruncated);
    return false;
  }
  return true;
}

std::uint64_t ArchiveReader::ReadLittleEndian(int byteCount) {
  if (!Take(static_cast<std::size_t>(byteCount))) {
    return 0;
  }
  std::uint64_t value = 0;
  // Byte i is shifted by 8 x i bits, so bytes 34 12 with byteCount 2 give 0x1234.
  for (int i = 0; i < byteCount; ++i) {
    value |= static_cast<std::uint64_t>(bytes_[position_ + static_cast<std::size_t>(i)]) << (8 * i);
  }
  position_ += static_cast<std::size_t>(byteCount);
  return value;
}

std::uint8_t ArchiveReader::ReadByte() {
  return static_cast<std::uint8_t>(ReadLittleEndian(1));
}

std::int16_t ArchiveReader::ReadInt16() {
  // The unsigned value is reinterpreted as two's complement, so 0xFFFF reads as -1.
  return static_cast<std::int16_t>(ReadUInt16());
}

std::uint16_t ArchiveReader::ReadUInt16() {
  return static_cast<std::uint16_t>(ReadLittleEndian(2));
}

std::int32_t ArchiveReader::ReadInt32() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
}

double ArchiveReader::ReadDouble() {
  return std::bit_cast<double>(ReadLittleEndian(8));
}

void ArchiveReader::Skip(std::size_t count) {
  if (Take(count)) {
    position_ += count;
  }
}

std::string ArchiveReader::ReadString() {
  std::uint64_t length = ReadByte();
  // A first byte of 0xFF escapes to a 16-bit length, and 0xFFFF there escapes again to a 32-bit
  // one; a truncated prefix leaves length 0 with the reader already failed.
  if (length == 0xFF) {
    length = ReadUInt16();
    if (length == 0xFFFE) {
      Fail(ArchiveError::kUnsupportedString);
    } else if (length == 0xFFFF) {
      length = ReadLittleEndian(4);
      if (length == 0xFFFFFFFFu) {
        Fail(ArchiveError::kUnsupportedString);
      }
    }
  }
  if (failed()) {
    return {};
  }
  // Checked before the string is built, so an oversized length allocates nothing.
  if (length > Remaining()) {
    Fail(ArchiveError::kBadStringLength);
    return {};
  }
  const auto* first = bytes_.data() + position_;
  position_ += static_cast<std::size_t>(length);
  return std::string(first, first + length);
}

}  // namespace korvex
