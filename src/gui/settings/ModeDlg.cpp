/*
 * Presents three radio buttons in a QButtonGroup whose ids are the mode numbers, plus a NumEdit
 * for the tone frequency, all starting from the generator state in the session's data set.
 * Clicking a radio button only switches whether the frequency can be edited. Nothing is sent until
 * Apply, which Go and OK both run. Apply hands the mode and frequency to
 * DeviceSession::ApplyGenerator only when they differ from the data set.
 */
#include "settings/ModeDlg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "controls/NumEdit.h"
#include "session/DeviceSession.h"

namespace korvex {

ModeDlg::ModeDlg(DeviceSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Signal Gen"));
  auto* layout = new QVBoxLayout(this);
  modes_ = new QButtonGroup(this);
  const std::array<QString, 3> captions{QStringLiteral("Normal"), QStringLiteral("Pink Noise"),
                                        QString::fromUtf8("Tones\xEF\xBC\x9A")};
  auto* toneRow = new QHBoxLayout;
  // Each button's id equals its mode, 0 to 2, so checkedId and the data set share one numbering.
  // The tone button shares its row with the frequency field.
  for (int mode = kNormal; mode <= kTone; ++mode) {
    auto* button = new QRadioButton(captions.at(static_cast<std::size_t>(mode)), this);
    modes_->addButton(button, mode);
    if (mode == kTone) {
      toneRow->addWidget(button);
    } else {
      layout->addWidget(button);
    }
  }
  frequency_ = new NumEdit(this);
  frequency_->SetMode(num_mode::kInteger);
  frequency_->SetRange(kMinFrequency, kMaxFrequency);
  frequency_->setMaximumWidth(80);
  toneRow->addWidget(frequency_);
  toneRow->addWidget(new QLabel(QStringLiteral("Hz"), this));
  toneRow->addStretch();
  layout->addLayout(toneRow);

  auto* buttons = new QHBoxLayout;
  go_ = new QPushButton(QStringLiteral("Go"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* button : {go_, ok_, cancel_}) {
    // Not auto-default, so Enter in the frequency field does not press Go, OK or Cancel.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  const CAudio_Data& audio = session_.Data();
  // Clamped because button(mode) is null for an id outside 0..2. A stored 5 shows as the tone
  // button, and a stored -1 shows as Normal.
  const int mode = std::clamp(audio.GetGenMode(), kNormal, kTone);
  modes_->button(mode)->setChecked(true);
  // The stored frequency is shown even when the field is read-only.
  frequency_->SetValue(audio.GetGenFrequency());
  frequency_->setReadOnly(mode != kTone);

  connect(modes_, &QButtonGroup::idClicked, this, &ModeDlg::OnModeClicked);
  connect(go_, &QPushButton::clicked, this, &ModeDlg::Apply);
  connect(ok_, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &ModeDlg::reject);
}

QRadioButton* ModeDlg::ModeButton(int mode) const {
  return static_cast<QRadioButton*>(modes_->button(mode));
}

int ModeDlg::ChosenMode() const {
  // The group is exclusive and one button is checked in the constructor, so the id is always 0..2
  // here.
  return modes_->checkedId();
}

void ModeDlg::OnModeClicked(int mode) {
  frequency_->setReadOnly(mode != kTone);
}

void ModeDlg::Apply() {
  const int mode = ChosenMode();
  frequency_->Commit();  // typing still in the field counts, clamped to the range
  const int typed = frequency_->GetValue();
  const CAudio_Data& audio = session_.Data();
  // Example: with a 1000 Hz tone stored, Go with 1000 still typed sends nothing, while 1001 sends
  // both values. A typed value outside 20..20000 has already been clamped by Commit.
  if (mode == audio.GetGenMode() && typed == audio.GetGenFrequency()) {
    return;
  }
  session_.ApplyGenerator(mode, typed);
}

}  // namespace korvex
