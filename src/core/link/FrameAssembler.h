// Finds reply frames in the byte stream from the processor.
//
// The device may send anything: noise between frames, frames split over any number of chunks,
// several frames in one chunk, frames with a wrong check or end byte, or a length byte that
// announces more bytes than ever arrive. A reply starts at a 0xB1 directly behind a 0x5B. The
// bytes from that 0xB1 on are collected into a 300-byte buffer (bytes that do not fit are
// dropped); once byte 8 (the payload length) is in, the frame is complete at length + 11 bytes
// and is validated by its end byte and check byte. A failed validation drops the frame and
// returns to hunting, in the rest of the same chunk too. A valid frame stays in the buffer until
// the owner calls Reset(); bytes of the same chunk behind it are not kept here, but the frame tells
// how much of the chunk it took
// (`chunkUsed`), so that the owner can feed the rest again once it has acted on the frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korvex {

// A validated frame; `payload` points into the assembler's buffer and lives until the next
// Feed() or Reset().
struct ReceivedFrame {
  int command = 0;
  int slot = 0;
  int block = 0;
  int index = 0;
  int parameter = 0;
  int payloadLength = 0;
  std::span<const std::uint8_t> payload;
  // Bytes of the chunk just fed, from its start up to and including the frame's end byte; 0
  // when the frame was already complete before this chunk (a frame left in the buffer).
  std::size_t chunkUsed = 0;
};

class FrameAssembler {
 public:
  static constexpr int kBufferSize = 300;

  // Adds a received chunk. Returns the frame when a complete, valid frame is in the buffer.
  [[nodiscard]] std::optional<ReceivedFrame> Feed(std::span<const std::uint8_t> chunk);

  // Back to hunting with an empty buffer.
  void Reset();

  [[nodiscard]] bool Synchronised() const { return synchronised_; }
  [[nodiscard]] bool SeenPreamble() const { return seenPreamble_; }
  [[nodiscard]] int StoredCount() const { return stored_; }

 private:
  // Scans for 0x5B 0xB1; returns the offset of the 0xB1, or nullopt when the chunk ran out.
  std::optional<std::size_t> FindStart(std::span<const std::uint8_t> chunk);
  void Append(std::span<const std::uint8_t> bytes);
  // Checks the end byte and check byte of the `expected` bytes stored; a broken frame is
  // dropped (back to hunting).
  std::optional<ReceivedFrame> Validate(int expected);

  std::array<std::uint8_t, kBufferSize> buffer_{};
  int stored_ = 0;
  bool seenPreamble_ = false;
  bool synchronised_ = false;
};

}  // namespace korvex
