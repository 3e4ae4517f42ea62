/*
 * Converts SimDeviceState to and from a versioned JSON document and moves it to and from disk.
 * Writing is one pass through ProgramToJson. Reading goes through StateFromJson, whose helpers
 * throw Invalid or a JSON library exception at the first bad field. FromJson turns any exception
 * into an error string and nullopt, so a partly read state is never returned. Load checks the file
 * size before reading, and Save writes path plus ".tmp" and then renames it over the target.
 */
#include "SimStateFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "SimLog.h"

namespace korvex {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "korvexlink-sim-state";
constexpr int kVersion = 1;
// The size is checked before reading, so an oversized file is never read into memory.
constexpr std::uintmax_t kMaxFileSize = 4 * 1024 * 1024;

// FromJson catches std::exception, so these and the JSON library's own errors end the same way.
struct Invalid : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Spaces are removed so each byte is exactly two characters, matching the 2*N length that BytesOf
// demands.
std::string HexOf(std::span<const std::uint8_t> bytes) {
  std::string hex = SimLog::Hex(bytes);
  std::erase(hex, ' ');
  return hex;
}

// Accepts both letter cases: 'c' and 'C' both give 12.
int Nibble(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  throw Invalid("not a hex digit in a channel payload");
}

template <std::size_t N>
std::array<std::uint8_t, N> BytesOf(const json& value, const std::string& where) {
  const auto& hex = value.get_ref<const std::string&>();
  if (hex.size() != 2 * N) {
    throw Invalid(where + ": expected " + std::to_string(N) + " bytes");
  }
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    bytes[i] = static_cast<std::uint8_t>(Nibble(hex[2 * i]) * 16 + Nibble(hex[2 * i + 1]));
  }
  return bytes;
}

std::uint8_t ByteOf(const json& object, const char* key) {
  // at throws when the key is missing, and get<int> throws when the value is not a number.
  const int value = object.at(key).get<int>();
  if (value < 0 || value > 255) {
    throw Invalid(std::string(key) + " out of range 0..255");
  }
  return static_cast<std::uint8_t>(value);
}

// width counts bytes, and each byte must lie in 0x20..0x7F.
std::string TextOf(const json& value, std::size_t width, const std::string& where) {
  auto text = value.get<std::string>();
  if (text.size() > width) {
    throw Invalid(where + " longer than " + std::to_string(width) + " characters");
  }
  for (char c : text) {
    if (const auto u = static_cast<unsigned char>(c); u < 0x20 || u > 0x7F) {
      throw Invalid(where + " holds a character that is not printable ASCII");
    }
  }
  return text;
}

json ProgramToJson(const SimProgram& program) {
  json inputs = json::array();
  for (const auto& channel : program.inputs) {
    inputs.push_back(HexOf(channel));
  }
  json outputs = json::array();
  for (const auto& channel : program.outputs) {
    outputs.push_back(HexOf(channel));
  }
  return {{"name", program.name}, {"inputs", inputs}, {"outputs", outputs}};
}

SimProgram ProgramFromJson(const json& value, const std::string& where) {
  SimProgram program;
  program.name = TextOf(value.at("name"), kProgramNameLength, where + " name");
  const json& inputs = value.at("inputs");
  const json& outputs = value.at("outputs");
  // The counts must match exactly, since the loops below index every slot.
  if (inputs.size() != kSimInputs || outputs.size() != kSimOutputs) {
    throw Invalid(where + ": expected 4 inputs and 8 outputs");
  }
  for (std::size_t i = 0; i < program.inputs.size(); ++i) {
    program.inputs[i] = BytesOf<kInputPayloadLength>(inputs[i], where + " input");
  }
  for (std::size_t i = 0; i < program.outputs.size(); ++i) {
    program.outputs[i] = BytesOf<kOutputPayloadLength>(outputs[i], where + " output");
  }
  return program;
}

std::array<std::string, kSimTextCount> TextsFromJson(const json& value, const char* key) {
  const json& texts = value.at(key);
  if (texts.size() != kSimTextCount) {
    throw Invalid(std::string(key) + ": expected 4 texts");
  }
  std::array<std::string, kSimTextCount> result;
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = TextOf(texts[i], kSimTextWidth, key);
  }
  return result;
}

SimDeviceState StateFromJson(const json& root) {
  // Format and version are checked before any field is read.
  if (root.at("format").get<std::string>() != kFormat ||
      root.at("version").get<int>() != kVersion) {
    throw Invalid("not a korvexlink-sim state of version 1");
  }
  SimDeviceState state;
  state.configuration = ByteOf(root, "configuration");
  if (!SimDeviceState::ValidConfiguration(state.configuration)) {
    throw Invalid("configuration must be 0x24, 0x26 or 0x48");
  }
  // Only the low two bits are kept, so 6 loads as 2 rather than failing.
  state.inputMode = ByteOf(root, "inputMode") & 0x03;
  state.generatorMode = ByteOf(root, "generatorMode");
  state.generatorFrequency = root.at("generatorFrequency").get<int>();
  // Must fit an unsigned 16-bit value, 0..65535.
  if (state.generatorFrequency < 0 || state.generatorFrequency > 0xFFFF) {
    throw Invalid("generatorFrequency out of range");
  }
  state.backlight = ByteOf(root, "backlight");
  state.temperature = ByteOf(root, "temperature");
  state.programCount = ByteOf(root, "programCount");
  state.interfaceTexts = TextsFromJson(root, "interfaceTexts");
  state.infoTexts = TextsFromJson(root, "infoTexts");
  state.shortText = TextOf(root.at("shortText"), kSimShortTextWidth, "shortText");
  state.live = ProgramFromJson(root.at("live"), "live");
  const json& programs = root.at("programs");
  if (programs.size() != kSimStoredPrograms) {
    throw Invalid("expected 30 stored programs");
  }
  // Programs are numbered from 1 in error messages: slot 0 is "program 1".
  for (std::size_t s = 0; s < state.programs.size(); ++s) {
    state.programs[s] = ProgramFromJson(programs[s], "program " + std::to_string(s + 1));
  }
  return state;
}

}  // namespace

std::string SimStateFile::ToJson(const SimDeviceState& state) {
  json programs = json::array();
  for (const auto& program : state.programs) {
    programs.push_back(ProgramToJson(program));
  }
  const json root = {{"format", kFormat},
                     {"version", kVersion},
                     {"configuration", state.configuration},
                     {"inputMode", state.inputMode},
                     {"generatorMode", state.generatorMode},
                     {"generatorFrequency", state.generatorFrequency},
                     {"backlight", state.backlight},
                     {"temperature", state.temperature},
                     {"programCount", state.programCount},
                     {"interfaceTexts", state.interfaceTexts},
                     {"infoTexts", state.infoTexts},
                     {"shortText", state.shortText},
                     {"live", ProgramToJson(state.live)},
                     {"programs", programs}};
  // Texts are printable ASCII by construction; replace anything else rather than throw.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<SimDeviceState> SimStateFile::FromJson(const std::string& text, std::string& error) {
  try {
    // A parse error from malformed text is caught together with the validation errors.
    return StateFromJson(json::parse(text));
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

// The inner scope closes the stream before the rename. On any failure the temporary file is
// removed, and the target is left untouched.
bool SimStateFile::Save(const SimDeviceState& state, const std::string& path, std::string& error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ToJson(state);
    out.flush();
    // Also catches a failed open, since writing to an unopened stream sets failbit.
    if (!out) {
      error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, path, code);
  if (code) {
    error = "cannot replace " + path + ": " + code.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<SimDeviceState> SimStateFile::Load(const std::string& path, std::string& error) {
  std::error_code code;
  // file_size fails for a missing path, which is reported here before anything is opened.
  const auto size = std::filesystem::file_size(path, code);
  if (code) {
    error = "cannot read " + path + ": " + code.message();
    return std::nullopt;
  }
  if (size > kMaxFileSize) {
    error = path + " is too large for a state file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  auto state = FromJson(text.str(), error);
  if (!state) {
    // Prefixes the path so the message says which file failed.
    error = path + ": " + error;
  }
  return state;
}

}  // namespace korvex
