// Where the engine puts what a data reply carries besides levels and program names: the
// read-back data set and the program image of stored-program reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace korvex {

class ReplySink {
 public:
  virtual ~ReplySink() = default;
  // Whole input channel (block 1). `toImage` selects the program image (stored-program reply)
  // over the read-back data set. The payload is unchecked: the sink refuses what does not fit.
  virtual void OnInputChannel(bool toImage, int index, std::span<const std::uint8_t> payload) = 0;
  // Whole output channel (block 2); the engine only calls it with an 80-byte payload.
  virtual void OnOutputChannel(bool toImage, int index, std::span<const std::uint8_t> payload) = 0;
  // The live program's name (program-name reply for slot 0).
  virtual void OnLiveProgramName(const std::string& name) = 0;
  // One-byte device settings: items 4, 20 and 22.
  virtual void OnSystemByte(int item, std::uint8_t value) = 0;
  // The four texts of item 16 or 17.
  virtual void OnSystemTexts(int item, const std::array<std::string, 4>& texts) = 0;
  // The 7-character text of item 18.
  virtual void OnShortText(const std::string& text) = 0;
};

}  // namespace korvex
