/*
 * Builds the modal program dialog and turns the user's clicks into calls on ProgramActions.
 * Choosing a table row sets selectedSlot_. Stabilize uses that slot to enable the Load/Save and
 * Delete buttons, and OnUserOk and OnDelete pass it on. The dialog closes with accept only when
 * the action reports success, so a failed or cancelled action leaves it open.
 */
#include "programs/ProgramDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "programs/ProgramActions.h"
#include "programs/VerifyBox.h"

namespace korvex {

namespace {

// The table fits kVisibleRows rows plus the header, 20 × (15 + 1) = 320 pixels high. It is 70 +
// 247 + 24 = 341 pixels wide, which leaves 24 pixels beyond the two columns.
constexpr int kSlotColumnWidth = 70;
constexpr int kNameColumnWidth = 247;
constexpr int kRowHeight = 20;
constexpr int kVisibleRows = 15;

// Without Qt::ItemIsEditable the cell can be selected but not edited in place.
QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignCenter);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

CProgramDlg::CProgramDlg(const Setup& setup, ProgramActions& actions, QWidget* parent)
    : QDialog(parent), actions_(actions) {
  setWindowTitle(QStringLiteral("Program"));
  setModal(true);
  auto* column = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  column->addLayout(groups);
  BuildUserGroup(setup);
  // BuildUserGroup keeps no member for its group box, so the box is found again by the object name
  // it was given.
  groups->addWidget(findChild<QGroupBox*>(QStringLiteral("userGroup")));
  BuildFileGroup();
  groups->addWidget(fileGroup_, 0, Qt::AlignTop);
  // The group is built even when hidden, so fileGroup_ and the file radio buttons are never null.
  fileGroup_->setVisible(setup.fileGroup);
  verify_ = MakeVerifyBox(actions_, *this);
  column->addWidget(verify_);
  // Brings the name field and the button text in line with the checked Load button. Stabilize then
  // disables both buttons, because no slot is chosen yet.
  OnModeChanged();
  Stabilize();
}

// Example: a reported count of 0 gives 1 row, 12 gives 12, and 45 gives 30.
int CProgramDlg::RowsFor(int programCount) {
  return std::clamp(programCount, 1, kMaxRows);
}

void CProgramDlg::BuildUserGroup(const Setup& setup) {
  auto* group = new QGroupBox(QStringLiteral("User  Program"), this);
  group->setObjectName(QStringLiteral("userGroup"));
  auto* column = new QVBoxLayout(group);
  auto* modes = new QHBoxLayout;
  loadRadio_ = new QRadioButton(QStringLiteral("Load program"), group);
  storeRadio_ = new QRadioButton(QStringLiteral("Store program"), group);
  loadRadio_->setChecked(true);
  modes->addWidget(loadRadio_);
  modes->addWidget(storeRadio_);
  column->addLayout(modes);
  nameField_ = new QLineEdit(group);
  nameField_->setMaxLength(kNameLength);
  column->addWidget(nameField_);

  const int rows = RowsFor(setup.programCount);
  list_ = new QTableWidget(rows, 2, group);
  list_->setHorizontalHeaderLabels({QStringLiteral("Program"), QStringLiteral("Name")});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  list_->setMinimumHeight(kRowHeight * (kVisibleRows + 1));
  list_->setColumnWidth(0, kSlotColumnWidth);
  list_->setColumnWidth(1, kNameColumnWidth);
  list_->setMinimumWidth(kSlotColumnWidth + kNameColumnWidth + 24);
  // Row r shows slot r + 1, so slot 0 (the live program) is never listed. A slot past the end of
  // setup.names gets an empty name.
  for (int row = 0; row < rows; ++row) {
    const int slot = row + 1;
    list_->setItem(row, 0, Cell(QString::number(slot)));
    list_->setItem(row, 1, Cell(slot < setup.names.size() ? setup.names[slot] : QString()));
  }
  column->addWidget(list_);

  auto* buttons = new QHBoxLayout;
  userOk_ = new QPushButton(QStringLiteral("Load"), group);
  delete_ = new QPushButton(QStringLiteral("Delete"), group);
  buttons->addWidget(userOk_);
  buttons->addWidget(delete_);
  column->addLayout(buttons);

  // Only Load is connected. Checking Store unchecks Load, and that toggle also calls
  // OnModeChanged.
  connect(loadRadio_, &QRadioButton::toggled, this, &CProgramDlg::OnModeChanged);
  connect(list_, &QTableWidget::itemSelectionChanged, this, &CProgramDlg::OnRowSelected);
  connect(userOk_, &QPushButton::clicked, this, &CProgramDlg::OnUserOk);
  connect(delete_, &QPushButton::clicked, this, &CProgramDlg::OnDelete);
}

void CProgramDlg::BuildFileGroup() {
  fileGroup_ = new QGroupBox(QStringLiteral("PC Program"), this);
  auto* column = new QVBoxLayout(fileGroup_);
  fileChoice_ = new QButtonGroup(this);
  const std::array<const char*, 4> texts = {"Load program from PC", "Store program to PC",
                                            "Load all program from PC", "Store all program to PC"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    fileRadios_[i] = new QRadioButton(QString::fromLatin1(texts[i]), fileGroup_);
    // Each button's id is its index, which matches the PcAction values that OnFileOk casts
    // checkedId to.
    fileChoice_->addButton(fileRadios_[i], static_cast<int>(i));
    column->addWidget(fileRadios_[i]);
  }
  fileRadios_[0]->setChecked(true);
  fileOk_ = new QPushButton(QStringLiteral("OK"), fileGroup_);
  column->addWidget(fileOk_);
  connect(fileOk_, &QPushButton::clicked, this, &CProgramDlg::OnFileOk);
}

QRadioButton* CProgramDlg::FileRadio(PcAction action) const {
  return fileRadios_.at(static_cast<std::size_t>(action));
}

bool CProgramDlg::Storing() const {
  return storeRadio_->isChecked();
}

void CProgramDlg::OnModeChanged() {
  nameField_->setVisible(Storing());
  userOk_->setText(Storing() ? QStringLiteral("Save") : QStringLiteral("Load"));
  if (Storing() && selectedSlot_ != 0) {
    nameField_->setFocus();
  }
}

// With whole-row single selection, the first selected item gives the row, and an empty selection
// resets selectedSlot_ to 0. The stored name is copied into the name field even in Load mode, so
// switching to Store starts from the slot's current name.
void CProgramDlg::OnRowSelected() {
  const QList<QTableWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) {
    selectedSlot_ = 0;
  } else {
    const int row = selected.constFirst()->row();
    selectedSlot_ = row + 1;
    nameField_->setText(list_->item(row, 1)->text());
    if (Storing()) {
      nameField_->setFocus();
    }
  }
  Stabilize();
}

void CProgramDlg::Stabilize() {
  // Nothing acts on a slot the user has not chosen.
  userOk_->setEnabled(selectedSlot_ != 0);
  delete_->setEnabled(selectedSlot_ != 0);
}

void CProgramDlg::OnUserOk() {
  if (selectedSlot_ == 0) {
    return;
  }
  if (!Storing()) {
    if (actions_.RecallProgram(selectedSlot_)) {
      accept();
    }
    return;
  }
  if (actions_.StoreProgram(selectedSlot_, nameField_->text())) {
    accept();
  }
}

// After a confirmed delete, the name cell at row slot − 1 is cleared in place. The selection and
// selectedSlot_ stay as they were.
void CProgramDlg::OnDelete() {
  if (selectedSlot_ == 0 || !actions_.DeleteProgram(selectedSlot_)) {
    return;
  }
  list_->item(selectedSlot_ - 1, 1)->setText(QString());
  nameField_->clear();
}

// Example: with "Store all program to PC" checked, checkedId is 3, which becomes
// PcAction::StoreAllPrograms.
void CProgramDlg::OnFileOk() {
  const auto action = static_cast<PcAction>(fileChoice_->checkedId());
  if (actions_.RunFileAction(action)) {
    accept();
  }
}

}  // namespace korvex
