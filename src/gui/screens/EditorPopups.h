// The EQ and crossover popups of a model screen (the family's rows of EditorKinds): opened by the
// screen's "EQ" and "Xover" buttons, created on first use, one shown at a time (opening one hides
// the others), reloaded when the document changes. Owned by the screen's controller; the popups go
// with it.
#pragma once

#include <QObject>
#include <memory>

#include "screens/ScreenState.h"

namespace korvex {

class ModelScreen;
class DeviceSession;
class EqPopup;
class XOverPopup;

class EditorPopups : public QObject {
  Q_OBJECT

 public:
  // Takes the screen's "EQ" and "Xover" buttons (and enables them).
  EditorPopups(ModelScreen& view, DeviceSession& session);
  ~EditorPopups() override;

  // Opens the EQ editor (inputs or outputs) or the crossover editor (outputs) on `channel`.
  void Open(Side side, int channel, ScreenIntent editor);
  // Gives the graph back and hides every popup.
  void HideAll();
  // The same for the inputs' EQ popup only.
  void HideInputEq();
  // Re-reads the channels of the shown popup.
  void Reload();
  // Whether the shown EQ popup of `side` edits `channel`.
  [[nodiscard]] bool EqEdits(Side side, int channel) const;

  // Null until first opened.
  [[nodiscard]] EqPopup* InputEq() const { return inputEq_.get(); }
  [[nodiscard]] EqPopup* OutputEq() const { return outputEq_.get(); }
  [[nodiscard]] XOverPopup* OutputXover() const { return outputXover_.get(); }

 signals:
  // A popup changed the filters of a channel.
  void channelEdited(bool isOutput, int channel);

 private:
  EqPopup& Eq(bool inputs);
  XOverPopup& Xover();

  ModelScreen& view_;
  DeviceSession& session_;
  std::unique_ptr<EqPopup> inputEq_;
  std::unique_ptr<EqPopup> outputEq_;
  std::unique_ptr<XOverPopup> outputXover_;
};

}  // namespace korvex
