/*
 * Lets the user pick the backlight and edit four interface texts in the session's data set, using
 * the shared DeviceSettingsFields helpers to fill and read the widgets. A backlight change is
 * stored and sent at once. The texts are sent only when OK is clicked, and the dialog stays open.
 * Key presses go to TakeFocusOnEnterOrEscape first and reach QDialog's handling only when it
 * declines them.
 */
#include "settings/DeviceDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Frame.h"
#include "controls/FocusKeys.h"
#include "session/DeviceSession.h"

namespace korvex {

DeviceDlg::DeviceDlg(DeviceSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Device"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  led_ = new QComboBox(this);
  // Filled before the signal is connected at the end, so selecting the stored index here sends
  // nothing.
  FillBacklightChooser(*led_, session_.Data());
  top->addRow(QStringLiteral("LED"), led_);
  layout->addLayout(top);

  auto* group = new QGroupBox(QStringLiteral("Interface"), this);
  auto* form = new QFormLayout(group);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i] = new QLineEdit(group);
    fields_[i]->setMinimumWidth(200);
    form->addRow(QStringLiteral("Interface%1").arg(i + 1), fields_[i]);
  }
  ShowInterfaceTexts(fields_, session_.Data());
  layout->addWidget(group);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  // Not auto-default, so Enter in an interface field does not click OK.
  ok_->setAutoDefault(false);
  layout->addWidget(ok_, 0, Qt::AlignRight);

  connect(led_, &QComboBox::currentIndexChanged, this, &DeviceDlg::OnBacklight);
  connect(ok_, &QPushButton::clicked, this, &DeviceDlg::OnOk);
}

void DeviceDlg::OnBacklight(int index) {
  // An index of -1 comes from an emptied combo. Reselecting the stored value sends nothing:
  // choosing 0 when the data set already holds 0 is ignored.
  if (index < 0 || index == session_.Data().GetBacklight()) {
    return;
  }
  session_.Data().SetBacklight(index);
  session_.SendSystemItem(item::kBacklight);
}

void DeviceDlg::OnOk() {
  // All four fields are copied and sent together, even when only one changed.
  TakeInterfaceTexts(fields_, session_.Data());
  session_.SendSystemItem(item::kInterfaceTexts);
}

void DeviceDlg::keyPressEvent(QKeyEvent* event) {
  if (!TakeFocusOnEnterOrEscape(*this, event)) {
    QDialog::keyPressEvent(event);
  }
}

}  // namespace korvex
