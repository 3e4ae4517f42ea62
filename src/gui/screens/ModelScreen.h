// The model screen of a processor family, laid out from the family's ScreenLayout: response
// graph, channel strips, lamps, routing diagram, the link button, the dialog buttons and, on the
// 4x8 screen, the link-group and input-mode choosers, the progress bar and the configuration menu
// (that screen also shows the 2x4 and 2x6 configurations of its family).
//
// A thin view: Refresh() draws everything from a ScreenState; clicks leave as intent signals.
// Intents that nobody handles yet are shown disabled with a tooltip. The named screens
// (CVQ2_4View, CVQ2_6View, CVQ3_6View, CVQ4_8View) are configurations of this class.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <vector>

#include "screens/ScreenLayout.h"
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

class ModelScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1021;
  static constexpr int kHeight = 644;
  static constexpr QColor kBackground{212, 223, 243};

  // The controls of one channel strip; those the family does not have are null.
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

  explicit ModelScreen(const ScreenLayout& layout, QWidget* parent = nullptr);
  ~ModelScreen() override;

  [[nodiscard]] const ScreenLayout& Layout() const { return layout_; }
  [[nodiscard]] ScreenModel Model() const { return layout_.model; }

  void Refresh(const ScreenState& state);
  [[nodiscard]] const ScreenState& State() const { return state_; }

  // Whether the owner handles an intent; unhandled ones are disabled with a tooltip.
  void SetAvailable(ScreenIntent intent, bool available);
  [[nodiscard]] bool Available(ScreenIntent intent) const;

  [[nodiscard]] CFStatic* Graph() const { return graph_; }
  [[nodiscard]] int InputStripCount() const { return static_cast<int>(inputs_.size()); }
  [[nodiscard]] int OutputStripCount() const { return static_cast<int>(outputs_.size()); }
  [[nodiscard]] const Strip& InputStrip(int i) const { return inputs_.at(static_cast<size_t>(i)); }
  [[nodiscard]] const Strip& OutputStrip(int i) const {
    return outputs_.at(static_cast<size_t>(i));
  }
  [[nodiscard]] COutSelLine* Routing() const { return routing_; }
  [[nodiscard]] XPStyleButton* ConnectionButton() const { return connection_; }
  // Null on the screens without them.
  [[nodiscard]] GradientProgressCtrl* ProgressBar() const { return progress_; }
  [[nodiscard]] QComboBox* ModeChooserAB() const { return modeAB_; }
  [[nodiscard]] QComboBox* ModeChooserCD() const { return modeCD_; }
  [[nodiscard]] QLabel* ModeLabelCD() const { return modeLabelCD_; }
  [[nodiscard]] SxGroupBox* LinkBox() const { return linkBox_; }
  [[nodiscard]] QMenu* DeviceMenu() const { return deviceMenu_; }
  [[nodiscard]] XPStyleButton* DialogButton(ScreenIntent intent) const;

  static constexpr const char* kNotAvailable = "Not available yet";

 signals:
  void connectionRequested();
  void channelSelectRequested(korvex::Side side, int channel);
  void muteRequested(korvex::Side side, int channel);
  void polarityRequested(korvex::Side side, int channel);
  // `editor` is one of the *Editor intents.
  void editorRequested(korvex::Side side, int channel, korvex::ScreenIntent editor);
  // `dialog` is DataView, Program, ChSetup, Copy, System, SignalGen, Password, AllProgram,
  // Device or Linkage.
  void dialogRequested(korvex::ScreenIntent dialog);
  void configurationRequested(int code);
  // pair 0: inputs A and B, pair 1: inputs C and D; mode 0 analog, 1 digital.
  void inputModeRequested(int pair, int mode);
  void linkGroupRequested(korvex::Side side, int channel, int group);

 private:
  void BuildTop();
  void BuildDialogButtons();
  void BuildConfigurationMenu();
  void BuildInputStrip(int i);
  void BuildOutputStrip(int o);
  void BuildBottom();
  void BuildLinkChooser(Strip& strip, Side side, int channel, int column);
  void PlaceRoutingAnchors();
  XPStyleButton* MakeButton(const QString& text, const QRect& geometry, ScreenIntent intent);
  XPStyleButton* MakeChannelButton(const QString& text, const QRect& geometry, ScreenIntent intent,
                                   Side side, int channel);
  void Bind(QWidget* widget, ScreenIntent intent);

  void ApplyLayout(int code);
  void ApplyChannel(Strip& strip, const ChannelState& channel);
  void ApplyLink(const ScreenState& state);
  void FillLinkChoices(Side side, int count);
  void Stabilize();

  const ScreenLayout& layout_;
  ScreenState state_;
  int shownConfiguration_ = 0;
  std::array<bool, kScreenIntentCount> available_{};
  std::vector<std::pair<QWidget*, ScreenIntent>> bound_;
  std::vector<QWidget*> toneLocked_;  // input buttons disabled while the generator plays

  CFStatic* graph_ = nullptr;
  std::vector<Strip> inputs_;
  std::vector<Strip> outputs_;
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
