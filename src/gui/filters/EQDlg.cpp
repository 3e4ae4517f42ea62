/*
 * Builds a row of eight band columns and keeps them in step with one channel's EQ chain. Before
 * use, call Attach, SetChannel, InitRanges and LoadChannel in that order. Chain and Band return
 * null until a data set is attached. Each handler reads its widget and returns early when the
 * filter already holds that value. Otherwise it writes the filter, copies the value to peer
 * filters through ApplyToLinked, and ends with Applied, which redraws the graph for that band and
 * emits edited. RefreshBand runs the other way: it reads a filter that a graph drag changed and
 * pushes it into the widgets and peers.
 */
#include "filters/EQDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "base/DataDefine.h"
#include "controls/FocusKeys.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "filters/FilterLinks.h"
#include "model/Audio_Data.h"
#include "model/EqImport.h"

namespace korvex {

namespace {

// One gain index step is 0.1 dB, shifted down by 30, so index 300 reads 0 dB and index 450 reads
// +15 dB.
constexpr double kGainStep = 0.1;
constexpr double kGainOffset = 30.0;  // gain index 0 .. 450 is -30 .. +15 dB

template <typename Field>
Field* Sized(Field* field, int width) {
  field->setFixedWidth(width);
  return field;
}

}  // namespace

EQDlg::EQDlg(QWidget* parent) : QWidget(parent) {
  // Lets the panel itself hold keyboard focus, which keyPressEvent and mousePressEvent depend on.
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // All eight columns are built once. LoadChannel later hides the ones past the chain's band count
  // and does not rebuild them.
  for (int b = 0; b < kColumns; ++b) {
    BuildColumn(b);
    layout->addWidget(columns_[static_cast<std::size_t>(b)].box);
  }
  layout->addStretch(1);
}

void EQDlg::BuildColumn(int band) {
  // at() throws for a band outside 0..7.
  Column& c = columns_.at(static_cast<std::size_t>(band));
  c.box = new SxGroupBox(QStringLiteral("EQ%1").arg(band + 1), this);
  c.box->setFixedSize(kColumnWidth, kHeight);
  auto* grid = new QGridLayout(c.box);
  grid->setContentsMargins(6, 18, 6, 6);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(4);

  c.type = new QComboBox(c.box);
  c.type->addItems(
      {QStringLiteral("PEQ"), QStringLiteral("Lo -- Shf"), QStringLiteral("Hi -- Shf")});
  grid->addWidget(c.type, 0, 0, 1, 3);

  // Puts the edit, spinner and label in grid columns 0, 1 and 2 of one row. The handlers read the
  // spinner's value, not the edit's.
  auto addField = [&](int row, NumEdit*& field, NumSpin*& spin, QLabel* label) {
    field = Sized(new NumEdit(c.box), 62);
    spin = new NumSpin(c.box);
    spin->setFixedSize(16, 22);
    spin->SetBuddy(field);
    grid->addWidget(field, row, 0);
    grid->addWidget(spin, row, 1);
    grid->addWidget(label, row, 2);
  };
  addField(1, c.frequency, c.frequencySpin, new QLabel(QStringLiteral("Hz"), c.box));
  // The unit label is kept so that ShowTypeLayout can relabel row 2. The slope combo shares cell
  // (2,0) with the bandwidth edit, and only one of the two is shown at a time.
  c.unit = new QLabel(QStringLiteral("BW"), c.box);
  addField(2, c.bandwidth, c.bandwidthSpin, c.unit);
  c.slope = Sized(new QComboBox(c.box), 62);
  c.slope->addItems({QString::fromStdString(ShelfSlopeComboText(0)),
                     QString::fromStdString(ShelfSlopeComboText(1))});
  c.slope->hide();
  grid->addWidget(c.slope, 2, 0);
  addField(3, c.q, c.qSpin, new QLabel(QStringLiteral("Q"), c.box));
  addField(4, c.gain, c.gainSpin, new QLabel(QStringLiteral("dB"), c.box));
  c.bypass = new QCheckBox(QStringLiteral("Bypass"), c.box);
  grid->addWidget(c.bypass, 5, 0, 1, 3);

  // activated and clicked fire only on user action, so the setCurrentIndex and setChecked calls in
  // FillColumn and the handlers never re-enter these slots.
  connect(c.type, &QComboBox::activated, this, [this, band] { OnType(band); });
  connect(c.slope, &QComboBox::activated, this, [this, band] { OnSlope(band); });
  connect(c.bypass, &QCheckBox::clicked, this, [this, band] { OnBypass(band); });
  // The edit and its spinner both lead to the same handler. A second call for the same value finds
  // the filter already equal and returns.
  connect(c.frequency, &NumEdit::valueChanged, this, [this, band] { OnFrequency(band); });
  connect(c.frequencySpin, &NumSpin::valueChanged, this, [this, band] { OnFrequency(band); });
  connect(c.bandwidth, &NumEdit::valueChanged, this, [this, band] { OnBandwidth(band, false); });
  connect(c.bandwidthSpin, &NumSpin::valueChanged, this,
          [this, band] { OnBandwidth(band, false); });
  connect(c.q, &NumEdit::valueChanged, this, [this, band] { OnBandwidth(band, true); });
  connect(c.qSpin, &NumSpin::valueChanged, this, [this, band] { OnBandwidth(band, true); });
  connect(c.gain, &NumEdit::valueChanged, this, [this, band] { OnGain(band); });
  connect(c.gainSpin, &NumSpin::valueChanged, this, [this, band] { OnGain(band); });
}

void EQDlg::Attach(CAudio_Data* dataSet, CFStatic* graph) {
  data_ = dataSet;
  graph_ = graph;
}

void EQDlg::SetChannel(bool isInput, int channel) {
  isInput_ = isInput;
  // A channel out of range lands on the nearest valid one: -1 becomes 0, and 99 becomes the last
  // input or output.
  channel_ = std::clamp(channel, 0, (isInput ? CAudio_Data::kInputs : CAudio_Data::kOutputs) - 1);
}

void EQDlg::InitRanges() {
  // Only the 4x8 family has the fine bandwidth scale; every other model type (also one the
  // data set never produces) gets the coarse one.
  const bool fine = data_ != nullptr && IsFineScale(data_->GetModelType());
  const int lastStep = (fine ? kFineSteps : kCoarseSteps) - 1;
  for (Column& c : columns_) {
    // Every column is set up, hidden ones included, so a later LoadChannel with more bands needs
    // no second call.
    c.frequencySpin->SetRange(kMinFrequency, kMaxFrequency);
    c.frequency->SetMode(num_mode::kInteger);
    c.bandwidthSpin->SetRange(0, lastStep);
    c.bandwidth->SetMode(fine ? num_mode::kFineBandwidth : num_mode::kCoarseBandwidth);
    c.qSpin->SetRange(0, lastStep);
    c.q->SetMode(fine ? num_mode::kFineQ : num_mode::kCoarseQ);
    c.gain->SetStep(kGainStep);
    c.gain->SetOffset(kGainOffset);
    c.gainSpin->SetRange(0, kBandGainIndexMax);
    c.gain->SetMode(num_mode::kOffset);
  }
}

CEQ* EQDlg::Chain() const {
  if (data_ == nullptr) {
    return nullptr;
  }
  return isInput_ ? &data_->GetInput(channel_).GetEQ() : &data_->GetOutput(channel_).GetEQ();
}

CFilter* EQDlg::Band(int band) const {
  CEQ* chain = Chain();
  // Null when no data set is attached or the band is past the chain's count, for example band 6 on
  // a 6-band output chain.
  return chain != nullptr && band >= 0 && band < chain->BandCount() ? &chain->GetAt(band) : nullptr;
}

int EQDlg::BandCount() const {
  const CEQ* chain = Chain();
  // Capping at kColumns keeps every band index inside columns_.
  return chain != nullptr ? std::min(chain->BandCount(), kColumns) : 0;
}

void EQDlg::LoadChannel() {
  if (data_ == nullptr) {
    return;
  }
  if (graph_ != nullptr) {
    if (isInput_) {
      graph_->SetCurrentInput(channel_);
    } else {
      graph_->SetCurrentOutput(channel_);
    }
  }
  for (int b = 0; b < kColumns; ++b) {
    const bool used = b < BandCount();
    columns_[static_cast<std::size_t>(b)].box->setVisible(used);
    if (used) {
      FillColumn(b);
    }
  }
}

void EQDlg::FillColumn(int band) {
  // No null check is needed because LoadChannel calls this only for b < BandCount(), which makes
  // Band non-null.
  const CFilter& f = *Band(band);
  Column& c = columns_.at(static_cast<std::size_t>(band));
  // A stored type or slope outside the combo's items shows as the nearest one, so type 5 shows "Hi
  // -- Shf".
  c.type->setCurrentIndex(std::clamp(f.GetType(), 0, 2));
  c.slope->setCurrentIndex(std::clamp(f.GetSlope(), 0, 1));
  // The bandwidth and Q spinners both show the one stored bandwidth index. They are two views of
  // one value.
  c.bandwidthSpin->SetValue(f.GetBandwidthIndex());
  c.qSpin->SetValue(f.GetBandwidthIndex());
  c.frequencySpin->SetValue(f.GetFrequency());
  ShowTypeLayout(band, f.GetType());
  c.bypass->setChecked(f.GetFlat() != 0);
  // While the band is flat, the spinner shows kFlatGainIndex and the stored gain index stays
  // untouched.
  c.gainSpin->SetValue(f.GetFlat() != 0 ? kFlatGainIndex : f.GetGainIndex());
}

void EQDlg::ShowTypeLayout(int band, int type) {
  Column& c = columns_.at(static_cast<std::size_t>(band));
  // Either shelf type gets the slope combo in place of the bandwidth field, and Q is greyed out.
  const bool parametric = type == filter_type::kParametric;
  c.slope->setVisible(!parametric);
  c.bandwidth->setVisible(parametric);
  c.bandwidthSpin->setVisible(parametric);
  c.unit->setText(parametric ? QStringLiteral("Oct") : QStringLiteral("dB"));
  c.q->setEnabled(parametric);
  c.qSpin->setEnabled(parametric);
}

void EQDlg::RefreshBand(int band) {
  CFilter* f = Band(band);
  if (f == nullptr) {
    return;
  }
  Column& c = columns_.at(static_cast<std::size_t>(band));
  // Only frequency, gain and bandwidth are copied to the peers; their type, slope and flat flag
  // are left as they are.
  const int frequency = f->GetFrequency();
  const int bandwidth = f->GetBandwidthIndex();
  const int gain = f->GetGainIndex();
  c.frequencySpin->SetValue(frequency);
  c.bandwidthSpin->SetValue(bandwidth);
  c.qSpin->SetValue(bandwidth);
  c.gainSpin->SetValue(gain);
  c.bypass->setChecked(f->GetFlat() != 0);
  ApplyToLinked(*data_, isInput_, channel_, band, [&](CFilter& peer) {
    peer.SetFrequency(frequency);
    peer.SetGainIndex(gain);
    peer.SetBandwidthIndex(bandwidth);
  });
  Applied(band);
}

bool EQDlg::ApplyImport(const EqImportPlan& plan) {
  // A refused plan returns before any reload, redraw or signal.
  if (data_ == nullptr || !EqImport::Apply(*data_, plan)) {
    return false;
  }
  // An import can change every band, so all columns are refilled and the whole graph is redrawn,
  // not one band.
  LoadChannel();
  if (graph_ != nullptr) {
    graph_->Redraw();
  }
  emit edited(isInput_, channel_);
  return true;
}

void EQDlg::Applied(int band) {
  if (graph_ != nullptr) {
    graph_->Redraw(band);
  }
  emit edited(isInput_, channel_);
}

// --- Handlers: each applies a changed value to the band and its linked peers ---------------

void EQDlg::OnType(int band) {
  CFilter* f = Band(band);
  const int type = columns_.at(static_cast<std::size_t>(band)).type->currentIndex();
  if (f == nullptr || type == f->GetType()) {
    return;
  }
  // The row-2 widgets are swapped at once here because FillColumn is not rerun after an edit.
  f->SetType(type);
  ShowTypeLayout(band, type);
  ApplyToLinked(*data_, isInput_, channel_, band, [type](CFilter& peer) { peer.SetType(type); });
  Applied(band);
}

void EQDlg::OnFrequency(int band) {
  CFilter* f = Band(band);
  const int hz = columns_.at(static_cast<std::size_t>(band)).frequencySpin->GetValue();
  if (f == nullptr || hz == f->GetFrequency()) {
    return;
  }
  f->SetFrequency(hz);
  ApplyToLinked(*data_, isInput_, channel_, band, [hz](CFilter& peer) { peer.SetFrequency(hz); });
  Applied(band);
}

void EQDlg::OnBandwidth(int band, bool fromQ) {
  CFilter* f = Band(band);
  Column& c = columns_.at(static_cast<std::size_t>(band));
  // fromQ tells which spinner supplied the step. The other spinner is then set to the same step so
  // that both keep showing one value.
  const int step = (fromQ ? c.qSpin : c.bandwidthSpin)->GetValue();
  if (f == nullptr || step == f->GetBandwidthIndex()) {
    return;
  }
  // The filter is written before the other spinner is updated, so a value echoed back by that
  // spinner matches the filter and returns early.
  f->SetBandwidthIndex(step);
  (fromQ ? c.bandwidthSpin : c.qSpin)->SetValue(step);
  ApplyToLinked(*data_, isInput_, channel_, band,
                [step](CFilter& peer) { peer.SetBandwidthIndex(step); });
  Applied(band);
}

void EQDlg::OnGain(int band) {
  CFilter* f = Band(band);
  Column& c = columns_.at(static_cast<std::size_t>(band));
  const int index = c.gainSpin->GetValue();
  if (f == nullptr || index == f->GetGainIndex()) {
    return;
  }
  f->SetGainIndex(index);
  // Only the checkbox follows the gain here, ticked exactly when the index equals kFlatGainIndex;
  // SetFlat is not called.
  c.bypass->setChecked(index == kFlatGainIndex);
  ApplyToLinked(*data_, isInput_, channel_, band,
                [index](CFilter& peer) { peer.SetGainIndex(index); });
  Applied(band);
}

void EQDlg::OnSlope(int band) {
  CFilter* f = Band(band);
  const int slope = columns_.at(static_cast<std::size_t>(band)).slope->currentIndex();
  if (f == nullptr || slope == f->GetSlope()) {
    return;
  }
  f->SetSlope(slope);
  ApplyToLinked(*data_, isInput_, channel_, band, [slope](CFilter& peer) { peer.SetSlope(slope); });
  Applied(band);
}

void EQDlg::OnBypass(int band) {
  CFilter* f = Band(band);
  Column& c = columns_.at(static_cast<std::size_t>(band));
  const int flat = c.bypass->isChecked() ? 1 : 0;
  if (f == nullptr) {
    return;
  }
  // Peers are written only when the flag really changes.
  if (flat != f->GetFlat()) {
    f->SetFlat(flat);
    ApplyToLinked(*data_, isInput_, channel_, band, [flat](CFilter& peer) { peer.SetFlat(flat); });
  }
  // A 0 dB band stays flat whatever the box said.
  c.bypass->setChecked(f->GetFlat() != 0);
  c.gainSpin->SetValue(f->GetFlat() != 0 ? kFlatGainIndex : f->GetGainIndex());
  // Applied runs even when the flag did not change, so every click redraws the graph and emits
  // edited.
  Applied(band);
}

// --- Keyboard and focus -----------------------------------------------------------------------

void EQDlg::keyPressEvent(QKeyEvent* event) {
  // Keys that TakeFocusOnEnterOrEscape does not handle go on to QWidget's default handling.
  if (!TakeFocusOnEnterOrEscape(*this, event)) {
    QWidget::keyPressEvent(event);
  }
}

void EQDlg::mousePressEvent(QMouseEvent* event) {
  // A click on the panel's empty area moves focus to the panel, away from any field being typed
  // in.
  setFocus();
  QWidget::mousePressEvent(event);
}

}  // namespace korvex
