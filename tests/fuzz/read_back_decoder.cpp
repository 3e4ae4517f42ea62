// The fuzz input is a whole-channel reply: byte 0 picks input or output, the model family and
// the channel index, the rest is the payload. The model type changes only the scales, never the
// records. Whatever is decoded must lie inside the codes' ranges, so writing the channel back and
// decoding that again must give the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "link/ReadBackDecoder.h"
#include "model/Audio_Data.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

void CheckStable(korvex::CAudio_Data& data, korvex::ReadBackDecoder& decoder, bool input,
                 int index) {
  const auto first = input ? data.BuildInputChannel(0, index) : data.BuildOutputChannel(0, index);
  const Bytes payload = first->Data().subspan(9, first->Data().size() - 11);
  const bool decoded = input ? decoder.DecodeInputChannel(false, index, payload)
                             : decoder.DecodeOutputChannel(false, index, payload);
  const auto second = input ? data.BuildInputChannel(0, index) : data.BuildOutputChannel(0, index);
  if (!decoded || !std::ranges::equal(first->Data(), second->Data())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const bool input = (data[0] & 0x80) != 0;
  const int modelType = (data[0] & 0x40) != 0 ? 0 : 3;
  const int index = data[0] & 0x0F;
  // Built once: a data set is costly to construct; every check below holds whatever earlier
  // inputs left in it.
  static korvex::CAudio_Data readBack;
  static korvex::ProgramImage image;
  static korvex::ReadBackDecoder decoder(readBack, image);
  (void)readBack.SetModelType(modelType);
  const Bytes payload(data + 1, size - 1);
  const bool decoded = input ? decoder.DecodeInputChannel((data[0] & 0x20) != 0, index, payload)
                             : decoder.DecodeOutputChannel((data[0] & 0x20) != 0, index, payload);
  const bool fits = payload.size() == (input ? 96u : 80u) && index < (input ? 4 : 8);
  if (decoded != fits) {
    std::abort();
  }
  if (decoded && (data[0] & 0x20) == 0) {
    CheckStable(readBack, decoder, input, index);
  }
  return 0;
}
