// Saves and loads the virtual processor's state as JSON. Channel payloads are kept as hex
// strings of their wire bytes; texts as plain strings. Loading parses and checks everything
// into a fresh state and hands it out only when all of it is valid; saving writes a temporary
// file beside the target and renames it, so a failed save leaves the previous file intact.
#pragma once

#include <optional>
#include <string>

#include "SimDeviceState.h"

namespace korvex {

class SimStateFile {
 public:
  [[nodiscard]] static std::string ToJson(const SimDeviceState& state);
  // nullopt with `error` set when the text is not a valid state.
  [[nodiscard]] static std::optional<SimDeviceState> FromJson(const std::string& text,
                                                              std::string& error);

  [[nodiscard]] static bool Save(const SimDeviceState& state, const std::string& path,
                                 std::string& error);
  [[nodiscard]] static std::optional<SimDeviceState> Load(const std::string& path,
                                                          std::string& error);
};

}  // namespace korvex
