/*
 * Builds a fixed-size model screen from a ScreenLayout: a graph and a column of dialog buttons at
 * the top, one strip of channel buttons per input and per output with a routing line between them,
 * and link and input-mode choosers at the bottom. Its buttons never touch the model themselves.
 * They emit intents (channel select, mute, polarity, editor, dialog, configuration, link group,
 * input mode) for a controller. Refresh pushes a ScreenState back into the widgets and switches
 * the shown channel counts when the configuration changes. Stabilize then enables each bound
 * widget from the availability flags and the generator-tone lock.
 */
#include "screens/ModelScreen.h"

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

// Default height of strip buttons; At uses it unless a height is passed.
constexpr int kButtonHeight = 24;
// Top of the channel-select row, 8 pixels under the graph, which ends at 4 + 280 = 284.
constexpr int kSelectTop = 292;
// Top of the link box and of the first input-mode chooser; the second chooser sits 44 pixels
// lower.
constexpr int kBottomTop = 556;
// Left edge of the right-hand column: the graph spans x 4 to 840, so this leaves an 8-pixel gap.
constexpr int kRightColumn = 848;
constexpr int kRightWidth = 168;

using Column = ScreenColumn;

// Input strip, left to right.
constexpr Column kInLabel{4, 30};
// Each column is an x and a width, with neighbours two pixels apart: kInLabel ends at 34 and
// kInLamp starts at 36, kInLamp ends at 76 and kInName starts at 78.
constexpr Column kInLamp{36, 40};
constexpr Column kInName{78, 62};
constexpr Column kInMute{142, 46};
constexpr Column kInGain{190, 42};
constexpr Column kInPolarity{234, 48};
constexpr Column kInDelay{284, 48};
constexpr Column kInEq{334, 32};
constexpr Column kInNoiseGate{368, 78};
// Output strip, left to right.
constexpr Column kOutSource{494, 58};
// The output columns keep the same spacing: kOutSource ends at 552 and kOutGain starts at 554.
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

// Rectangle of a column at a row top. Lamps pass top + 6 and a height of 12, which centres them in
// a 24-pixel row.
QRect At(Column column, int top, int height = kButtonHeight) {
  return {column.x, top, column.width, height};
}

// Inputs are lettered from 'A': index 2 gives 'C', so InputCaption(2) is "CHC".
QString InputLetter(int i) {
  return QString(QChar(u'A' + i));
}

QString InputCaption(int i) {
  return QStringLiteral("CH") + InputLetter(i);
}
// Outputs are numbered from one, so OutputCaption(0) is "CH1".
QString OutputCaption(int i) {
  return QStringLiteral("CH") + QString::number(i + 1);
}

// The label is parented to the screen, so Qt deletes it with the screen; callers keep no pointer
// unless they need one.
QLabel* MakeLabel(const QString& text, const QRect& geometry, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(WinFont(QStringLiteral("Arial"), 14, 700));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// Names show as plain text, at most eight characters.
QString NameText(const QString& name) {
  // A ten-character name such as "SUBWOOFER1" shows as "SUBWOOFE".
  return name.left(8);
}

}  // namespace

std::vector<QWidget*> ModelScreen::Strip::Widgets() const {
  // Skips null members (the link label and chooser exist only with a link row), then adds every
  // editor button. ApplyLayout shows or hides a whole strip through this list.
  std::vector<QWidget*> widgets;
  for (QWidget* widget : std::initializer_list<QWidget*>{label, lamp, name, mute, polarity, select,
                                                         linkLabel, linkChooser}) {
    if (widget != nullptr) {
      widgets.push_back(widget);
    }
  }
  for (const auto& [intent, button] : editors) {
    widgets.push_back(button);
  }
  return widgets;
}

// The strip vectors are sized from the layout's counts up front, because the build steps index
// into them directly.
ModelScreen::ModelScreen(const ScreenLayout& layout, QWidget* parent)
    : QWidget(parent),
      layout_(layout),
      state_(ScreenState::Defaults()),
      inputs_(static_cast<size_t>(layout.inputs)),
      outputs_(static_cast<size_t>(layout.outputs)) {
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);

  // Order matters: inputs are built before the routing line and outputs after it, and
  // PlaceRoutingAnchors needs every EQ and Source button in place. The closing Refresh pushes the
  // default state into the widgets and runs Stabilize.
  BuildTop();
  for (int i = 0; i < layout_.inputs; ++i) {
    BuildInputStrip(i);
  }
  // The routing line starts at the strip top and is one row pitch tall per output.
  routing_ = new COutSelLine(this);
  routing_->setGeometry(layout_.routing.x, layout_.stripTop, layout_.routing.width,
                        layout_.outputs * layout_.rowPitch);
  for (int o = 0; o < layout_.outputs; ++o) {
    BuildOutputStrip(o);
  }
  BuildBottom();
  PlaceRoutingAnchors();
  Refresh(state_);
}

ModelScreen::~ModelScreen() = default;

XPStyleButton* ModelScreen::MakeButton(const QString& text, const QRect& geometry,
                                       ScreenIntent intent) {
  // Every button made here is bound to its intent, so Stabilize controls its enabled state and
  // tooltip.
  auto* button = new XPStyleButton(text, this);
  button->setGeometry(geometry);
  Bind(button, intent);
  return button;
}

XPStyleButton* ModelScreen::MakeChannelButton(const QString& text, const QRect& geometry,
                                              ScreenIntent intent, Side side, int channel) {
  XPStyleButton* button = MakeButton(text, geometry, intent);
  // The captured intent picks the signal. Every intent without a signal of its own (gain, delay,
  // EQ, crossover, limit, source, noise gate) goes out as editorRequested together with the
  // intent.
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

// Stabilize walks only bound widgets. Unbound ones, such as the disabled name buttons, lamps and
// captions, keep their own enabled state.
void ModelScreen::Bind(QWidget* widget, ScreenIntent intent) {
  bound_.emplace_back(widget, intent);
}

void ModelScreen::BuildTop() {
  graph_ = new CFStatic(this);
  graph_->setGeometry(4, 4, 836, 280);

  BuildDialogButtons();
  if (layout_.configurationMenu) {
    BuildConfigurationMenu();
  }
  // Only shown dialog rows push the Connection button down. With 5 shown and a pitch of 30, it
  // starts at 4 + 150 + 4 = 158.
  const int shown =
      static_cast<int>(std::count_if(layout_.dialogButtons.begin(), layout_.dialogButtons.end(),
                                     [](const DialogButtonRow& row) { return row.shown; }));
  const int connectionTop = 4 + shown * layout_.buttonPitch + 4;
  connection_ =
      MakeButton(QStringLiteral("Connection"), QRect(kRightColumn, connectionTop, kRightWidth, 34),
                 ScreenIntent::Connection);
  connect(connection_, &XPStyleButton::clicked, this, &ModelScreen::connectionRequested);
  // The progress bar sits 44 pixels below the Connection button's top, 10 pixels under its
  // 34-pixel height.
  if (layout_.progressBar) {
    progress_ = new GradientProgressCtrl(this);
    progress_->setGeometry(kRightColumn, connectionTop + 44, kRightWidth, 20);
  }
}

// Shown buttons stack down the right-hand column in table order; the ones the family never shows
// exist hidden at the top of it.
void ModelScreen::BuildDialogButtons() {
  int row = 0;
  for (const DialogButtonRow& entry : layout_.dialogButtons) {
    // row advances only for shown entries. Rows shown, hidden, shown get tops 4, 4 and 4 + pitch,
    // and the hidden one is not visible.
    const int top = 4 + (entry.shown ? row++ : 0) * layout_.buttonPitch;
    XPStyleButton* button =
        MakeButton(QString::fromLatin1(entry.text),
                   QRect(kRightColumn, top, kRightWidth, layout_.buttonHeight), entry.intent);
    button->setVisible(entry.shown);
    // Every row gets a button, shown or not, so DialogButton can find it. The configuration row
    // gets no dialog signal here; BuildConfigurationMenu gives it the menu instead, and without a
    // menu it emits nothing.
    dialogButtons_[entry.intent] = button;
    if (entry.intent != ScreenIntent::Configuration) {
      connect(button, &XPStyleButton::clicked, this,
              [this, intent = entry.intent] { emit dialogRequested(intent); });
    }
  }
}

void ModelScreen::BuildConfigurationMenu() {
  deviceMenu_ = new QMenu(this);
  // Each menu entry emits its own code through configurationRequested.
  const std::array<std::pair<const char*, int>, 3> configurations{
      {{"DSP1", 0x24}, {"DSP2", 0x26}, {"DSP3", 0x48}}};
  for (const auto& [text, code] : configurations) {
    connect(deviceMenu_->addAction(QString::fromLatin1(text)), &QAction::triggered, this,
            [this, code = code] { emit configurationRequested(code); });
  }
  // at() throws if the layout enables the menu but has no Configuration row.
  XPStyleButton* device = dialogButtons_.at(ScreenIntent::Configuration);
  connect(device, &XPStyleButton::clicked, this,
          [this, device] { deviceMenu_->popup(device->mapToGlobal(QPoint(0, device->height()))); });
}

// Row i sits at layout.InputRowTop(i). The name button is disabled and unbound, so it only
// displays text.
void ModelScreen::BuildInputStrip(int i) {
  Strip& strip = inputs_[static_cast<size_t>(i)];
  const int top = layout_.InputRowTop(i);
  const Side side = Side::Input;
  strip.label = MakeLabel(InputCaption(i), At(kInLabel, top), this);
  strip.lamp = new SLamp(this);
  strip.lamp->setGeometry(At(kInLamp, top + 6, 12));
  strip.name = new XPStyleButton(QString(), this);
  strip.name->setGeometry(At(kInName, top));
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
  if (layout_.noiseGate) {
    strip.editors[ScreenIntent::NoiseGateEditor] = MakeChannelButton(
        QStringLiteral("Noisegate"), At(kInNoiseGate, top), ScreenIntent::NoiseGateEditor, side, i);
  }
  // Select buttons share one row: input i starts at x = 4 + 68i, so "CHC" (i = 2) starts at 140.
  strip.select = MakeChannelButton(InputCaption(i), QRect(4 + i * 68, kSelectTop, 64, 26),
                                   ScreenIntent::ChannelSelect, side, i);
  // Only these six input buttons are locked by Stabilize while the generator tone is on. The
  // noise-gate button and every output button stay usable.
  toneLocked_.insert(
      toneLocked_.end(),
      {strip.select, strip.mute, strip.polarity, strip.editors.at(ScreenIntent::GainEditor),
       strip.editors.at(ScreenIntent::DelayEditor), strip.editors.at(ScreenIntent::EqEditor)});
}

// Mirrors the input strip from right to left: editors first, then mute, lamp, name and the caption
// at the far right. Nothing here is tone-locked.
void ModelScreen::BuildOutputStrip(int o) {
  Strip& strip = outputs_[static_cast<size_t>(o)];
  const int top = layout_.OutputRowTop(o);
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
  // Output select buttons start at 494 and step by 62, so output 3 (o = 2) starts at 618.
  strip.select = MakeChannelButton(OutputCaption(o), QRect(494 + o * 62, kSelectTop, 58, 26),
                                   ScreenIntent::ChannelSelect, side, o);
}

// column counts across the link box, inputs first and then outputs. With four inputs, output 0
// takes column 4 at x = 6 + 4 × 68 = 278.
void ModelScreen::BuildLinkChooser(Strip& strip, Side side, int channel, int column) {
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
            // An index of -1 (no current item) is not passed on as a group.
            if (group >= 0) {
              emit linkGroupRequested(side, channel, group);
            }
          });
}

// The link box exists only with a link row. Without input modes, modeAB_ and modeCD_ stay null,
// which Refresh and ApplyLayout check.
void ModelScreen::BuildBottom() {
  if (layout_.linkRow) {
    linkBox_ = new SxGroupBox(QStringLiteral("Link"), this);
    linkBox_->setGeometry(4, kBottomTop, 824, 70);
    for (int i = 0; i < layout_.inputs; ++i) {
      BuildLinkChooser(inputs_[static_cast<size_t>(i)], Side::Input, i, i);
    }
    for (int o = 0; o < layout_.outputs; ++o) {
      BuildLinkChooser(outputs_[static_cast<size_t>(o)], Side::Output, o, layout_.inputs + o);
    }
  }
  if (!layout_.inputModes) {
    return;
  }
  // Pair 0 is inputs A and B, pair 1 is C and D. The current index (0 Analog, 1 Digital) is
  // emitted as the mode. The items are added before the connect, so filling the list emits
  // nothing.
  auto makeChooser = [this](int pair, const QString& caption, int top) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(kRightColumn, top, kRightWidth, 16);
    auto* chooser = new QComboBox(this);
    chooser->addItems({QStringLiteral("Analog"), QStringLiteral("Digital")});
    chooser->setGeometry(kRightColumn, top + 16, 120, 24);
    Bind(chooser, ScreenIntent::InputMode);
    connect(chooser, &QComboBox::currentIndexChanged, this,
            [this, pair](int mode) { emit inputModeRequested(pair, mode); });
    return std::pair{label, chooser};
  };
  modeAB_ = makeChooser(0, QStringLiteral("CHA&B Mode_Sel"), kBottomTop).second;
  // Only the C/D label is kept, because ApplyLayout hides that pair together with its chooser.
  std::tie(modeLabelCD_, modeCD_) =
      makeChooser(1, QStringLiteral("CHC&D Mode_Sel"), kBottomTop + 44);
}

// Anchors are vertical spans in global coordinates. Each input's EQ button and each output's
// Source button give the routing line a top and bottom y for that channel.
void ModelScreen::PlaceRoutingAnchors() {
  auto globalSpan = [](const QWidget* widget) {
    const int top = widget->mapToGlobal(QPoint(0, 0)).y();
    return std::pair{top, top + widget->height()};
  };
  for (int i = 0; i < layout_.inputs; ++i) {
    const auto [top, bottom] =
        globalSpan(inputs_[static_cast<size_t>(i)].editors.at(ScreenIntent::EqEditor));
    routing_->SetInputAnchor(top, bottom, i);
  }
  for (int o = 0; o < layout_.outputs; ++o) {
    const auto [top, bottom] =
        globalSpan(outputs_[static_cast<size_t>(o)].editors.at(ScreenIntent::SourceEditor));
    routing_->SetOutputAnchor(top, bottom, o);
  }
}

// Hides strips beyond the configuration's shown counts. With 4 built inputs and ShownInputs(code)
// == 2, strips 2 and 3 are hidden, and so is the C/D mode chooser. The link lists shrink to match,
// and the code is recorded so that Refresh reapplies the layout only when it changes.
void ModelScreen::ApplyLayout(int code) {
  const int inputs = layout_.ShownInputs(code);
  const int outputs = layout_.ShownOutputs(code);
  for (int i = 0; i < layout_.inputs; ++i) {
    for (QWidget* widget : inputs_[static_cast<size_t>(i)].Widgets()) {
      widget->setVisible(i < inputs);
    }
  }
  for (int o = 0; o < layout_.outputs; ++o) {
    for (QWidget* widget : outputs_[static_cast<size_t>(o)].Widgets()) {
      widget->setVisible(o < outputs);
    }
  }
  if (modeCD_ != nullptr) {
    modeLabelCD_->setVisible(inputs > 2);
    modeCD_->setVisible(inputs > 2);
  }
  routing_->SetCounts(inputs, outputs);
  if (layout_.linkRow) {
    FillLinkChoices(Side::Input, inputs);
    FillLinkChoices(Side::Output, outputs);
  }
  shownConfiguration_ = code;
}

// Each chooser on the side gets one entry per shown channel ("Link A", ... or "Link 1", ...),
// hidden strips included. A chooser that already holds count entries is left alone, and signals
// are blocked so that a refill emits no linkGroupRequested.
void ModelScreen::FillLinkChoices(Side side, int count) {
  auto refill = [side, count](Strip& strip) {
    if (strip.linkChooser->count() == count) {
      return;
    }
    const QSignalBlocker blocker(strip.linkChooser);
    strip.linkChooser->clear();
    for (int k = 0; k < count; ++k) {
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

void ModelScreen::ApplyChannel(Strip& strip, const ChannelState& channel) {
  strip.name->setText(NameText(channel.name));
  // A muted channel shows "Mute", pressed, and its lamp's overload flag is set.
  strip.mute->setText(channel.on ? QStringLiteral("On") : QStringLiteral("Mute"));
  strip.mute->SetPressed(!channel.on);
  strip.mute->SetOnOff(channel.on);
  strip.lamp->SetLevel(channel.level);
  strip.lamp->SetOverload(!channel.on);
  strip.polarity->setText(channel.inverted ? QStringLiteral("POL-") : QStringLiteral("POL+"));
  strip.select->SetOnColor(channel.color);
  strip.select->SetOnOff(channel.shown);
  strip.select->SetPressed(channel.shown);
  // The link chooser is set under a blocker, so showing the state does not send a request back.
  if (strip.linkChooser != nullptr) {
    const QSignalBlocker blocker(strip.linkChooser);
    strip.linkChooser->setCurrentIndex(channel.linkGroup);
  }
}

// state.inputs and state.outputs must hold at least the layout's counts, because both loops index
// them up to those. The layout is applied before the channels so that visibility and the link
// lists match the new configuration.
void ModelScreen::Refresh(const ScreenState& state) {
  state_ = state;
  if (state.configuration != shownConfiguration_) {
    ApplyLayout(state.configuration);
  }
  for (int i = 0; i < layout_.inputs; ++i) {
    ApplyChannel(inputs_[static_cast<size_t>(i)], state.inputs[static_cast<size_t>(i)]);
  }
  for (int o = 0; o < layout_.outputs; ++o) {
    const ChannelState& channel = state.outputs[static_cast<size_t>(o)];
    ApplyChannel(outputs_[static_cast<size_t>(o)], channel);
    routing_->SetOutputSources(channel.sources, o);
  }
  // Both choosers are built together, so checking modeAB_ covers modeCD_. The blockers keep the
  // update from emitting inputModeRequested.
  if (modeAB_ != nullptr) {
    const QSignalBlocker blockAB(modeAB_);
    const QSignalBlocker blockCD(modeCD_);
    modeAB_->setCurrentIndex(state.inputModeAB);
    modeCD_->setCurrentIndex(state.inputModeCD);
  }
  ApplyLink(state);
  // Runs last, so the new state's generator-tone flag decides the locks.
  Stabilize();
}

void ModelScreen::ApplyLink(const ScreenState& state) {
  // Linked shows "UnConnect". Unlinked shows "UnConnected" on a device mismatch and "Connection"
  // otherwise.
  if (state.linked) {
    connection_->setText(QStringLiteral("UnConnect"));
  } else {
    connection_->setText(state.deviceMismatch ? QStringLiteral("UnConnected")
                                              : QStringLiteral("Connection"));
  }
  connection_->SetPressed(state.linked);
  if (progress_ == nullptr) {
    return;
  }
  // The range is reset only when a bound changed, but the position is set on every call.
  if (progress_->GetLower() != state.progressLower ||
      progress_->GetUpper() != state.progressUpper) {
    progress_->SetRange(state.progressLower, state.progressUpper);
  }
  progress_->SetPos(state.progressPosition);
}

void ModelScreen::SetAvailable(ScreenIntent intent, bool available) {
  // available_ is indexed by the intent's value, so each intent must fall within its size. Every
  // change re-runs Stabilize.
  available_[static_cast<size_t>(intent)] = available;
  Stabilize();
}

bool ModelScreen::Available(ScreenIntent intent) const {
  return available_[static_cast<size_t>(intent)];
}

XPStyleButton* ModelScreen::DialogButton(ScreenIntent intent) const {
  // Null for an intent that has no dialog row in the layout.
  const auto it = dialogButtons_.find(intent);
  return it == dialogButtons_.end() ? nullptr : it->second;
}

// A bound widget is enabled only when its intent is available and it is not tone-locked while the
// generator tone is on. Unavailable widgets get the kNotAvailable tooltip, and available ones have
// it cleared.
void ModelScreen::Stabilize() {
  for (const auto& [widget, intent] : bound_) {
    const bool available = Available(intent);
    const bool locked = state_.generatorTone && std::find(toneLocked_.begin(), toneLocked_.end(),
                                                          widget) != toneLocked_.end();
    widget->setEnabled(available && !locked);
    widget->setToolTip(available ? QString() : QString::fromLatin1(kNotAvailable));
  }
}

}  // namespace korvex
