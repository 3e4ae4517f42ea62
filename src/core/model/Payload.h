// Byte-level helpers for request payloads: 16-bit little-endian fields and the fixed-width
// text fields of the system items.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Frame.h"
#include "base/SendData.h"

namespace korvex {

// Writes the low 16 bits of `value`, low byte first.
void PutU16(std::span<std::uint8_t> at, int value);

// Reads a little-endian 16-bit value.
[[nodiscard]] int GetU16(std::span<const std::uint8_t> at);

// `text` cut to `width` and padded with spaces on the right.
void PutLeftText(std::span<std::uint8_t> field, std::string_view text);

// `text` cut to the field width and centred: (width - n) / 2 spaces, the text, spaces to the end.
void PutCentredText(std::span<std::uint8_t> field, std::string_view text);

// Device text: every byte below 0x20 or above 0x7F becomes a space.
[[nodiscard]] std::string PrintableText(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string TrimRight(std::string text);
[[nodiscard]] std::string TrimBoth(std::string text);

// A new request record carrying the frame for `header` and `payload`.
[[nodiscard]] std::unique_ptr<SendData> MakeRequest(const FrameHeader& header,
                                                    std::span<const std::uint8_t> payload);

}  // namespace korvex
