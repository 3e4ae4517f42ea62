// Colours of a channel's frame and curve, kept without any drawing library.
#pragma once

#include <cstdint>

namespace korvex {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Argb {
  std::uint8_t a = 255;
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Argb&) const = default;
};

}  // namespace korvex
