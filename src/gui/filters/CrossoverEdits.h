// The edits the crossover editors make on an output's high-pass and low-pass filters, shared by
// the crossover panel and the crossover popups. The high-pass may not rise above the low-pass of
// the same channel (equal is allowed); a refused frequency changes nothing.
#pragma once

namespace korvex {

class CAudio_Data;

// Which of the output chain's two crossover filters.
enum class Crossover { kHighPass, kLowPass };

// Element index of the filter in an output chain (6 high-pass, 7 low-pass).
[[nodiscard]] int CrossoverElement(Crossover which);

struct CrossoverTarget {
  CAudio_Data& data;
  int output = 0;
  bool copyToLinked = false;  // also apply to the outputs of the same link group
};

// Sets the frequency unless it would put the high-pass above the low-pass. Returns false when
// refused; true when applied or already equal.
bool ApplyCrossoverFrequency(const CrossoverTarget& target, Crossover which, int hz);
// Return whether the value changed (false: it was already set).
bool ApplyCrossoverSlope(const CrossoverTarget& target, Crossover which, int slope);
bool ApplyCrossoverCharacteristic(const CrossoverTarget& target, Crossover which,
                                  int characteristic);
// Copies the filter's current frequency to the linked outputs (after a graph drag).
void CopyCrossoverFrequencyToLinked(CAudio_Data& data, int output, Crossover which);

}  // namespace korvex
