/*
 * Hunts the stream for the 0x5B 0xB1 start pair, collects bytes from the 0xB1 on into the buffer,
 * and checks the frame once its length byte shows it is complete. Each pass of Feed over a chunk
 * calls FindStart, Append and Validate in that order. The synchronised_ and seenPreamble_ flags
 * and the stored count carry over between calls, so a start pair or a frame may be split over
 * chunks.
 */
#include "link/FrameAssembler.h"

#include <algorithm>

#include "base/Frame.h"

namespace korvex {

namespace {
constexpr int kLengthOffset = 8;
constexpr int kHeaderLength = 9;
}  // namespace

std::optional<ReceivedFrame> FrameAssembler::Feed(std::span<const std::uint8_t> chunk) {
  std::size_t offset = 0;  // the first byte of the chunk not looked at yet
  while (offset < chunk.size()) {
    if (!synchronised_) {
      const auto start = FindStart(chunk.subspan(offset));
      if (!start) {
        return std::nullopt;
      }
      // offset now points at the 0xB1, which becomes buffer byte 0.
      offset += *start;
    }
    const int storedBefore = stored_;
    Append(chunk.subspan(offset));
    if (stored_ < kHeaderLength) {
      return std::nullopt;
    }
    const int expected = buffer_[kLengthOffset] + kFrameOverhead;
    if (stored_ < expected) {
      return std::nullopt;
    }
    // Index in the chunk just past the end byte. With the 0xB1 at offset 3, nothing stored before
    // and expected 15, frameEnd is 18, so chunk bytes 0 to 17 were used. It is 0 when the buffer
    // already held the whole frame.
    const std::size_t frameEnd =
        expected > storedBefore ? offset + static_cast<std::size_t>(expected - storedBefore) : 0;
    if (auto frame = Validate(expected)) {
      frame->chunkUsed = frameEnd;
      return frame;
    }
    // The broken frame is dropped; a frame behind it in the same chunk is still looked for.
    offset = std::max(frameEnd, offset + 1);
  }
  return std::nullopt;
}

void FrameAssembler::Reset() {
  stored_ = 0;
  seenPreamble_ = false;
  synchronised_ = false;
}

std::optional<std::size_t> FrameAssembler::FindStart(std::span<const std::uint8_t> chunk) {
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    const std::uint8_t b = chunk[i];
    // seenPreamble_ survives the end of a chunk, so a 0x5B that ends one chunk and a 0xB1 that
    // opens the next still synchronise. Repeated 0x5B bytes keep it set.
    if (seenPreamble_) {
      if (b == kStartByte) {
        synchronised_ = true;
        return i;
      }
      if (b != kPreambleByte) {
        seenPreamble_ = false;
      }
    } else if (b == kPreambleByte) {
      seenPreamble_ = true;
    }
  }
  return std::nullopt;
}

void FrameAssembler::Append(std::span<const std::uint8_t> bytes) {
  const std::size_t room = static_cast<std::size_t>(kBufferSize - stored_);
  const std::size_t count = std::min(room, bytes.size());
  std::copy_n(bytes.begin(), count, buffer_.begin() + stored_);
  stored_ += static_cast<int>(count);
}

std::optional<ReceivedFrame> FrameAssembler::Validate(int expected) {
  const std::span<const std::uint8_t> frame(buffer_.data(), static_cast<std::size_t>(expected));
  const bool endOk = frame[expected - 1] == kEndByte;
  // The check byte covers every byte between the start byte and the check byte itself.
  const bool checkOk = CheckByte(frame.subspan(1, expected - 3)) == frame[expected - 2];
  if (!endOk || !checkOk) {
    Reset();
    return std::nullopt;
  }
  ReceivedFrame received;
  received.command = frame[1];
  received.slot = frame[3];
  received.block = frame[4];
  received.index = frame[5];
  received.parameter = frame[6];
  received.payloadLength = frame[kLengthOffset];
  received.payload = frame.subspan(kHeaderLength, received.payloadLength);
  return received;
}

}  // namespace korvex
