/*
 * Tests the helpers that put values and text into payload bytes. 16-bit values go low byte first
 * and keep only their low 16 bits. Text is centred or left-aligned in a fixed field, padded with
 * spaces and cut to fit. Text from the device has its unprintable bytes blanked before trimming.
 */
#include "model/Payload.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace korvex {
namespace {

// Builds a string from the bytes so that failures print readable text.
std::string AsText(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(Payload, U16IsLowByteFirstAndKeepsLow16Bits) {
  std::array<std::uint8_t, 2> b{};
  PutU16(b, 1100);
  EXPECT_EQ(b, (std::array<std::uint8_t, 2>{0x4C, 0x04}));
  // 0x12345 keeps only its low 16 bits, 0x2345.
  PutU16(b, 0x12345);
  EXPECT_EQ(b, (std::array<std::uint8_t, 2>{0x45, 0x23}));
  PutU16(b, -1);
  EXPECT_EQ(GetU16(b), 65535);
}

// Spaces left after centring split with the extra one on the right: "abc" in 20 bytes gets 8
// spaces before and 9 after.
TEST(Payload, CentredTextFields) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", std::string(8, ' ') + "abc" + std::string(9, ' ')},
      {"", std::string(20, ' ')},
      {"abcd", std::string(8, ' ') + "abcd" + std::string(8, ' ')},
      {"12345678901234567890XY", "12345678901234567890"},
  };
  for (const auto& [text, expected] : cases) {
    std::array<std::uint8_t, 20> field{};
    PutCentredText(field, text);
    EXPECT_EQ(AsText(field), expected) << text;
  }
}

TEST(Payload, LeftTextIsPaddedAndCut) {
  std::array<std::uint8_t, 7> field{};
  PutLeftText(field, "V1");
  EXPECT_EQ(AsText(field), "V1     ");
  PutLeftText(field, "123456789");
  EXPECT_EQ(AsText(field), "1234567");
}

TEST(Payload, DeviceTextCleanup) {
  const std::array<std::uint8_t, 8> raw = {'M', 'a', 'i', 'n', 0x01, 0x1F, ' ', ' '};
  EXPECT_EQ(TrimRight(PrintableText(raw)), "Main");
  // Bytes 0x80 and 0xFF become spaces just like control bytes, so the length stays six.
  const std::array<std::uint8_t, 6> framed = {' ', 0x80, 'a', 'b', 0xFF, ' '};
  EXPECT_EQ(PrintableText(framed), "  ab  ");
  EXPECT_EQ(TrimBoth(PrintableText(framed)), "ab");
  EXPECT_EQ(TrimBoth("     "), "");
}

}  // namespace
}  // namespace korvex
