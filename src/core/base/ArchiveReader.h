// Reads values in the archive byte form described in base/ArchiveWriter.h from a byte
// buffer that the reader does not own (the buffer must outlive the reader).
//
// Every read checks the bytes that remain. A read that cannot be satisfied - the buffer ends
// early, or a string announces more characters than remain, or uses a length form this editor
// never writes - puts the reader into a sticky failed state: that read and every later one
// return 0 / an empty string and consume nothing. Callers read all fields of a record and then
// ask ok() once; nothing is allocated for a length that the buffer cannot hold, and no
// exception leaves the reader.
//
// Loaders parse into a fresh object and adopt it only when ok() holds (and, for whole files,
// AtEnd()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvex {

enum class ArchiveError {
  kNone,
  kTruncated,         // fewer bytes remain than the value needs
  kBadStringLength,   // a string length larger than the bytes that remain
  kUnsupportedString  // wide-character marker or 64-bit length form
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t ReadByte();
  std::int16_t ReadInt16();
  std::uint16_t ReadUInt16();
  std::int32_t ReadInt32();
  double ReadDouble();
  std::string ReadString();
  // Passes over `count` bytes (fails like a read when fewer remain).
  void Skip(std::size_t count);

  [[nodiscard]] bool ok() const { return error_ == ArchiveError::kNone; }
  [[nodiscard]] bool failed() const { return !ok(); }
  [[nodiscard]] ArchiveError error() const { return error_; }
  // Offset of the first byte not yet read (where a failure happened, once failed).
  [[nodiscard]] std::size_t Position() const { return position_; }
  [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] bool AtEnd() const { return Remaining() == 0; }

 private:
  bool Take(std::size_t count);
  std::uint64_t ReadLittleEndian(int byteCount);
  void Fail(ArchiveError error);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  ArchiveError error_ = ArchiveError::kNone;
};

}  // namespace korvex
