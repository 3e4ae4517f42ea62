/*
 * Builds a fixed-size 4-input/8-output screen from absolute geometry. The graph and dialog-button
 * column sit at the top, then a channel-select row, then input and output strips on either side of
 * a routing diagram, then the link and input-mode choosers at the bottom. Each control tied to an
 * intent is recorded through Bind, and Stabilize enables it from available_ and the generator-tone
 * lock. Refresh stores a ScreenState and lays the strips out again only when the configuration
 * code changes. It then pushes channel, mode, connection and progress values into the controls.
 */
#include "screens/VQ4_8View.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

#include "controls/GradientProgressCtrl.h"
#include "controls/OutSelLine.h"
#include "controls/SLamp.h"
#include "controls/SxGroupBox.h"
#include "controls/WinFont.h"
#include "controls/XPStyleButton.h"
#include "filters/CFStatic.h"

namespace korvex {

namespace {

// Strip rows: eight output rows; input row i sits between output rows 2i and 2i + 1.
constexpr int kStripTop = 326;
// Example: output row 5 starts at 326 + 5 * 28 = 466.
constexpr int kRowPitch = 28;
// A 24-high button in a 28 pitch leaves a 4-pixel gap between rows.
constexpr int kButtonHeight = 24;
constexpr int kSelectTop = 292;
constexpr int kBottomTop = 556;

// One control of a strip row: its x and width.
struct Column {
  int x;
  int width;
};

// Input strip, left to right.
constexpr Column kInLabel{4, 30};
constexpr Column kInLamp{36, 40};
constexpr Column kInName{78, 62};
constexpr Column kInMute{142, 46};
constexpr Column kInGain{190, 42};
constexpr Column kInPolarity{234, 48};
constexpr Column kInDelay{284, 48};
constexpr Column kInEq{334, 32};
constexpr Column kInNoiseGate{368, 78};
constexpr Column kRouting{448, 44};
// Output strip, left to right.
constexpr Column kOutSource{494, 58};
constexpr Column kOutGain{554, 42};
constexpr Column kOutPolarity{598, 48};
constexpr Column kOutDelay{648, 48};
constexpr Column kOutEq{698, 32};
constexpr Column kOutXover{732, 50};
constexpr Column kOutLimit{784, 44};
constexpr Column kOutMute{830, 46};
constexpr Column kOutLamp{878, 40};
constexpr Column kOutName{920, 62};
constexpr Column kOutLabel{984, 34};

int OutputRowTop(int o) {
  return kStripTop + o * kRowPitch;
}
int InputRowTop(int i) {
  // Example: input 1 starts at 326 + 56 + 14 = 396, halfway between output row 2 (382) and output
  // row 3 (410).
  return kStripTop + 2 * i * kRowPitch + kRowPitch / 2;
}

QRect At(Column column, int top, int height = kButtonHeight) {
  return {column.x, top, column.width, height};
}

QString InputLetter(int i) {
  // Callers pass only 0..3, giving A..D.
  return QString(QChar(u'A' + i));
}

QString InputCaption(int i) {
  return QStringLiteral("CH") + InputLetter(i);
}
QString OutputCaption(int i) {
  return QStringLiteral("CH") + QString::number(i + 1);
}

QLabel* MakeLabel(const QString& text, const QRect& geometry, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(WinFont(QStringLiteral("Arial"), 14, 700));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// Names show as plain text, at most eight characters.
QString NameText(const QString& name) {
  // Names longer than eight characters are cut, not elided.
  return name.left(8);
}

}  // namespace

std::vector<QWidget*> CVQ4_8View::Strip::Widgets() const {
  // This lists every widget of a strip, so ApplyLayout can show or hide the strip as a whole.
  // linkLabel and linkChooser are filled only by BuildBottom.
  std::vector<QWidget*> widgets{label, lamp, name, mute, polarity, select, linkLabel, linkChooser};
  for (const auto& [intent, button] : editors) {
    widgets.push_back(button);
  }
  return widgets;
}

// Starting from the defaults gives the final Refresh a complete state to apply.
CVQ4_8View::CVQ4_8View(QWidget* parent) : QWidget(parent), state_(ScreenState::Defaults()) {
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);

  // The strips must exist before BuildBottom attaches link choosers to them and before
  // PlaceRoutingAnchors reads their buttons.
  BuildTop();
  for (int i = 0; i < ScreenState::kInputs; ++i) {
    BuildInputStrip(i);
  }
  routing_ = new COutSelLine(this);
  // The diagram spans all eight output rows: 8 * 28 = 224 pixels.
  routing_->setGeometry(kRouting.x, kStripTop, kRouting.width, 8 * kRowPitch);
  for (int o = 0; o < ScreenState::kOutputs; ++o) {
    BuildOutputStrip(o);
  }
  BuildBottom();
  // The routing diagram is given the vertical spans, in global coordinates, of each input's EQ
  // button and each output's Source button.
  PlaceRoutingAnchors();
  // Pushing the defaults through Refresh sets every control's text and runs Stabilize once.
  Refresh(state_);
}

CVQ4_8View::~CVQ4_8View() = default;

XPStyleButton* CVQ4_8View::MakeButton(const QString& text, const QRect& geometry,
                                      ScreenIntent intent) {
  auto* button = new XPStyleButton(text, this);
  button->setGeometry(geometry);
  // Bind is what makes the button follow its intent's availability in Stabilize.
  Bind(button, intent);
  return button;
}

XPStyleButton* CVQ4_8View::MakeChannelButton(const QString& text, const QRect& geometry,
                                             ScreenIntent intent, Side side, int channel) {
  XPStyleButton* button = MakeButton(text, geometry, intent);
  // Select, mute and polarity each get their own signal. Every other intent leaves through
  // editorRequested carrying the intent.
  connect(button, &XPStyleButton::clicked, this, [this, intent, side, channel] {
    switch (intent) {
      case ScreenIntent::ChannelSelect:
        emit channelSelectRequested(side, channel);
        break;
      case ScreenIntent::Mute:
        emit muteRequested(side, channel);
        break;
      case ScreenIntent::Polarity:
        emit polarityRequested(side, channel);
        break;
      default:
        emit editorRequested(side, channel, intent);
        break;
    }
  });
  return button;
}

void CVQ4_8View::Bind(QWidget* widget, ScreenIntent intent) {
  // bound_ is the list Stabilize walks. Widgets never bound keep whatever enabled state they were
  // given.
  bound_.emplace_back(widget, intent);
}

void CVQ4_8View::BuildTop() {
  graph_ = new CFStatic(this);
  graph_->setGeometry(4, 4, 836, 280);

  struct DialogButton {
    const char* text;
    ScreenIntent intent;
    int top;
  };
  // The first six buttons stack from 4 in steps of 33. The last three restart at 4 in steps of 29,
  // on top of the first three, but they are hidden.
  const std::array<DialogButton, 9> buttons{{{"Data View", ScreenIntent::DataView, 4},
                                             {"Program", ScreenIntent::Program, 37},
                                             {"Ch Setup", ScreenIntent::ChSetup, 70},
                                             {"Copy", ScreenIntent::Copy, 103},
                                             {"System", ScreenIntent::System, 136},
                                             {"Device", ScreenIntent::Configuration, 169},
                                             {"Signal Gen", ScreenIntent::SignalGen, 4},
                                             {"Password", ScreenIntent::Password, 33},
                                             {"All Program", ScreenIntent::AllProgram, 62}}};
  for (const DialogButton& entry : buttons) {
    XPStyleButton* button =
        MakeButton(QString::fromLatin1(entry.text), QRect(848, entry.top, 168, 28), entry.intent);
    dialogButtons_[entry.intent] = button;
    // The Configuration button does not raise dialogRequested; its click opens deviceMenu_
    // instead.
    if (entry.intent != ScreenIntent::Configuration) {
      connect(button, &XPStyleButton::clicked, this,
              [this, intent = entry.intent] { emit dialogRequested(intent); });
    }
  }
  // These three exist for the other families; this screen never shows them.
  dialogButtons_[ScreenIntent::SignalGen]->hide();
  dialogButtons_[ScreenIntent::Password]->hide();
  dialogButtons_[ScreenIntent::AllProgram]->hide();

  deviceMenu_ = new QMenu(this);
  // Through Inputs and Outputs these codes give 2x4, 2x6 and 4x8 strips.
  const std::array<std::pair<const char*, int>, 3> configurations{
      {{"DSP1", 0x24}, {"DSP2", 0x26}, {"DSP3", 0x48}}};
  for (const auto& [text, code] : configurations) {
    connect(deviceMenu_->addAction(QString::fromLatin1(text)), &QAction::triggered, this,
            [this, code = code] { emit configurationRequested(code); });
  }
  XPStyleButton* device = dialogButtons_[ScreenIntent::Configuration];
  connect(device, &XPStyleButton::clicked, this,
          [this, device] { deviceMenu_->popup(device->mapToGlobal(QPoint(0, device->height()))); });

  connection_ =
      MakeButton(QStringLiteral("Connection"), QRect(848, 206, 168, 34), ScreenIntent::Connection);
  // The click is forwarded directly as connectionRequested.
  connect(connection_, &XPStyleButton::clicked, this, &CVQ4_8View::connectionRequested);
  progress_ = new GradientProgressCtrl(this);
  progress_->setGeometry(848, 250, 168, 20);
}

void CVQ4_8View::BuildInputStrip(int i) {
  Strip& strip = inputs_[static_cast<size_t>(i)];
  const int top = InputRowTop(i);
  const Side side = Side::Input;
  strip.label = MakeLabel(InputCaption(i), At(kInLabel, top), this);
  strip.lamp = new SLamp(this);
  // A 12-high lamp at offset 6 is centred in the 24-high row: (24 - 12) / 2 = 6.
  strip.lamp->setGeometry(At(kInLamp, top + 6, 12));
  strip.name = new XPStyleButton(QString(), this);
  strip.name->setGeometry(At(kInName, top));
  // The name button shows text only. It is never bound, so Stabilize never enables it.
  strip.name->setEnabled(false);
  strip.mute =
      MakeChannelButton(QStringLiteral("On"), At(kInMute, top), ScreenIntent::Mute, side, i);
  strip.editors[ScreenIntent::GainEditor] = MakeChannelButton(
      QStringLiteral("Gain"), At(kInGain, top), ScreenIntent::GainEditor, side, i);
  strip.polarity = MakeChannelButton(QStringLiteral("POL+"), At(kInPolarity, top),
                                     ScreenIntent::Polarity, side, i);
  strip.editors[ScreenIntent::DelayEditor] = MakeChannelButton(
      QStringLiteral("Delay"), At(kInDelay, top), ScreenIntent::DelayEditor, side, i);
  strip.editors[ScreenIntent::EqEditor] =
      MakeChannelButton(QStringLiteral("EQ"), At(kInEq, top), ScreenIntent::EqEditor, side, i);
  strip.editors[ScreenIntent::NoiseGateEditor] = MakeChannelButton(
      QStringLiteral("Noisegate"), At(kInNoiseGate, top), ScreenIntent::NoiseGateEditor, side, i);
  // Select buttons step by 68 from x 4, so input 3 sits at 208.
  strip.select = MakeChannelButton(InputCaption(i), QRect(4 + i * 68, kSelectTop, 64, 26),
                                   ScreenIntent::ChannelSelect, side, i);
  // These six are disabled while the generator tone plays. The noise gate button is not among
  // them.
  toneLocked_.insert(
      toneLocked_.end(),
      {strip.select, strip.mute, strip.polarity, strip.editors.at(ScreenIntent::GainEditor),
       strip.editors.at(ScreenIntent::DelayEditor), strip.editors.at(ScreenIntent::EqEditor)});
}

void CVQ4_8View::BuildOutputStrip(int o) {
  Strip& strip = outputs_[static_cast<size_t>(o)];
  const int top = OutputRowTop(o);
  const Side side = Side::Output;
  strip.editors[ScreenIntent::SourceEditor] = MakeChannelButton(
      QStringLiteral("Source"), At(kOutSource, top), ScreenIntent::SourceEditor, side, o);
  strip.editors[ScreenIntent::GainEditor] = MakeChannelButton(
      QStringLiteral("Gain"), At(kOutGain, top), ScreenIntent::GainEditor, side, o);
  strip.polarity = MakeChannelButton(QStringLiteral("POL+"), At(kOutPolarity, top),
                                     ScreenIntent::Polarity, side, o);
  strip.editors[ScreenIntent::DelayEditor] = MakeChannelButton(
      QStringLiteral("Delay"), At(kOutDelay, top), ScreenIntent::DelayEditor, side, o);
  strip.editors[ScreenIntent::EqEditor] =
      MakeChannelButton(QStringLiteral("EQ"), At(kOutEq, top), ScreenIntent::EqEditor, side, o);
  strip.editors[ScreenIntent::XoverEditor] = MakeChannelButton(
      QStringLiteral("Xover"), At(kOutXover, top), ScreenIntent::XoverEditor, side, o);
  strip.editors[ScreenIntent::LimitEditor] = MakeChannelButton(
      QStringLiteral("Limit"), At(kOutLimit, top), ScreenIntent::LimitEditor, side, o);
  strip.mute =
      MakeChannelButton(QStringLiteral("On"), At(kOutMute, top), ScreenIntent::Mute, side, o);
  strip.lamp = new SLamp(this);
  strip.lamp->setGeometry(At(kOutLamp, top + 6, 12));
  strip.name = new XPStyleButton(QString(), this);
  strip.name->setGeometry(At(kOutName, top));
  strip.name->setEnabled(false);
  strip.label = MakeLabel(OutputCaption(o), At(kOutLabel, top), this);
  // Output select buttons step by 62 from x 494, so output 7 sits at 928 and ends at 986.
  strip.select = MakeChannelButton(OutputCaption(o), QRect(494 + o * 62, kSelectTop, 58, 26),
                                   ScreenIntent::ChannelSelect, side, o);
}

void CVQ4_8View::BuildLinkChooser(Strip& strip, Side side, int channel, int column) {
  // Inputs take columns 0..3 and outputs 4..11. Column 11 sits at 754 and ends at 818, inside the
  // 824-wide box.
  const int x = 6 + column * 68;
  const QString caption = side == Side::Input ? InputCaption(channel) : OutputCaption(channel);
  strip.linkLabel = new QLabel(caption, linkBox_);
  strip.linkLabel->setGeometry(x, 20, 64, 16);
  strip.linkLabel->setAlignment(Qt::AlignCenter);
  strip.linkChooser = new QComboBox(linkBox_);
  strip.linkChooser->setGeometry(x, 38, 64, 24);
  Bind(strip.linkChooser, ScreenIntent::LinkGroup);
  connect(strip.linkChooser, &QComboBox::currentIndexChanged, this,
          [this, side, channel](int group) {
            // Clearing a combo box reports index -1, which must not be sent as a link group.
            if (group >= 0) {
              emit linkGroupRequested(side, channel, group);
            }
          });
}

void CVQ4_8View::BuildBottom() {
  linkBox_ = new SxGroupBox(QStringLiteral("Link"), this);
  linkBox_->setGeometry(4, kBottomTop, 824, 70);
  for (int i = 0; i < ScreenState::kInputs; ++i) {
    BuildLinkChooser(inputs_[static_cast<size_t>(i)], Side::Input, i, i);
  }
  for (int o = 0; o < ScreenState::kOutputs; ++o) {
    BuildLinkChooser(outputs_[static_cast<size_t>(o)], Side::Output, o, ScreenState::kInputs + o);
  }

  auto makeChooser = [this](int pair, const QString& caption, int top) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(848, top, 168, 16);
    auto* chooser = new QComboBox(this);
    chooser->addItems({QStringLiteral("Analog"), QStringLiteral("Digital")});
    chooser->setGeometry(848, top + 16, 120, 24);
    Bind(chooser, ScreenIntent::InputMode);
    connect(chooser, &QComboBox::currentIndexChanged, this,
            [this, pair](int mode) { emit inputModeRequested(pair, mode); });
    return std::pair{label, chooser};
  };
  // The A/B label is never hidden, so only its chooser is kept. The C/D label is kept so
  // ApplyLayout can hide it.
  modeAB_ = makeChooser(0, QStringLiteral("CHA&B Mode_Sel"), kBottomTop).second;
  std::tie(modeLabelCD_, modeCD_) =
      makeChooser(1, QStringLiteral("CHC&D Mode_Sel"), kBottomTop + 44);
}

void CVQ4_8View::PlaceRoutingAnchors() {
  auto globalSpan = [](const QWidget* widget) {
    const int top = widget->mapToGlobal(QPoint(0, 0)).y();
    // The span runs from the widget's global top to its global bottom.
    return std::pair{top, top + widget->height()};
  };
  for (int i = 0; i < ScreenState::kInputs; ++i) {
    const auto [top, bottom] =
        globalSpan(inputs_[static_cast<size_t>(i)].editors.at(ScreenIntent::EqEditor));
    routing_->SetInputAnchor(top, bottom, i);
  }
  for (int o = 0; o < ScreenState::kOutputs; ++o) {
    const auto [top, bottom] =
        globalSpan(outputs_[static_cast<size_t>(o)].editors.at(ScreenIntent::SourceEditor));
    routing_->SetOutputAnchor(top, bottom, o);
  }
}

int CVQ4_8View::Inputs(int code) {
  // Only 0x24 and 0x26 give two inputs; every other code, unknown ones included, gives four.
  return code == 0x24 || code == 0x26 ? 2 : 4;
}

int CVQ4_8View::Outputs(int code) {
  if (code == 0x24) {
    return 4;
  }
  // 0x24 gives 4 outputs, 0x26 gives 6, and any other code gives 8.
  return code == 0x26 ? 6 : 8;
}

void CVQ4_8View::ApplyLayout(int code) {
  const int inputs = Inputs(code);
  const int outputs = Outputs(code);
  for (int i = 0; i < ScreenState::kInputs; ++i) {
    for (QWidget* widget : inputs_[static_cast<size_t>(i)].Widgets()) {
      // Example: under 0x26, inputs C and D and outputs 7 and 8 are hidden, along with their link
      // choosers.
      widget->setVisible(i < inputs);
    }
  }
  for (int o = 0; o < ScreenState::kOutputs; ++o) {
    for (QWidget* widget : outputs_[static_cast<size_t>(o)].Widgets()) {
      widget->setVisible(o < outputs);
    }
  }
  // The C/D mode chooser only makes sense with more than two inputs.
  modeLabelCD_->setVisible(inputs > 2);
  modeCD_->setVisible(inputs > 2);
  // The routing diagram is told the same configuration code.
  routing_->SetLayout(code);
  FillLinkChoices(Side::Input, inputs);
  FillLinkChoices(Side::Output, outputs);
  // Recording the code lets Refresh skip all of this until the code changes.
  shownConfiguration_ = code;
}

void CVQ4_8View::FillLinkChoices(Side side, int count) {
  auto refill = [side, count](Strip& strip) {
    // An unchanged count keeps the items and the current selection as they are.
    if (strip.linkChooser->count() == count) {
      return;
    }
    // The blocker keeps clear() and addItem from emitting index changes that would look like user
    // link requests.
    const QSignalBlocker blocker(strip.linkChooser);
    strip.linkChooser->clear();
    for (int k = 0; k < count; ++k) {
      // Inputs get "Link A".. and outputs get "Link 1"..: one choice per shown channel on that
      // side.
      strip.linkChooser->addItem(QStringLiteral("Link ") +
                                 (side == Side::Input ? InputLetter(k) : QString::number(k + 1)));
    }
  };
  if (side == Side::Input) {
    std::for_each(inputs_.begin(), inputs_.end(), refill);
  } else {
    std::for_each(outputs_.begin(), outputs_.end(), refill);
  }
}

void CVQ4_8View::ApplyChannel(Strip& strip, const ChannelState& channel) {
  strip.name->setText(NameText(channel.name));
  strip.mute->setText(channel.on ? QStringLiteral("On") : QStringLiteral("Mute"));
  // A muted channel shows a pressed "Mute" button and its lamp's overload mark.
  strip.mute->SetPressed(!channel.on);
  strip.mute->SetOnOff(channel.on);
  strip.lamp->SetLevel(channel.level);
  strip.lamp->SetOverload(!channel.on);
  strip.polarity->setText(channel.inverted ? QStringLiteral("POL-") : QStringLiteral("POL+"));
  strip.select->SetOnColor(channel.color);
  // The select button carries the channel colour and stays pressed while the graph shows that
  // channel's curve.
  strip.select->SetOnOff(channel.shown);
  strip.select->SetPressed(channel.shown);
  // Blocked so that showing the session's group is not reported back as a request.
  const QSignalBlocker blocker(strip.linkChooser);
  strip.linkChooser->setCurrentIndex(channel.linkGroup);
}

void CVQ4_8View::Refresh(const ScreenState& state) {
  // state_ is stored first because Stabilize reads generatorTone from it.
  state_ = state;
  if (state.configuration != shownConfiguration_) {
    ApplyLayout(state.configuration);
  }
  for (int i = 0; i < ScreenState::kInputs; ++i) {
    ApplyChannel(inputs_[static_cast<size_t>(i)], state.inputs[static_cast<size_t>(i)]);
  }
  for (int o = 0; o < ScreenState::kOutputs; ++o) {
    const ChannelState& channel = state.outputs[static_cast<size_t>(o)];
    ApplyChannel(outputs_[static_cast<size_t>(o)], channel);
    // The routing diagram draws each output's source bitmask, bit j for input j.
    routing_->SetOutputSources(channel.sources, o);
  }
  {
    // Blocked so that setting the session's modes does not emit inputModeRequested.
    const QSignalBlocker blockAB(modeAB_);
    const QSignalBlocker blockCD(modeCD_);
    modeAB_->setCurrentIndex(state.inputModeAB);
    modeCD_->setCurrentIndex(state.inputModeCD);
  }
  connection_->setText(state.linked ? QStringLiteral("UnConnect") : QStringLiteral("Connection"));
  connection_->SetPressed(state.linked);
  // The range is set only when a bound differs from the control's current one.
  if (progress_->GetLower() != state.progressLower ||
      progress_->GetUpper() != state.progressUpper) {
    progress_->SetRange(state.progressLower, state.progressUpper);
  }
  progress_->SetPos(state.progressPosition);
  // Runs last so enable states reflect the new generatorTone.
  Stabilize();
}

void CVQ4_8View::SetAvailable(ScreenIntent intent, bool available) {
  available_[static_cast<size_t>(intent)] = available;
  Stabilize();
}

bool CVQ4_8View::Available(ScreenIntent intent) const {
  return available_[static_cast<size_t>(intent)];
}

XPStyleButton* CVQ4_8View::DialogButton(ScreenIntent intent) const {
  const auto it = dialogButtons_.find(intent);
  // Intents with no dialog button give nullptr. The hidden Signal Gen, Password and All Program
  // buttons are still returned.
  return it == dialogButtons_.end() ? nullptr : it->second;
}

void CVQ4_8View::Stabilize() {
  for (const auto& [widget, intent] : bound_) {
    const bool available = Available(intent);
    // A widget is locked only while the tone plays and only if it is one of the strip buttons
    // listed in toneLocked_.
    const bool locked = state_.generatorTone && std::find(toneLocked_.begin(), toneLocked_.end(),
                                                          widget) != toneLocked_.end();
    // A widget is enabled only when its intent is available and it is not tone-locked.
    widget->setEnabled(available && !locked);
    // Only unavailable widgets get the tooltip. A widget that is available but tone-locked gets an
    // empty tooltip.
    widget->setToolTip(available ? QString() : QString::fromLatin1(kNotAvailable));
  }
}

}  // namespace korvex
