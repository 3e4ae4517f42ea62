/*
 * Applies crossover edits to an output's high-pass or low-pass filter, and can repeat each edit on
 * the chains that LinkedChains returns for that output. FilterOf picks the filter. ApplyEverywhere
 * runs one setter lambda on the target chain first and then, when asked, on the linked chains.
 * Each Apply function compares against the target's current value before spreading a change, and
 * only the frequency edit checks the order of the two filters.
 */
#include "filters/CrossoverEdits.h"

#include "filters/EQ.h"
#include "filters/FilterLinks.h"
#include "model/Audio_Data.h"

namespace korvex {

namespace {

CFilter& FilterOf(CEQ& chain, Crossover which) {
  return which == Crossover::kHighPass ? chain.GetHighPass() : chain.GetLowPass();
}

template <typename Apply>
void ApplyEverywhere(const CrossoverTarget& target, Crossover which, Apply apply) {
  // The target output's filter is set every time; the linked chains are set only when copyToLinked
  // is true.
  apply(FilterOf(target.data.GetOutput(target.output).GetEQ(), which));
  if (target.copyToLinked) {
    for (CEQ* chain : LinkedChains(target.data, false, target.output)) {
      apply(FilterOf(*chain, which));
    }
  }
}

}  // namespace

int CrossoverElement(Crossover which) {
  // The two crossover filters take the last two element slots of the chain, high-pass first, so
  // kOutputCount 8 gives 6 and 7.
  return which == Crossover::kHighPass ? CEQ::kOutputCount - 2 : CEQ::kOutputCount - 1;
}

bool ApplyCrossoverFrequency(const CrossoverTarget& target, Crossover which, int hz) {
  CEQ& chain = target.data.GetOutput(target.output).GetEQ();
  // Equal frequencies pass: with the low-pass at 1000 Hz, a high-pass of 1000 is accepted and 1001
  // is refused. The check uses only the target's own pair, not the pairs of the linked outputs.
  const bool refused = which == Crossover::kHighPass ? hz > chain.GetLowPass().GetFrequency()
                                                     : hz < chain.GetHighPass().GetFrequency();
  if (refused) {
    return false;
  }
  // When the value is unchanged the function returns true without writing, so the linked outputs
  // are not re-synced in that case.
  if (hz != FilterOf(chain, which).GetFrequency()) {
    ApplyEverywhere(target, which, [hz](CFilter& f) { f.SetFrequency(hz); });
  }
  return true;
}

bool ApplyCrossoverSlope(const CrossoverTarget& target, Crossover which, int slope) {
  if (FilterOf(target.data.GetOutput(target.output).GetEQ(), which).GetSlope() == slope) {
    return false;
  }
  ApplyEverywhere(target, which, [slope](CFilter& f) { f.SetSlope(slope); });
  return true;
}

bool ApplyCrossoverCharacteristic(const CrossoverTarget& target, Crossover which,
                                  int characteristic) {
  if (FilterOf(target.data.GetOutput(target.output).GetEQ(), which).GetCharacteristic() ==
      characteristic) {
    return false;
  }
  ApplyEverywhere(target, which,
                  [characteristic](CFilter& f) { f.SetCharacteristic(characteristic); });
  return true;
}

void CopyCrossoverFrequencyToLinked(CAudio_Data& data, int output, Crossover which) {
  // Reads the frequency back from the target's filter, so call this after the drag has already
  // stored it there.
  const int hz = FilterOf(data.GetOutput(output).GetEQ(), which).GetFrequency();
  for (CEQ* chain : LinkedChains(data, false, output)) {
    FilterOf(*chain, which).SetFrequency(hz);
  }
}

}  // namespace korvex
