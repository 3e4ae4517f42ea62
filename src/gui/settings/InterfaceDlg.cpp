/*
 * Builds a dark-palette dialog with backlight and temperature choosers, four interface text fields
 * and an Update button, all starting from the session's data set. A chooser change is stored in
 * the data set and sent as a single system item straight away. Update copies the texts into the
 * data set and sends them with a completion callback. The button stays disabled until the answer
 * comes back through the event loop, and a confirmed answer reports success and accepts the
 * dialog. Messages go through DialogPrompts, which SetPrompts can replace.
 */
#include "settings/InterfaceDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Frame.h"
#include "session/DeviceSession.h"
#include "session/ModelProfile.h"

namespace korvex {

InterfaceDlg::InterfaceDlg(DeviceSession& session, QWidget* parent)
    : QDialog(parent), session_(session), prompts_(DialogPrompts::MessageBoxes()) {
  setWindowTitle(QStringLiteral("System"));
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  look.setColor(QPalette::WindowText, Qt::white);
  setPalette(look);
  // The layout starts empty. BuildChoosers, BuildTexts and the bottom row fill it in that order,
  // each reaching it through layout().
  new QVBoxLayout(this);
  BuildChoosers();
  BuildTexts();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Version:1.02"), this));
  bottom->addStretch();
  update_ = new QPushButton(QStringLiteral("Update"), this);
  update_->setAutoDefault(false);
  bottom->addWidget(update_);
  static_cast<QVBoxLayout*>(layout())->addLayout(bottom);
  connect(update_, &QPushButton::clicked, this, &InterfaceDlg::OnUpdate);
}

void InterfaceDlg::BuildChoosers() {
  auto* form = new QFormLayout;
  backlight_ = new QComboBox(this);
  FillBacklightChooser(*backlight_, session_.Data());
  temperature_ = new QComboBox(this);
  // The index equals the degrees. There are 51 entries, "0C" at index 0 through "50C" at index 50,
  // so OnTemperature passes the index on as the temperature.
  for (int celsius = 0; celsius <= kMaxTemperature; ++celsius) {
    temperature_->addItem(QStringLiteral("%1C").arg(celsius));
  }
  // Set before the signals are connected, so the start value is not sent back.
  temperature_->setCurrentIndex(session_.Data().GetTemperature());
  form->addRow(QStringLiteral("BackLight"), backlight_);
  form->addRow(QStringLiteral("Temperature"), temperature_);
  static_cast<QVBoxLayout*>(layout())->addLayout(form);
  connect(backlight_, &QComboBox::currentIndexChanged, this, &InterfaceDlg::OnBacklight);
  connect(temperature_, &QComboBox::currentIndexChanged, this, &InterfaceDlg::OnTemperature);
}

void InterfaceDlg::BuildTexts() {
  auto* group = new QGroupBox(QStringLiteral("Interface Information"), this);
  auto* form = new QFormLayout(group);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i] = new QLineEdit(group);
    fields_[i]->setMaxLength(kTextLength);
    fields_[i]->setMinimumWidth(200);
    form->addRow(QStringLiteral("Interface%1 :").arg(i + 1), fields_[i]);
  }
  ShowInterfaceTexts(fields_, session_.Data());
  layout()->addWidget(group);
}

void InterfaceDlg::OnBacklight(int index) {
  // An index of -1 comes only from an emptied combo. Every other index is stored and sent,
  // including the one already held.
  if (index < 0) {
    return;
  }
  session_.Data().SetBacklight(index);
  session_.SendSystemItem(item::kBacklight);
}

void InterfaceDlg::OnTemperature(int celsius) {
  if (celsius < 0) {
    return;
  }
  session_.Data().SetTemperature(celsius);
  session_.SendSystemItem(item::kTemperature);
}

void InterfaceDlg::OnUpdate() {
  TakeInterfaceTexts(fields_, session_.Data());
  // The answer arrives inside the engine's bookkeeping; it is acted on from the event loop, and
  // only while this dialog still exists.
  auto answered = [dialog = QPointer<InterfaceDlg>(this)](bool result) {
    // The QPointer becomes null once the dialog is destroyed, so a late answer is dropped. It is
    // checked again inside the queued call, because the dialog can be destroyed in between.
    if (dialog) {
      QMetaObject::invokeMethod(
          dialog.data(), [dialog, result] { dialog->OnUpdateAnswered(result); },
          Qt::QueuedConnection);
    }
  };
  // On a false return the user is told to link and Update stays enabled. The texts already copied
  // into the data set remain there.
  if (!session_.SendSystemItem(item::kInterfaceTexts, answered)) {
    prompts_.inform(this, QString::fromLatin1(message::kPleaseLink));
    return;
  }
  // Disabled only after a successful send, so a second click cannot start another write while one
  // is waiting. OnUpdateAnswered enables it again.
  update_->setEnabled(false);
}

void InterfaceDlg::OnUpdateAnswered(bool answered) {
  update_->setEnabled(true);
  // An unconfirmed write keeps the dialog open with Update enabled for another try.
  if (!answered) {
    prompts_.inform(this, QString::fromLatin1(kNotAnswered));
    return;
  }
  prompts_.inform(this, QString::fromLatin1(kUpdateSuccess));
  accept();
}

}  // namespace korvex
