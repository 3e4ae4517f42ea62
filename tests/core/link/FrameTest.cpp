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
  const Bytes expected = {0xB1, 0xA2, 0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x08, 0,
                          0,    0,    0,    0,    0,    0,    0,    0xAD, 0xAA};
  EXPECT_EQ(frame, expected);
}

TEST(BuildFrame, EmptyPayloadIsElevenBytesWithCheckOverHeader) {
  const Bytes frame = BuildFrame({0x51, 7, 3, 2, 1, 9, 4}, {});
  ASSERT_EQ(frame.size(), 11u);
  EXPECT_EQ(frame[9], 0x51 ^ 7 ^ 3 ^ 2 ^ 1 ^ 9 ^ 4 ^ 0);
  EXPECT_EQ(frame[10], kEndByte);
}

TEST(BuildFrame, RefusesPayloadOverTwoHundredFiftyFiveBytes) {
  const Bytes big(256, 0);
  EXPECT_THROW((void)BuildFrame({}, big), std::invalid_argument);
}

}  // namespace
}  // namespace korvex
