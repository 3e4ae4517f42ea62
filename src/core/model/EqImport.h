// EQ from a measurement program: a filter text (Room EQ Wizard or Equalizer APO) planned onto
// the EQ bands of one channel, checked before anything changes, then applied as one operation
// through the filters' setters and the channel's level setter, so that the change marks send
// every band to the processor and linked channels follow as for any edit. Also the export of a
// channel's bands in the same texts.
//
//   EqImportPlan plan = EqImport::Plan(data, {true, 0}, text);   // input A
//   if (plan.Accepted()) { show plan.fitDb and plan.notes; EqImport::Apply(data, plan); }
//   else { show plan.refusals; nothing was changed }
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/EqBandMapper.h"
#include "filters/EqTextReader.h"
#include "filters/EqTextWriter.h"

namespace korvex {

class CAudio_Data;
struct ProgramImage;

struct EqChannel {
  bool isInput = true;
  int index = 0;  // 0..3 for inputs A..D, 0..7 for outputs 1..8
  bool operator==(const EqChannel&) const = default;
};

// "CHA" .. "CHD", "CH1" .. "CH8" (letters in any case); nothing for other names.
[[nodiscard]] std::optional<EqChannel> EqChannelNamed(std::string_view name);
[[nodiscard]] std::string EqChannelName(EqChannel channel);

struct EqImportPlan {
  EqChannel channel;
  int filterCount = 0;  // filters that are on, each taking one band in order
  // One entry per EQ band of the channel; the bands after the imported filters are bypassed
  // (nothing: they keep their settings with "Bypass" set).
  std::vector<std::optional<EqBandSetting>> bands;
  std::optional<int> levelCode;  // from the Preamp line
  std::vector<EqTextNote> notes;
  std::vector<EqTextNote> refusals;
  // Largest difference in dB between the curve of the planned bands and the curve of the
  // filters of the text, over 20 Hz .. 20 kHz on the response grid.
  double fitDb = 0.0;

  [[nodiscard]] bool Accepted() const { return refusals.empty(); }
};

class EqImport {
 public:
  // Reads `text` and plans it onto the channel's bands with the data set's bandwidth scale and
  // level range. Changes nothing.
  [[nodiscard]] static EqImportPlan Plan(const CAudio_Data& data, EqChannel channel,
                                         std::string_view text);
  // Applies an accepted plan; false (and nothing changed) for a refused one.
  static bool Apply(CAudio_Data& data, const EqImportPlan& plan);
  // Stores the channel's EQ bands and level into its block of a stored-program image.
  static void StoreInImage(const CAudio_Data& data, EqChannel channel, ProgramImage& image);

  // The channel's bands and level (as the Preamp line) as a filter text.
  [[nodiscard]] static std::string Export(const CAudio_Data& data, EqChannel channel,
                                          EqTextFormat format);

  // Level codes the channel's level editor offers on the data set's family: the 4x8 family's
  // inputs -40 .. +6 dB and outputs -40 .. +15 dB, the other families -36 .. +20 dB.
  [[nodiscard]] static int LevelCodeMax(int modelType, bool isInput);
};

}  // namespace korvex
