// The model screen of the 4-input/8-output family (also showing its 2x4 and 2x6
// configurations): response graph, channel strips, lamps, routing diagram, link-group and
// input-mode choosers, the link button, the progress bar and the dialog buttons.
//
// A thin view: Refresh() draws everything from a ScreenState; clicks leave as intent signals.
// Intents that nobody handles yet are shown disabled with a tooltip.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <vector>

#include "screens/ScreenState.h"

class QComboBox;
class QLabel;
class QMenu;

namespace korvex {

class CFStatic;
class COutSelLine;
class GradientProgressCtrl;
class SLamp;
class SxGroupBox;
class XPStyleButton;

class CVQ4_8View : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1021;
  static constexpr int kHeight = 644;
  static constexpr QColor kBackground{212, 223, 243};

  // The controls of one channel strip.
  struct Strip {
    QLabel* label = nullptr;
    SLamp* lamp = nullptr;
    XPStyleButton* name = nullptr;
    XPStyleButton* mute = nullptr;
    XPStyleButton* polarity = nullptr;
    XPStyleButton* select = nullptr;
    std::map<ScreenIntent, XPStyleButton*> editors;
    QLabel* linkLabel = nullptr;
    QComboBox* linkChooser = nullptr;
    [[nodiscard]] std::vector<QWidget*> Widgets() const;
  };

  explicit CVQ4_8View(QWidget* parent = nullptr);
  ~CVQ4_8View() override;

  void Refresh(const ScreenState& state);
  [[nodiscard]] const ScreenState& State() const { return state_; }

  // Whether the owner handles an intent; unhandled ones are disabled with a tooltip.
  void SetAvailable(ScreenIntent intent, bool available);
  [[nodiscard]] bool Available(ScreenIntent intent) const;

  [[nodiscard]] CFStatic* Graph() const { return graph_; }
  [[nodiscard]] const Strip& InputStrip(int i) const { return inputs_.at(static_cast<size_t>(i)); }
  [[nodiscard]] const Strip& OutputStrip(int i) const {
    return outputs_.at(static_cast<size_t>(i));
  }
  [[nodiscard]] COutSelLine* Routing() const { return routing_; }
  [[nodiscard]] XPStyleButton* ConnectionButton() const { return connection_; }
  [[nodiscard]] GradientProgressCtrl* ProgressBar() const { return progress_; }
  [[nodiscard]] QComboBox* ModeChooserAB() const { return modeAB_; }
  [[nodiscard]] QComboBox* ModeChooserCD() const { return modeCD_; }
  [[nodiscard]] QLabel* ModeLabelCD() const { return modeLabelCD_; }
  [[nodiscard]] SxGroupBox* LinkBox() const { return linkBox_; }
  [[nodiscard]] XPStyleButton* DialogButton(ScreenIntent intent) const;
  [[nodiscard]] QMenu* DeviceMenu() const { return deviceMenu_; }

  static constexpr const char* kNotAvailable = "Not available yet";

 signals:
  void connectionRequested();
  void channelSelectRequested(korvex::Side side, int channel);
  void muteRequested(korvex::Side side, int channel);
  void polarityRequested(korvex::Side side, int channel);
  // `editor` is one of the *Editor intents.
  void editorRequested(korvex::Side side, int channel, korvex::ScreenIntent editor);
  // `dialog` is DataView, Program, ChSetup, Copy, System, SignalGen, Password or AllProgram.
  void dialogRequested(korvex::ScreenIntent dialog);
  void configurationRequested(int code);
  // pair 0: inputs A and B, pair 1: inputs C and D; mode 0 analog, 1 digital.
  void inputModeRequested(int pair, int mode);
  void linkGroupRequested(korvex::Side side, int channel, int group);

 private:
  void BuildTop();
  void BuildInputStrip(int i);
  void BuildOutputStrip(int i);
  void BuildBottom();
  void BuildLinkChooser(Strip& strip, Side side, int channel, int column);
  void PlaceRoutingAnchors();
  XPStyleButton* MakeButton(const QString& text, const QRect& geometry, ScreenIntent intent);
  XPStyleButton* MakeChannelButton(const QString& text, const QRect& geometry, ScreenIntent intent,
                                   Side side, int channel);
  void Bind(QWidget* widget, ScreenIntent intent);

  void ApplyLayout(int code);
  void ApplyChannel(Strip& strip, const ChannelState& channel);
  void FillLinkChoices(Side side, int count);
  void Stabilize();
  [[nodiscard]] static int Inputs(int code);
  [[nodiscard]] static int Outputs(int code);

  ScreenState state_;
  int shownConfiguration_ = 0;
  std::array<bool, kScreenIntentCount> available_{};
  std::vector<std::pair<QWidget*, ScreenIntent>> bound_;
  std::vector<QWidget*> toneLocked_;  // input buttons disabled while the generator plays

  CFStatic* graph_ = nullptr;
  std::array<Strip, ScreenState::kInputs> inputs_;
  std::array<Strip, ScreenState::kOutputs> outputs_;
  COutSelLine* routing_ = nullptr;
  XPStyleButton* connection_ = nullptr;
  GradientProgressCtrl* progress_ = nullptr;
  std::map<ScreenIntent, XPStyleButton*> dialogButtons_;
  QMenu* deviceMenu_ = nullptr;
  SxGroupBox* linkBox_ = nullptr;
  QComboBox* modeAB_ = nullptr;
  QComboBox* modeCD_ = nullptr;
  QLabel* modeLabelCD_ = nullptr;
};

}  // namespace korvex
