/*
 * Creates the EQ and crossover popups lazily, on the first request, and routes each editor request
 * of the screen to one of them. Open hides every popup before showing the requested one, so at
 * most one is visible, and the destructor hides them too. Edits made in a popup come back out as
 * channelEdited.
 */
#include "screens/EditorPopups.h"

#include "filters/CFStatic.h"
#include "filters/EQDlg.h"
#include "filters/EqPopup.h"
#include "filters/XOverPopup.h"
#include "screens/ModelScreen.h"
#include "session/DeviceSession.h"

namespace korvex {

EditorPopups::EditorPopups(ModelScreen& view, DeviceSession& session)
    : view_(view), session_(session) {
  view_.SetAvailable(ScreenIntent::EqEditor, true);
  view_.SetAvailable(ScreenIntent::XoverEditor, true);
  connect(&view_, &ModelScreen::editorRequested, this,
          [this](Side side, int channel, ScreenIntent editor) { Open(side, channel, editor); });
}

EditorPopups::~EditorPopups() {
  HideAll();
}

EqPopup& EditorPopups::Eq(bool inputs) {
  std::unique_ptr<EqPopup>& popup = inputs ? inputEq_ : outputEq_;
  if (!popup) {
    // The popup kind is looked up by the module name that the model's family gives for input or
    // output EQ, and the popup is built on the screen's graph.
    const FamilyEditors& family = EditorsOf(view_.Model());
    const char* module = inputs ? family.inputEq : family.outputEq;
    popup = std::make_unique<EqPopup>(EqPopupKindNamed(module), session_.Data(), *view_.Graph(),
                                      &view_);
    connect(popup->Panel(), &EQDlg::edited, this,
            [this, inputs](bool, int channel) { emit channelEdited(!inputs, channel); });
  }
  return *popup;
}

XOverPopup& EditorPopups::Xover() {
  if (!outputXover_) {
    outputXover_ =
        std::make_unique<XOverPopup>(XOverPopupKindNamed(EditorsOf(view_.Model()).outputCrossover),
                                     session_.Data(), *view_.Graph(), &view_);
    connect(outputXover_.get(), &XOverPopup::outputEdited, this,
            [this](int output) { emit channelEdited(true, output); });
  }
  return *outputXover_;
}

void EditorPopups::Open(Side side, int channel, ScreenIntent editor) {
  const int configuration = session_.ConfigurationCode();
  // Any other intent, and a crossover request for an input, does nothing.
  if (editor == ScreenIntent::EqEditor) {
    EqPopup& popup = Eq(side == Side::Input);
    // HideAll runs after the popup is fetched or created and before it is shown, so the requested
    // popup ends up the only visible one.
    HideAll();
    popup.ShowFor(channel, configuration);
  } else if (editor == ScreenIntent::XoverEditor && side == Side::Output) {
    XOverPopup& popup = Xover();
    HideAll();
    popup.ShowFor(channel, configuration);
  }
}

void EditorPopups::HideAll() {
  HideInputEq();
  if (outputEq_ && outputEq_->isVisible()) {
    outputEq_->HideEditor();
  }
  if (outputXover_ && outputXover_->isVisible()) {
    outputXover_->HideEditor();
  }
}

void EditorPopups::HideInputEq() {
  if (inputEq_ && inputEq_->isVisible()) {
    inputEq_->HideEditor();
  }
}

bool EditorPopups::EqEdits(Side side, int channel) const {
  const EqPopup* popup = side == Side::Input ? inputEq_.get() : outputEq_.get();
  return popup != nullptr && popup->isVisible() && popup->Channel() == channel;
}

void EditorPopups::Reload() {
  // Every popup created so far is reloaded, whether shown or not.
  for (EqPopup* popup : {inputEq_.get(), outputEq_.get()}) {
    if (popup != nullptr) {
      popup->Reload();
    }
  }
  if (outputXover_) {
    outputXover_->Reload();
  }
}

}  // namespace korvex
