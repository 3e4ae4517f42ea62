// Writes values in the byte form of the editor's archive files (program, bank and password
// files). There are no headers, counts or type tags: a file is exactly the values written, in
// order.
//
//   byte    1 byte
//   int16   2 bytes, little-endian, two's complement
//   int32   4 bytes, little-endian, two's complement
//   double  8 bytes, the IEEE 754 binary64 value, little-endian
//   string  length prefix + that many single-byte characters, no terminator:
//             length < 255            -> 1 byte length
//             255 <= length <= 65533  -> 0xFF, then the length as 16 bits
//             longer                  -> 0xFF, 0xFFFF, then the length as 32 bits
//           (0xFFFE after the 0xFF byte is the wide-character marker of the original
//           archive format and is therefore never used as a length.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace korvex {

class ArchiveWriter {
 public:
  // Longest string the 32-bit length form can carry; 0xFFFFFFFF would announce a 64-bit length.
  static constexpr std::size_t kMaxStringLength = 0xFFFFFFFEu;

  void WriteByte(std::uint8_t value);
  void WriteInt16(std::int16_t value);
  void WriteUInt16(std::uint16_t value);
  void WriteInt32(std::int32_t value);
  void WriteDouble(double value);
  // Throws std::length_error for a string longer than kMaxStringLength.
  void WriteString(std::string_view text);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void WriteLittleEndian(std::uint64_t value, int byteCount);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace korvex
