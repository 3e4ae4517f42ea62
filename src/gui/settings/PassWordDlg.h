// The "PassWord" dialog: locks the editor with the password and changes the password.
//
// The screen runs it modally. Typing the password (or the master password) and confirming the
// question locks the editor: the dialog then refuses to close (close box, Escape) until the
// password is typed again, and while it is locked no other window of the application closes,
// so the application cannot be quit either. The "Modify_PassWord" half changes the password
// kept in the screen's password file; the old password stays in force when the new one cannot
// be stored.
#pragma once

#include <QDialog>
#include <QPoint>

#include "settings/DialogPrompts.h"

class QGroupBox;
class QPushButton;

namespace korvex {

class PasswordFile;
class PWEdit;

class PassWordDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 8;
  // Dialog widths in pixels: the "LockUp" half alone, and with the "Modify_PassWord" half.
  static constexpr int kNarrowWidth = 318;
  static constexpr int kWideWidth = 693;
  static constexpr int kHeight = 345;
  // Where the dialog opens, from the top-left corner of the screen showing the model screen.
  static constexpr QPoint kPlacement{150, 450};

  static constexpr const char* kWrongPassword = "PassWord error!";
  static constexpr const char* kWrongOldPassword = "Old_PassWord is error!";
  static constexpr const char* kMismatch = "Confirm_PassWord is error!";
  static constexpr const char* kLockQuestion = "Do you want to LockUp KorvexLink?";
  static constexpr const char* kNotSaved =
      "The password could not be saved to %1; the old password stays in force.";

  explicit PassWordDlg(PasswordFile& password, QWidget* parent = nullptr);
  ~PassWordDlg() override;

  void SetPrompts(DialogPrompts prompts) { prompts_ = std::move(prompts); }

  [[nodiscard]] bool Locked() const { return locked_; }
  [[nodiscard]] bool ModifyShown() const;

  [[nodiscard]] PWEdit* PasswordField() const { return passwordField_; }
  [[nodiscard]] PWEdit* OldField() const { return oldField_; }
  [[nodiscard]] PWEdit* NewField() const { return newField_; }
  [[nodiscard]] PWEdit* ConfirmField() const { return confirmField_; }
  [[nodiscard]] QPushButton* LockButton() const { return lockOk_; }
  [[nodiscard]] QPushButton* ModifyButton() const { return modifyButton_; }
  [[nodiscard]] QPushButton* ModifyOkButton() const { return modifyOk_; }
  [[nodiscard]] QGroupBox* LockGroup() const { return lockGroup_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLockHalf();
  void BuildModifyHalf();
  void OnLockOk();
  void OnModify();
  void OnModifyOk();
  void SetLocked(bool locked);
  void ShowModify(bool shown);

  PasswordFile& password_;
  DialogPrompts prompts_;
  bool locked_ = false;
  QGroupBox* lockGroup_ = nullptr;
  QGroupBox* modifyGroup_ = nullptr;
  PWEdit* passwordField_ = nullptr;
  PWEdit* oldField_ = nullptr;
  PWEdit* newField_ = nullptr;
  PWEdit* confirmField_ = nullptr;
  QPushButton* lockOk_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QPushButton* modifyOk_ = nullptr;
};

}  // namespace korvex
