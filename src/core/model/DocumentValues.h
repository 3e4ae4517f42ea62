// What the user edits in a screen's document, captured by value: the program name, every
// parameter of every channel that an editor changes, the link groups and the link lists. Two
// captures, before and after an edit, are what undo and redo go back and forth between.
//
// Restoring a capture goes through the records' own setters, parameter by parameter and only
// where the document differs, so the change marks follow as for the edit itself: the change
// scan sends one write per changed parameter, and linked records are copied as the setters do.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "filters/FilterResponse.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChannelName.h"
#include "model/LinkGroups.h"
#include "model/LinkLists.h"

namespace korvex {

class CKorvexLinkDoc;

struct FilterValues {
  FilterParams params;
  int savedFrequency = 0;
  bool operator==(const FilterValues&) const = default;
};

// What inputs and outputs share.
template <std::size_t FilterCount>
struct ChannelValues {
  ChannelNameBytes name{};
  std::uint8_t on = 0;
  std::uint8_t polarity = 0;
  int delay = 0;
  int gain = 0;
  std::array<FilterValues, FilterCount> filters{};
  bool operator==(const ChannelValues&) const = default;
};

struct InputValues : ChannelValues<CAudio_InData::kFilterCount> {
  std::uint8_t gateThreshold = 0;
  std::uint8_t gateDisable = 0;
  bool operator==(const InputValues&) const = default;
};

struct OutputValues : ChannelValues<CAudio_OutData::kFilterCount> {
  std::uint8_t source = 0;
  int threshold = 0;
  std::uint8_t attack = 0;
  std::uint8_t release = 0;
  int clipLimit = 0;
  int ratio = 0;
  int compressor = 0;
  int autoTime = 0;
  bool operator==(const OutputValues&) const = default;
};

struct DocumentValues {
  std::string programName;
  std::array<InputValues, kInputChannels> inputs{};
  std::array<OutputValues, kOutputChannels> outputs{};
  LinkGroups groups;
  LinkLists lists;
  bool operator==(const DocumentValues&) const = default;

  [[nodiscard]] static DocumentValues Capture(const CKorvexLinkDoc& document);
  // Brings `document` to these values. The link groups and lists come first, so that the
  // setters copy to the channels linked as the restored groups say; then every differing
  // parameter is set through its record's setter. Curves are recomputed where they changed. A
  // linked record that a setter copied to without changing it keeps no mark (it is not sent
  // again); marks pending before the restore stay.
  void RestoreInto(CKorvexLinkDoc& document) const;
};

// A short name of what changed between two captures, for the undo history and the Edit menu:
// "CHA level", "CH2, CH3 EQ band 4", "CHA EQ bands", "CHB link group", "CH1 settings",
// "settings of 5 channels". Empty when nothing differs.
[[nodiscard]] std::string DescribeChange(const DocumentValues& before, const DocumentValues& after);

}  // namespace korvex
