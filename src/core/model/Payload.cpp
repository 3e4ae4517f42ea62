/*
 * Helpers for payload fields: little-endian 16-bit values, fixed-width space-padded text,
 * conversion of received bytes to printable text and trimming, and wrapping a built frame into a
 * request.
 */
#include "model/Payload.h"

#include <algorithm>

namespace korvex {

// 0x1234 is stored as 0x34 then 0x12; only the low 16 bits are kept, and `at` needs at least two
// bytes.
void PutU16(std::span<std::uint8_t> at, int value) {
  const auto v = static_cast<unsigned>(value);
  at[0] = static_cast<std::uint8_t>(v & 0xFFu);
  at[1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

int GetU16(std::span<const std::uint8_t> at) {
  return at[0] | (at[1] << 8);
}

void PutLeftText(std::span<std::uint8_t> field, std::string_view text) {
  std::fill(field.begin(), field.end(), static_cast<std::uint8_t>(' '));
  const std::size_t n = std::min(text.size(), field.size());
  std::copy_n(text.begin(), n, field.begin());
}

// An 8-byte field with "ABC" gets 2 spaces, "ABC", then 3 spaces, since (8 - 3) / 2 = 2; longer
// text keeps only its leftmost field.size() characters.
void PutCentredText(std::span<std::uint8_t> field, std::string_view text) {
  const std::size_t n = std::min(text.size(), field.size());
  std::fill(field.begin(), field.end(), static_cast<std::uint8_t>(' '));
  std::copy_n(text.begin(), n, field.begin() + static_cast<std::ptrdiff_t>((field.size() - n) / 2));
}

// Bytes below 0x20 or above 0x7F become spaces, keeping the text the same length as the bytes.
std::string PrintableText(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::uint8_t b : bytes) {
    text.push_back(b < 0x20 || b > 0x7F ? ' ' : static_cast<char>(b));
  }
  return text;
}

std::string TrimRight(std::string text) {
  // For an all-space or empty string, find_last_not_of returns npos, and npos + 1 wraps to 0, so
  // the whole string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TrimBoth(std::string text) {
  text = TrimRight(std::move(text));
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::unique_ptr<SendData> MakeRequest(const FrameHeader& header,
                                      std::span<const std::uint8_t> payload) {
  return std::make_unique<SendData>(BuildFrame(header, payload));
}

}  // namespace korvex
