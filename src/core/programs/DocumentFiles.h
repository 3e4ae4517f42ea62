// Program and bank files of a document: whole-file reads parsed into fresh objects and adopted
// only when the entire file is valid, and atomic saves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "model/KorvexLinkDoc.h"
#include "base/LayoutWalker.h"

namespace korvex {

class DocumentFiles {
 public:
  // The shape of a program file - its strings and fixed-size records - checked without building
  // a data set, so that a file of the wrong size is refused cheaply.
  [[nodiscard]] static LayoutCheck CheckProgramLayout(std::span<const std::uint8_t> bytes);

  // Program files: the document's data set.
  static std::vector<std::uint8_t> EncodeProgram(const CKorvexLinkDoc& document);
  // Adopts the program only when the bytes are exactly one program whose channel records sit
  // at their own positions; otherwise the document is unchanged.
  [[nodiscard]] static bool DecodeProgram(CKorvexLinkDoc& document,
                                          std::span<const std::uint8_t> bytes);
  [[nodiscard]] static bool SaveProgram(const CKorvexLinkDoc& document,
                                        const std::filesystem::path& path);
  [[nodiscard]] static bool LoadProgram(CKorvexLinkDoc& document,
                                        const std::filesystem::path& path);

  // Bank files: the document's thirty program slots.
  static std::vector<std::uint8_t> EncodeBank(CKorvexLinkDoc& document);
  // Adopts the bank only when the bytes are exactly thirty images; otherwise nothing changes.
  [[nodiscard]] static bool DecodeBank(CKorvexLinkDoc& document,
                                       std::span<const std::uint8_t> bytes);
  [[nodiscard]] static bool SaveBank(CKorvexLinkDoc& document, const std::filesystem::path& path);
  [[nodiscard]] static bool LoadBank(CKorvexLinkDoc& document, const std::filesystem::path& path);
};

}  // namespace korvex
