// Turns the processor's whole-channel replies into values: live replies go through the setters
// of the read-back data set's channel records, stored-program replies into the fields of the
// program image. Every wire value is converted to its code and limited to the code's range
// before it is stored. Device-wide settings from system replies go to the read-back data set.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "link/ReplySink.h"
#include "model/ProgramImage.h"

namespace korvex {

class CAudio_Data;
class CAudio_InData;
class CAudio_OutData;

class ReadBackDecoder : public ReplySink {
 public:
  // Both targets must outlive the decoder; the engine owns all three.
  ReadBackDecoder(CAudio_Data& readBack, ProgramImage& image);

  void OnInputChannel(bool toImage, int index, std::span<const std::uint8_t> payload) override;
  void OnOutputChannel(bool toImage, int index, std::span<const std::uint8_t> payload) override;
  void OnLiveProgramName(const std::string& name) override;
  void OnSystemByte(int item, std::uint8_t value) override;
  void OnSystemTexts(int item, const std::array<std::string, 4>& texts) override;
  void OnShortText(const std::string& text) override;

  // The same decoding, reporting whether anything was stored.
  bool DecodeInputChannel(bool toImage, int index, std::span<const std::uint8_t> payload);
  bool DecodeOutputChannel(bool toImage, int index, std::span<const std::uint8_t> payload);

  // A payload converted to limited codes; nothing when its length is wrong. `modelType` picks
  // the coarse (0, 2) or fine (3) scales.
  [[nodiscard]] static std::optional<InputBlock> DecodeInput(std::span<const std::uint8_t> payload,
                                                             int modelType);
  [[nodiscard]] static std::optional<OutputBlock> DecodeOutput(
      std::span<const std::uint8_t> payload, int modelType);

 private:
  static void ApplyInput(CAudio_InData& in, const InputBlock& block);
  static void ApplyOutput(CAudio_OutData& out, const OutputBlock& block);

  CAudio_Data& readBack_;
  ProgramImage& image_;
};

}  // namespace korvex
