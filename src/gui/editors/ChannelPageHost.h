// What the pages of a channel window work on: the screen's data set and selection, and the few
// things of the model screen a page may ask for. The owner of a screen's channel windows
// implements it (ChannelWindows); pages keep a reference and own nothing of it.
#pragma once

#include "model/Audio_Data.h"
#include "model/LinkLists.h"
#include "programs/FileProfile.h"
#include "screens/ScreenState.h"

namespace korvex {

class CFStatic;

// What a channel window shows: the page and channel chosen last, shared by the window and its
// pages. The input window and the output window have one each.
struct Selection {
  Side side = Side::Input;
  int channel = 0;  // 0 = first
  int page = 0;     // the tab shown
  ScreenModel modelKind = ScreenModel::k4x8;
};

class ChannelPageHost {
 public:
  virtual ~ChannelPageHost() = default;

  [[nodiscard]] virtual CAudio_Data& Data() = 0;
  // The selection of the window of `side`.
  [[nodiscard]] virtual Selection& CurrentSelection(Side side) = 0;
  // The channels of a side the processor's configuration has.
  [[nodiscard]] virtual int ShownChannels(Side side) const = 0;
  // The link lists of the small screens (always empty lists on the 4x8 screen).
  [[nodiscard]] virtual const LinkLists& Links() const = 0;
  // Queues a system item write (the temperature, item 22) when linked.
  virtual void SendSystemItem(int item) = 0;
  // A level or another curve-changing value was edited: the response graph redraws.
  virtual void CurvesChanged() = 0;
  // An output's source mask was edited: the routing diagram shows it.
  virtual void SourcesChanged(int output, unsigned mask) = 0;
  // The output window's "Gain" tab was chosen with `output` selected.
  virtual void ShowOutputCurve(int output) = 0;
  // The screen's response graph, for the pages that edit through it; null when it has none.
  [[nodiscard]] virtual CFStatic* Graph() { return nullptr; }
};

}  // namespace korvex
