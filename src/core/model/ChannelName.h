// The 8-byte channel name field: up to 8 characters, NUL-padded, not necessarily terminated.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace korvex {

using ChannelNameBytes = std::array<char, 8>;

// Copies up to 8 characters (stopping at a NUL) and pads with NUL bytes.
inline void StoreChannelName(ChannelNameBytes& field, std::string_view text) {
  field.fill('\0');
  const std::size_t end = std::min(text.find('\0'), field.size());
  std::copy_n(text.begin(), std::min(end, text.size()), field.begin());
}

inline std::string ChannelNameText(const ChannelNameBytes& field) {
  const auto end = std::find(field.begin(), field.end(), '\0');
  return {field.begin(), end};
}

}  // namespace korvex
