/*
 * Locks or unlocks the editor with the password kept in a PasswordFile, and lets the user change
 * that password. The lock half is always shown. The modify half is built hidden, and OnModify
 * widens the dialog to reveal it. While locked_ is set, the close box is refused, and an
 * application-wide event filter refuses Close events for every other window this dialog did not
 * open. Escape never closes the dialog, and Enter goes to the focused OK button or moves on to the
 * next field.
 */
#include "settings/PassWordDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/PWEdit.h"
#include "filters/PopupPlacement.h"
#include "programs/PasswordFile.h"

namespace korvex {

namespace {

constexpr int kHalfWidth = 290;

// True when `widget` is `owner` or was opened by it (its message boxes), windows included.
bool OwnedBy(const QWidget* widget, const QWidget* owner) {
  // Walks the parent chain up to the top, so a message box whose parent is this dialog counts as
  // owned and may still close while locked.
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == owner) {
      return true;
    }
  }
  return false;
}

PWEdit* MakeField(QWidget* parent) {
  auto* field = new PWEdit(parent);
  field->setMaxLength(PassWordDlg::kMaxLength);
  return field;
}

// Buttons never act on Enter by themselves: the dialog decides what Enter does.
QPushButton* MakeButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PassWordDlg::PassWordDlg(PasswordFile& password, QWidget* parent)
    : QDialog(parent), password_(password), prompts_(DialogPrompts::MessageBoxes()) {
  setWindowTitle(QStringLiteral("PassWord"));
  setModal(true);
  BuildLockHalf();
  BuildModifyHalf();
  // Starts narrow, with only the lock half showing.
  ShowModify(false);
  PlaceOnScreen(*this, parent, kPlacement);
  // Installed on the application so that Close events of every widget pass through eventFilter;
  // the destructor removes it again.
  qApp->installEventFilter(this);
}

PassWordDlg::~PassWordDlg() {
  // Removed so the application no longer calls into the destroyed dialog.
  qApp->removeEventFilter(this);
}

void PassWordDlg::BuildLockHalf() {
  lockGroup_ = new QGroupBox(QStringLiteral("LockUp"), this);
  // Placed by fixed geometry rather than a dialog layout, so the two halves sit side by side and
  // setFixedSize decides how much shows.
  lockGroup_->setGeometry(12, 12, kHalfWidth, kHeight - 24);
  auto* layout = new QVBoxLayout(lockGroup_);
  layout->addStretch();
  layout->addWidget(new QLabel(QStringLiteral("PassWord:"), lockGroup_));
  passwordField_ = MakeField(lockGroup_);
  layout->addWidget(passwordField_);
  lockOk_ = MakeButton(QStringLiteral("OK"), lockGroup_);
  lockOk_->setDefault(true);
  layout->addWidget(lockOk_);
  layout->addStretch();
  modifyButton_ = MakeButton(QStringLiteral("Modify_PassWord"), lockGroup_);
  layout->addWidget(modifyButton_);
  connect(lockOk_, &QPushButton::clicked, this, &PassWordDlg::OnLockOk);
  connect(modifyButton_, &QPushButton::clicked, this, &PassWordDlg::OnModify);
}

void PassWordDlg::BuildModifyHalf() {
  modifyGroup_ = new QGroupBox(QStringLiteral("Modify_PassWord"), this);
  // Placed just right of the narrow width, so it lies outside the window until ShowModify widens
  // it.
  modifyGroup_->setGeometry(kNarrowWidth + 12, 12, kWideWidth - kNarrowWidth - 24, kHeight - 24);
  auto* form = new QFormLayout(modifyGroup_);
  oldField_ = MakeField(modifyGroup_);
  newField_ = MakeField(modifyGroup_);
  confirmField_ = MakeField(modifyGroup_);
  form->addRow(QStringLiteral("Old_PassWod"), oldField_);
  form->addRow(QStringLiteral("New_PassWord"), newField_);
  form->addRow(QStringLiteral("Confirm_PassWord"), confirmField_);
  modifyOk_ = MakeButton(QStringLiteral("OK"), modifyGroup_);
  form->addRow(modifyOk_);
  connect(modifyOk_, &QPushButton::clicked, this, &PassWordDlg::OnModifyOk);
}

bool PassWordDlg::ModifyShown() const {
  // isVisibleTo answers relative to this dialog, so the result holds even while the dialog itself
  // is hidden.
  return modifyGroup_->isVisibleTo(this);
}

void PassWordDlg::ShowModify(bool shown) {
  modifyGroup_->setVisible(shown);
  setFixedSize(shown ? kWideWidth : kNarrowWidth, kHeight);
}

void PassWordDlg::OnLockOk() {
  const QString typed = passwordField_->text();
  // The same Unlocks check guards both directions: the one password both locks and unlocks.
  if (!password_.Unlocks(typed.toStdString())) {
    prompts_.inform(this, QString::fromLatin1(kWrongPassword));
    return;
  }
  // Unlocking accepts and closes at once. Locking asks first and keeps the dialog open, now titled
  // "UnLockUp".
  if (locked_) {
    SetLocked(false);
    accept();
    return;
  }
  const bool lock = prompts_.confirm(this, QString::fromLatin1(kLockQuestion));
  // Cleared whether or not the user confirmed, so a cancelled lock needs the password typed again.
  passwordField_->clear();
  if (lock) {
    SetLocked(true);
  }
}

void PassWordDlg::SetLocked(bool locked) {
  locked_ = locked;
  lockGroup_->setTitle(locked ? QStringLiteral("UnLockUp") : QStringLiteral("LockUp"));
}

void PassWordDlg::OnModify() {
  ShowModify(true);
  oldField_->setFocus();
}

void PassWordDlg::OnModifyOk() {
  // Each failing check clears only the field at fault. A mismatch, for example, keeps the old and
  // new text and empties only the confirmation.
  if (!password_.Matches(oldField_->text().toStdString())) {
    prompts_.inform(this, QString::fromLatin1(kWrongOldPassword));
    oldField_->clear();
    return;
  }
  if (newField_->text() != confirmField_->text()) {
    prompts_.inform(this, QString::fromLatin1(kMismatch));
    confirmField_->clear();
    return;
  }
  // On a false return all three fields keep their text and the modify half stays open for another
  // try. The message shows the file's path.
  if (!password_.SetPassword(newField_->text().toStdString())) {
    prompts_.inform(this, QString::fromLatin1(kNotSaved).arg(
                              QString::fromStdString(password_.path().string())));
    return;
  }
  oldField_->clear();
  newField_->clear();
  confirmField_->clear();
  // Success empties the fields and shrinks the dialog back to the lock half.
  ShowModify(false);
}

void PassWordDlg::reject() {
  // Escape never closes this dialog; the close box does, unless the editor is locked.
}

void PassWordDlg::closeEvent(QCloseEvent* event) {
  // The close box is refused while locked. Otherwise QDialog::reject is called directly, because
  // this class's reject does nothing.
  if (locked_) {
    event->ignore();
    return;
  }
  event->accept();
  QDialog::reject();
}

void PassWordDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on either OK button clicks it. On any other widget, Enter moves focus to the next
      // child.
      if (focusWidget() == lockOk_) {
        lockOk_->click();
      } else if (focusWidget() == modifyOk_) {
        modifyOk_->click();
      } else {
        focusNextChild();
      }
      event->accept();
      return;
    case Qt::Key_Escape:
      // Swallowed here, and reject does nothing, so Escape cannot close the dialog by either path.
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

bool PassWordDlg::eventFilter(QObject* watched, QEvent* event) {
  // While locked no other window of the application may close: that also refuses quitting.
  if (locked_ && event->type() == QEvent::Close && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    // Only top-level windows are refused. Widgets closing inside a window, and windows this dialog
    // owns, pass through.
    if (widget->isWindow() && !OwnedBy(widget, this)) {
      event->ignore();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace korvex
