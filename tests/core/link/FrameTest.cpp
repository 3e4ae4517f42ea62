/*
 * Pins the byte layout BuildFrame produces: start byte 0xB1, seven header fields, a length byte,
 * the payload, a check byte and kEndByte. It also covers the refusal of payloads over 255 bytes
 * and WithPreamble's three 0x5B lead-in bytes.
 */
#include "base/Frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/FrameAssembler.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BuildFrame, ReadOfProgramNameSlotFive) {
  const Bytes zeros(8, 0);
  const Bytes frame = BuildFrame({command::kRead, 1, 5, block::kSystem, 0, 0, 0}, zeros);
  // The check 0xAD is 0xA2 ^ 0x01 ^ 0x05 ^ 0x03 ^ 0x08 with an all-zero payload. The start byte
  // 0xB1 is not part of it.
  const Bytes expected = {0xB1, 0xA2, 0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x08, 0,
                          0,    0,    0,    0,    0,    0,    0,    0xAD, 0xAA};
  EXPECT_EQ(frame, expected);
}

TEST(BuildFrame, EmptyPayloadIsElevenBytesWithCheckOverHeader) {
  const Bytes frame = BuildFrame({0x51, 7, 3, 2, 1, 9, 4}, {});
  ASSERT_EQ(frame.size(), 11u);
  // The check XORs the seven fields and the zero length byte, not the start byte at frame[0].
  EXPECT_EQ(frame[9], 0x51 ^ 7 ^ 3 ^ 2 ^ 1 ^ 9 ^ 4 ^ 0);
  EXPECT_EQ(frame[10], kEndByte);
}

TEST(BuildFrame, RefusesPayloadOverTwoHundredFiftyFiveBytes) {
  const Bytes big(256, 0);
  // 256 does not fit the single length byte, so the call throws even with a default header.
  EXPECT_THROW((void)BuildFrame({}, big), std::invalid_argument);
}

TEST(WithPreamble, PutsThreePreambleBytesBeforeTheWholeFrame) {
  const Bytes frame = BuildFrame({command::kWrite, 1, 0, block::kInput, 2, 8, 0}, Bytes(8, 0x11));
  const Bytes wire = WithPreamble(frame);
  ASSERT_EQ(wire.size(), frame.size() + 3);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 3), Bytes(3, 0x5B));
  EXPECT_EQ(Bytes(wire.begin() + 3, wire.end()), frame);
  // An empty frame still gets the full three-byte preamble.
  EXPECT_EQ(WithPreamble({}), Bytes(3, 0x5B));
}

}  // namespace
}  // namespace korvex
