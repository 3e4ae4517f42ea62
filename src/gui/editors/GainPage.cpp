/*
 * Builds a gain fader and an offset dB field for each channel column and keeps both in step with
 * that channel's record. LoadColumn fills the two controls from the record's gain. A fader move or
 * a typed value goes through Apply, which copies the code into both controls and writes the record
 * only if the code differs. After a real change it passes the new code on to linked peers and asks
 * the host to redraw the curves.
 */
#include "editors/GainPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/Fader.h"
#include "controls/NumEdit.h"

namespace korvex {

namespace {

constexpr double kGainStep = 0.1;
constexpr int kFieldWidth = 64;

}  // namespace

GainPage::GainPage(ChannelPageHost& host, const GainPageRow& row, QWidget* parent)
    : ChannelPage(host, row.columns, row.link, parent), row_(row) {
  // Columns are built in index order, so faders_[i] and fields_[i] belong to channel i, and
  // FaderOf and FieldOf index on that.
  for (int i = 0; i < ColumnCount(); ++i) {
    auto* fader = new Fader(this);
    fader->SetCodeRange(row_.maximum);
    auto* field = new NumEdit(this);
    field->SetMode(num_mode::kOffset);
    field->SetStep(kGainStep);
    field->SetOffset(row_.offset);
    field->SetRange(0, row_.maximum);
    field->setMaximumWidth(kFieldWidth);
    auto* unit = new QHBoxLayout();
    unit->addWidget(field);
    unit->addWidget(new QLabel(QStringLiteral("dB"), this));
    ColumnLayout(i)->addWidget(fader, 1, Qt::AlignHCenter);
    ColumnLayout(i)->addLayout(unit);
    faders_.push_back(fader);
    fields_.push_back(field);
    // Each lambda captures its column index. Fader moves are passed as untyped (false) and field
    // entries as typed (true); only FollowLinks sees that flag.
    connect(fader, &Fader::codeChanged, this, [this, i](int code) { Apply(i, code, false); });
    connect(field, &NumEdit::valueChanged, this, [this, i](int code) { Apply(i, code, true); });
  }
}

Fader* GainPage::FaderOf(int channel) const {
  return faders_.at(static_cast<std::size_t>(channel));
}

NumEdit* GainPage::FieldOf(int channel) const {
  return fields_.at(static_cast<std::size_t>(channel));
}

void GainPage::LoadColumn(int channel) {
  const int code = WithRecord(channel, [](auto& record) { return record.GetGain(); });
  FaderOf(channel)->SetCode(code);
  FieldOf(channel)->SetValue(code);
}

void GainPage::OnChannelChosen(int channel) {
  if (row_.focusOnSelect) {
    FieldOf(channel)->setFocus(Qt::OtherFocusReason);
  }
}

void GainPage::Apply(int channel, int code, bool typed) {
  FaderOf(channel)->SetCode(code);
  FieldOf(channel)->SetValue(code);
  // WithRecord hands back the lambda's result. An unchanged gain gives false, so nothing is passed
  // to peers and no redraw is asked for.
  const bool changed = WithRecord(channel, [code](auto& record) {
    if (record.GetGain() == code) {
      return false;
    }
    record.SetGain(code);
    return true;
  });
  if (!changed) {
    return;
  }
  // Peers are written with SetGain directly, with no equality check of their own.
  FollowLinks(channel, typed, [this, code](int peer) {
    WithRecord(peer, [code](auto& record) { record.SetGain(code); });
  });
  Host().CurvesChanged();
}

}  // namespace korvex
