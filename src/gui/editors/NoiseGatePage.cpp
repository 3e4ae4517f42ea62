/*
 * Builds, for each input, a gate threshold fader and a typed field with a NumSpin buddy. Fader,
 * spin and field all go through Apply. Apply copies the code into the spin and fader, writes the
 * record only if it differs and then passes the input to FollowLinks. LoadColumn sets the spin and
 * fader from the record's gate threshold. The page always links by groups, whatever its row says.
 */
#include "editors/NoiseGatePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/Fader.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

namespace korvex {

namespace {

// The field shows the code minus 120 in whole steps, so code 0 reads -120.
constexpr double kGateOffset = 120.0;
constexpr double kGateStep = 1.0;
constexpr int kFieldWidth = 56;

}  // namespace

NoiseGatePage::NoiseGatePage(ChannelPageHost& host, const GatePageRow& row, QWidget* parent)
    : ChannelPage(host, row.columns, LinkRule::kGroups, parent), row_(row) {
  for (int i = 0; i < ColumnCount(); ++i) {
    auto* fader = new Fader(this);
    fader->SetCodeRange(kGateThresholdMax);
    auto* field = new NumEdit(this);
    field->SetMode(num_mode::kOffset);
    field->SetOffset(kGateOffset);
    field->SetStep(kGateStep);
    field->setMaximumWidth(kFieldWidth);
    auto* spin = new NumSpin(this);
    // The field is the spin's buddy, so LoadColumn and Apply set only the spin and the fader.
    spin->SetBuddy(field);
    spin->SetRange(0, kGateThresholdMax);
    auto* unit = new QHBoxLayout();
    unit->addWidget(field);
    unit->addWidget(spin);
    unit->addWidget(new QLabel(QStringLiteral("dbu"), this));
    ColumnLayout(i)->addWidget(fader, 1, Qt::AlignHCenter);
    ColumnLayout(i)->addLayout(unit);
    faders_.push_back(fader);
    fields_.push_back(field);
    spins_.push_back(spin);
    connect(fader, &Fader::codeChanged, this, [this, i](int code) { Apply(i, code, false); });
    // Spin arrows count as untyped changes, as fader moves do. Only the field passes typed=true to
    // FollowLinks.
    connect(spin, &NumSpin::valueChanged, this, [this, i](int code) { Apply(i, code, false); });
    connect(field, &NumEdit::valueChanged, this, [this, i](int code) { Apply(i, code, true); });
  }
}

Fader* NoiseGatePage::FaderOf(int input) const {
  return faders_.at(static_cast<std::size_t>(input));
}

NumEdit* NoiseGatePage::FieldOf(int input) const {
  return fields_.at(static_cast<std::size_t>(input));
}

NumSpin* NoiseGatePage::SpinOf(int input) const {
  return spins_.at(static_cast<std::size_t>(input));
}

void NoiseGatePage::LoadColumn(int input) {
  const int code = Data().GetInput(input).GetGateThreshold();
  SpinOf(input)->SetValue(code);
  FaderOf(input)->SetCode(code);
}

void NoiseGatePage::OnChannelChosen(int input) {
  FieldOf(input)->setFocus(Qt::OtherFocusReason);
}

void NoiseGatePage::Apply(int input, int code, bool typed) {
  // The controls are brought in line before the equality check, so they match even when the record
  // already holds the code.
  SpinOf(input)->SetValue(code);
  FaderOf(input)->SetCode(code);
  CAudio_InData& record = Data().GetInput(input);
  if (record.GetGateThreshold() == code) {
    return;
  }
  // The cast to one byte relies on codes staying within 0..kGateThresholdMax, the fader and spin
  // range.
  record.SetGateThreshold(static_cast<std::uint8_t>(code));
  FollowLinks(input, typed);
}

}  // namespace korvex
