// The fuzz input is the content of a bank file. Whole banks need more than the short runs'
// input size, so the same bytes are also read as a single program image (the unit a bank
// repeats thirty times). Whatever parses must write back to content that parses the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/BankFile.h"

namespace {

void CheckSingleImage(std::span<const std::uint8_t> bytes) {
  korvex::ArchiveReader reader(bytes);
  korvex::ProgramImage image;
  if (!korvex::BankFile::ReadImage(reader, image)) {
    return;
  }
  korvex::ArchiveWriter writer;
  korvex::BankFile::WriteImage(writer, image);
  korvex::ArchiveReader again(writer.Bytes());
  korvex::ProgramImage reread;
  if (!korvex::BankFile::ReadImage(again, reread) || !again.AtEnd() || !(reread == image)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto bank = korvex::BankFile::Decode(bytes);
  if (bank && korvex::BankFile::Decode(korvex::BankFile::Encode(*bank)) != bank) {
    std::abort();
  }
  CheckSingleImage(bytes);
  return 0;
}
