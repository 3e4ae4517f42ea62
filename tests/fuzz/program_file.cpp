// The fuzz input is the content of a program file. Whole programs need about 4 KB, so the same
// bytes are also read as a single input record and a single output record. A program that is
// taken must write back to bytes that load into the same program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/ArchiveReader.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static korvex::CKorvexLinkDoc document;
  static korvex::CKorvexLinkDoc again;
  const std::span<const std::uint8_t> bytes(data, size);
  if (korvex::DocumentFiles::DecodeProgram(document, bytes)) {
    const auto written = korvex::DocumentFiles::EncodeProgram(document);
    if (!korvex::DocumentFiles::DecodeProgram(again, written) ||
        korvex::DocumentFiles::EncodeProgram(again) != written) {
      std::abort();
    }
  }
  korvex::ArchiveReader inputReader(bytes);
  (void)document.Data().GetInput(0).Load(inputReader);
  korvex::ArchiveReader outputReader(bytes);
  (void)document.Data().GetOutput(0).Load(outputReader);
  return 0;
}
