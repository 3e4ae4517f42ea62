// The "Program" dialog: the processor's stored programs by slot and name, to recall, store or
// delete one, and (on screens that have it) the "PC Program" group for program and bank files.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace korvex {

class ProgramActions;
enum class PcAction;

class CProgramDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxRows = 30;
  static constexpr int kNameLength = 8;

  struct Setup {
    QStringList names;      // index = slot (0 = the live program, 1..30 the stored ones)
    int programCount = 30;  // what the processor reports; the list shows 1..30 rows of it
    bool fileGroup = true;  // the "PC Program" group
  };

  CProgramDlg(const Setup& setup, ProgramActions& actions, QWidget* parent = nullptr);

  // The rows the list shows for a reported program count: at least one, at most thirty.
  [[nodiscard]] static int RowsFor(int programCount);

  [[nodiscard]] int SelectedSlot() const { return selectedSlot_; }
  [[nodiscard]] QTableWidget* List() const { return list_; }
  [[nodiscard]] QLineEdit* NameField() const { return nameField_; }
  [[nodiscard]] QRadioButton* LoadRadio() const { return loadRadio_; }
  [[nodiscard]] QRadioButton* StoreRadio() const { return storeRadio_; }
  [[nodiscard]] QPushButton* UserOkButton() const { return userOk_; }
  [[nodiscard]] QPushButton* DeleteButton() const { return delete_; }
  [[nodiscard]] QGroupBox* FileGroup() const { return fileGroup_; }
  [[nodiscard]] QRadioButton* FileRadio(PcAction action) const;
  [[nodiscard]] QPushButton* FileOkButton() const { return fileOk_; }
  [[nodiscard]] QCheckBox* VerifyBox() const { return verify_; }

 private:
  void BuildUserGroup(const Setup& setup);
  void BuildFileGroup();
  void OnModeChanged();
  void OnRowSelected();
  void OnUserOk();
  void OnDelete();
  void OnFileOk();
  void Stabilize();
  [[nodiscard]] bool Storing() const;

  ProgramActions& actions_;
  int selectedSlot_ = 0;
  QRadioButton* loadRadio_ = nullptr;
  QRadioButton* storeRadio_ = nullptr;
  QLineEdit* nameField_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton* userOk_ = nullptr;
  QPushButton* delete_ = nullptr;
  QGroupBox* fileGroup_ = nullptr;
  std::array<QRadioButton*, 4> fileRadios_{};
  QButtonGroup* fileChoice_ = nullptr;
  QPushButton* fileOk_ = nullptr;
  QCheckBox* verify_ = nullptr;
};

}  // namespace korvex
