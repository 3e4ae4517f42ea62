/*
 * Gives each channel column a fader and three number fields (time, metres, feet), all holding the
 * same delay code; each field's mode decides how it displays that code. An edit from any of the
 * four widgets goes through Apply. Apply echoes the code to all four, writes the record only if
 * the code differs, and then copies it to linked peers. The temperature header sends spin edits,
 * and field edits when the row allows, to ApplyTemperature, which moves only the distance readings
 * and writes the temperature item. LoadColumn reads both the temperature and the record's delay.
 */
#include "editors/DelayPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/Frame.h"
#include "controls/Fader.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

namespace korvex {

namespace {

constexpr int kFieldWidth = 84;

struct ScaleModes {
  int time;
  int metres;
  int feet;
};

// The row's scale chooses fine or coarse display modes; the constructor picks the matching maximum
// code from the same scale.
ScaleModes ModesOf(DelayScale scale) {
  if (scale == DelayScale::kFine) {
    return {num_mode::kFineDelayTime, num_mode::kFineDelayMetres, num_mode::kFineDelayFeet};
  }
  return {num_mode::kCoarseDelayTime, num_mode::kCoarseDelayMetres, num_mode::kCoarseDelayFeet};
}

}  // namespace

DelayPage::DelayPage(ChannelPageHost& host, const DelayPageRow& row, QWidget* parent)
    : ChannelPage(host, row.columns, row.link, parent),
      row_(row),
      maximum_(row.scale == DelayScale::kFine ? kFineDelayMax : kCoarseDelayMax) {
  AddHeader(BuildTemperature());
  const ScaleModes modes = ModesOf(row_.scale);
  // The order must match the Field enum (kTime 0, kMetres 1, kFeet 2), because both arrays are
  // indexed by f.
  const std::array<int, 3> fieldModes{modes.time, modes.metres, modes.feet};
  const std::array<QString, 3> labels{
      row_.capitalLabels ? QStringLiteral("Ms") : QStringLiteral("ms"), QStringLiteral("m"),
      row_.capitalLabels ? QStringLiteral("FT") : QStringLiteral("ft")};
  for (int i = 0; i < ColumnCount(); ++i) {
    auto* fader = new Fader(this);
    fader->SetCodeRange(maximum_);
    ColumnLayout(i)->addWidget(fader, 1, Qt::AlignHCenter);
    Fields fields{};
    auto* grid = new QGridLayout();
    for (int f = kTime; f <= kFeet; ++f) {
      auto* field = new NumEdit(this);
      field->SetRange(0, maximum_);
      field->setMaximumWidth(kFieldWidth);
      field->SetMode(fieldModes[static_cast<std::size_t>(f)]);
      grid->addWidget(field, f, 0);
      grid->addWidget(new QLabel(labels[static_cast<std::size_t>(f)], this), f, 1);
      fields[static_cast<std::size_t>(f)] = field;
      // Typed edits pass true and fader moves pass false; FollowLinks receives that flag.
      connect(field, &NumEdit::valueChanged, this, [this, i](int code) { Apply(i, code, true); });
    }
    ColumnLayout(i)->addLayout(grid);
    faders_.push_back(fader);
    fields_.push_back(fields);
    connect(fader, &Fader::codeChanged, this, [this, i](int code) { Apply(i, code, false); });
  }
}

QWidget* DelayPage::BuildTemperature() {
  auto* header = new QWidget(this);
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Temp"), header));
  temperatureField_ = new NumEdit(header);
  temperatureField_->SetMode(num_mode::kTemperature);
  temperatureSpin_ = new NumSpin(header);
  temperatureSpin_->SetBuddy(temperatureField_);
  temperatureSpin_->SetRange(0, kTemperatureMax);
  layout->addWidget(temperatureField_);
  layout->addWidget(temperatureSpin_);
  layout->addStretch(1);
  // The header is always built and loaded, but is shown only when the row says so.
  header->setVisible(row_.temperatureShown);
  connect(temperatureSpin_, &NumSpin::valueChanged, this, &DelayPage::ApplyTemperature);
  // Without temperatureWheel, only the spin applies a temperature; typing into the field does not.
  if (row_.temperatureWheel) {
    connect(temperatureField_, &NumEdit::valueChanged, this, &DelayPage::ApplyTemperature);
  }
  return header;
}

Fader* DelayPage::FaderOf(int channel) const {
  return faders_.at(static_cast<std::size_t>(channel));
}

NumEdit* DelayPage::FieldOf(int channel, Field field) const {
  return fields_.at(static_cast<std::size_t>(channel)).at(static_cast<std::size_t>(field));
}

void DelayPage::LoadColumn(int channel) {
  // Every column load reads the temperature again and resets the spin and that column's distance
  // fields.
  const int celsius = Data().GetTemperature();
  temperatureSpin_->SetValue(celsius);
  FieldOf(channel, kMetres)->SetTemperature(celsius);
  FieldOf(channel, kFeet)->SetTemperature(celsius);
  ShowCode(channel, WithRecord(channel, [](auto& record) { return record.GetDelay(); }));
}

void DelayPage::ShowCode(int channel, int code) {
  for (NumEdit* field : fields_.at(static_cast<std::size_t>(channel))) {
    field->SetValue(code);
  }
  FaderOf(channel)->SetCode(code);
}

void DelayPage::Apply(int channel, int code, bool typed) {
  // All four widgets are updated first, so they agree even when the record already holds the code.
  ShowCode(channel, code);
  const bool changed = WithRecord(channel, [code](auto& record) {
    if (record.GetDelay() == code) {
      return false;
    }
    record.SetDelay(code);
    return true;
  });
  // Peers are followed only when this record changed, and then they are written without their own
  // comparison.
  if (changed) {
    FollowLinks(channel, typed, [this, code](int peer) {
      WithRecord(peer, [code](auto& record) { record.SetDelay(code); });
    });
  }
}

void DelayPage::ApplyTemperature(int celsius) {
  // Out-of-range values and the current temperature return early, so setting the same value sends
  // no write.
  if (celsius < 0 || celsius > kTemperatureMax || celsius == Data().GetTemperature()) {
    return;
  }
  // The spin is set because the edit may have come from the field.
  temperatureSpin_->SetValue(celsius);
  // Every column's metres and feet fields switch to the new temperature; no delay code changes.
  for (const Fields& fields : fields_) {
    fields[kMetres]->SetTemperature(celsius);
    fields[kFeet]->SetTemperature(celsius);
  }
  Data().SetTemperature(celsius);
  Host().SendSystemItem(item::kTemperature);
}

}  // namespace korvex
