// The fuzz input is the content of a program file. A program that cannot be read must leave the
// data set exactly as it was; one that can be read must store back to bytes that read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "model/Audio_Data.h"

namespace {

std::vector<std::uint8_t> Store(const korvex::CAudio_Data& data) {
  korvex::ArchiveWriter writer;
  data.Serialize(writer);
  return writer.TakeBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once: a data set is costly to construct, and a refused load leaves it untouched.
  static korvex::CAudio_Data target;
  static korvex::CAudio_Data again;
  static const auto pristine = Store(target);
  korvex::ArchiveReader reader(std::span<const std::uint8_t>(data, size));
  if (!target.Load(reader)) {
    if (Store(target) != pristine) {
      std::abort();
    }
    return 0;
  }
  const auto stored = Store(target);
  korvex::ArchiveReader rereader(stored);
  if (!again.Load(rereader) || !rereader.AtEnd() || Store(again) != stored) {
    std::abort();
  }
  korvex::ArchiveReader reset(pristine);
  if (!target.Load(reset)) {
    std::abort();
  }
  return 0;
}
