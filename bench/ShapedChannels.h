// A data set whose twelve channels are all shown and shaped (a few boosted and cut bands and
// crossovers), so each curve has a course of its own; shared by the screen benchmarks.
#pragma once

#include "model/Audio_Data.h"

namespace korvex::bench {

inline void ShapeChannels(CAudio_Data& data) {
  for (int i = 0; i < CAudio_Data::kInputs; ++i) {
    CAudio_InData& in = data.GetInput(i);
    in.SetPresent(1);
    in.GetFilter(0).SetGainIndex(300 + 40 * (i + 1));
    in.GetFilter(3).SetGainIndex(300 - 25 * (i + 1));
  }
  for (int o = 0; o < CAudio_Data::kOutputs; ++o) {
    CAudio_OutData& out = data.GetOutput(o);
    out.SetPresent(1);
    out.GetFilter(1).SetGainIndex(300 + 15 * (o + 1));
    out.GetHighPass().SetFrequency(40 + 20 * o);
    out.GetLowPass().SetFrequency(16000 - 1000 * o);
  }
}

}  // namespace korvex::bench
