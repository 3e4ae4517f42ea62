/*
 * Builds the embedded crossover panel's two groups with the same controls, binding each control's
 * signal to its group's Crossover value. Attach and SetChannel must come before edits: the edit
 * handlers use data_ without a null check. Edits go through the CrossoverEdits apply functions
 * with link copying off; a refused frequency puts the stored value back into the field, and an
 * accepted edit redraws the whole graph and emits edited.
 */
#include "filters/XOverDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "base/DataDefine.h"
#include "controls/FocusKeys.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "model/Audio_Data.h"

namespace korvex {

namespace {

// Button order of a group and the characteristic code each stands for.
constexpr std::array<int, 3> kButtonCharacteristics{0, 2, 1};  // "L_R", "BTWorth", "Bessel"

// Any value other than kHighPass selects the chain's low-pass filter.
const CFilter& FilterOf(const CAudio_Data& data, int output, Crossover which) {
  const CEQ& chain = data.GetOutput(output).GetEQ();
  return which == Crossover::kHighPass ? chain.GetHighPass() : chain.GetLowPass();
}

}  // namespace

XOverDlg::XOverDlg(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  BuildGroup(Crossover::kHighPass, QStringLiteral("Hpf"));
  BuildGroup(Crossover::kLowPass, QStringLiteral("Lpf"));
  // groups_[0] holds the high-pass group and groups_[1] the low-pass one, as GroupFor expects.
  layout->addWidget(groups_[0].box);
  layout->addWidget(groups_[1].box);
}

void XOverDlg::BuildGroup(Crossover which, const QString& title) {
  Group& g = GroupFor(which);
  g.box = new SxGroupBox(title, this);
  // The group is as large as its controls ask, so the slope list shows its longest text.
  g.box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* grid = new QGridLayout(g.box);
  grid->setContentsMargins(6, 18, 6, 6);
  g.frequency = new NumEdit(g.box);
  g.frequency->setFixedWidth(62);
  g.frequencySpin = new NumSpin(g.box);
  g.frequencySpin->setFixedSize(16, 22);
  g.frequencySpin->SetBuddy(g.frequency);
  // The arrows keep the frequency within kMinFrequency to kMaxFrequency.
  g.frequencySpin->SetRange(kMinFrequency, kMaxFrequency);
  g.frequency->SetMode(num_mode::kInteger);
  grid->addWidget(g.frequency, 0, 0);
  grid->addWidget(g.frequencySpin, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Hz"), g.box), 0, 2);
  g.slope = new QComboBox(g.box);
  // The list index is the slope code 0 to 3: Fill selects by code and OnSlope passes the index on.
  for (int s = 0; s < 4; ++s) {
    g.slope->addItem(QString::fromStdString(CrossoverSlopeText(s)));
  }
  g.slope->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  g.slope->setMinimumWidth(g.slope->sizeHint().width());
  grid->addWidget(g.slope, 0, 3);
  g.characteristic = new QButtonGroup(g.box);
  g.characteristic->setExclusive(true);
  // Button i carries characteristic code kButtonCharacteristics[i]; button 0 spans columns 0 and 1
  // under the frequency field, so button 1 lands in column 2 and button 2 in column 3.
  for (std::size_t i = 0; i < g.buttons.size(); ++i) {
    const int code = kButtonCharacteristics[i];
    g.buttons[i] = new QPushButton(QString::fromStdString(CharacteristicText(code)), g.box);
    g.buttons[i]->setCheckable(true);
    // The button's id is its code, so idClicked delivers the code directly: the second button
    // reports 2.
    g.characteristic->addButton(g.buttons[i], code);
    grid->addWidget(g.buttons[i], 1, static_cast<int>(i) == 0 ? 0 : static_cast<int>(i) + 1, 1,
                    static_cast<int>(i) == 0 ? 2 : 1);
  }
  // Typing and the arrows both lead to OnFrequency, which reads the value from the spin.
  connect(g.frequency, &NumEdit::valueChanged, this, [this, which] { OnFrequency(which); });
  connect(g.frequencySpin, &NumSpin::valueChanged, this, [this, which] { OnFrequency(which); });
  // activated fires only on a user's choice, so setting the index in Fill writes nothing back.
  connect(g.slope, &QComboBox::activated, this, [this, which] { OnSlope(which); });
  connect(g.characteristic, &QButtonGroup::idClicked, this,
          [this, which](int code) { OnCharacteristic(which, code); });
}

void XOverDlg::Attach(CAudio_Data* dataSet, CFStatic* graph) {
  data_ = dataSet;
  graph_ = graph;
}

void XOverDlg::SetChannel(int output) {
  // Outputs outside 0 to kOutputs - 1 are clamped to the nearest end.
  output_ = std::clamp(output, 0, CAudio_Data::kOutputs - 1);
}

void XOverDlg::LoadChannel() {
  // Without Attach there is nothing to load.
  if (data_ == nullptr) {
    return;
  }
  Fill(Crossover::kHighPass);
  Fill(Crossover::kLowPass);
  if (graph_ != nullptr) {
    graph_->Redraw(-1);
  }
}

void XOverDlg::Fill(Crossover which) {
  const CFilter& f = FilterOf(*data_, output_, which);
  Group& g = GroupFor(which);
  g.frequencySpin->SetValue(f.GetFrequency());
  // Slopes outside 0 to 3 show as the nearest end; a characteristic code with no button leaves the
  // previous button pressed.
  g.slope->setCurrentIndex(std::clamp(f.GetSlope(), 0, 3));
  if (QAbstractButton* pressed = g.characteristic->button(f.GetCharacteristic())) {
    pressed->setChecked(true);
  }
}

// Only the frequency field follows a drag; slope and characteristic are left as shown.
void XOverDlg::RefreshFrequency(int element) {
  if (data_ == nullptr) {
    return;
  }
  for (Crossover which : {Crossover::kHighPass, Crossover::kLowPass}) {
    if (element == CrossoverElement(which)) {
      GroupFor(which).frequencySpin->SetValue(FilterOf(*data_, output_, which).GetFrequency());
    }
  }
}

void XOverDlg::OnFrequency(Crossover which) {
  Group& g = GroupFor(which);
  const int hz = g.frequencySpin->GetValue();
  // false turns off copying to linked outputs; a refused value restores the stored one and emits
  // nothing.
  if (!ApplyCrossoverFrequency({*data_, output_, false}, which, hz)) {
    g.frequencySpin->SetValue(FilterOf(*data_, output_, which).GetFrequency());
    return;
  }
  Applied();
}

void XOverDlg::OnSlope(Crossover which) {
  // The list index is the slope code, and edited is emitted only when the apply function reports a
  // change.
  if (ApplyCrossoverSlope({*data_, output_, false}, which, GroupFor(which).slope->currentIndex())) {
    Applied();
  }
}

void XOverDlg::OnCharacteristic(Crossover which, int characteristic) {
  if (ApplyCrossoverCharacteristic({*data_, output_, false}, which, characteristic)) {
    Applied();
  }
}

void XOverDlg::Applied() {
  if (graph_ != nullptr) {
    // -1 redraws every element, since any of the crossover settings may have changed.
    graph_->Redraw(-1);
  }
  emit edited(output_);
}

void XOverDlg::keyPressEvent(QKeyEvent* event) {
  // Keys not handled by TakeFocusOnEnterOrEscape fall through to QWidget.
  if (!TakeFocusOnEnterOrEscape(*this, event)) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace korvex
