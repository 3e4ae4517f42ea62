#include "settings/ModeDlg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "session/DeviceSession.h"

namespace korvex {

ModeDlg::ModeDlg(DeviceSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Signal Gen"));
  auto* layout = new QVBoxLayout(this);
  modes_ = new QButtonGroup(this);
  const std::array<QString, 3> captions{QStringLiteral("Normal"), QStringLiteral("Pink Noise"),
                                        QString::fromUtf8("Tones\xEF\xBC\x9A")};
  auto* toneRow = new QHBoxLayout;
  for (int mode = kNormal; mode <= kTone; ++mode) {
    auto* button = new QRadioButton(captions.at(static_cast<std::size_t>(mode)), this);
    modes_->addButton(button, mode);
    if (mode == kTone) {
      toneRow->addWidget(button);
    } else {
      layout->addWidget(button);
    }
  }
  // Integer entry; the data set clamps to 20..20000 Hz when the tone is applied.
  frequency_ = new QLineEdit(this);
  frequency_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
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
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  const CAudio_Data& data = session_.Data();
  const int mode = std::clamp(data.GetGenMode(), kNormal, kTone);
  modes_->button(mode)->setChecked(true);
  frequency_->setText(QString::number(data.GetGenFrequency()));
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
  return modes_->checkedId();
}

void ModeDlg::OnModeClicked(int mode) {
  frequency_->setReadOnly(mode != kTone);
}

void ModeDlg::Apply() {
  const int mode = ChosenMode();
  const int typed = frequency_->text().toInt();
  const CAudio_Data& data = session_.Data();
  if (mode == data.GetGenMode() && typed == data.GetGenFrequency()) {
    return;
  }
  session_.ApplyGenerator(mode, typed);
  if (mode == kTone && session_.Linked()) {
    frequency_->setText(QString::number(data.GetGenFrequency()));  // as clamped and sent
  }
}

}  // namespace korvex
