/*
 * Runs import and export of an EQ panel's channel as filter text. Both ask for a file through
 * Choose, which calls the replaceable chooser (a QFileDialog by default) and remembers the chosen
 * file's folder so the next dialog starts there; failures go through the replaceable message
 * function (a warning box by default). Import reads the whole file, builds an EqImport plan and
 * opens an EqImportDlg without blocking; only that dialog's accepted signal applies the plan to
 * the panel. Export writes the channel in the format of the picked name filter, replacing the file
 * atomically.
 */
#include "filters/EqTextActions.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <cerrno>
#include <string>

#include "base/FailureReason.h"
#include "base/FileAccess.h"
#include "filters/EQDlg.h"
#include "filters/EqImportDlg.h"
#include "model/Audio_Data.h"
#include "model/EqImport.h"

namespace korvex {

namespace {

// Saving allows a new file name and adds ".txt" when none is typed; opening accepts only an
// existing file.
std::optional<EqTextActions::ChosenFile> RunFileDialog(QWidget* parent,
                                                       const EqTextActions::FileRequest& request) {
  QFileDialog dialog(parent, request.caption, request.suggested);
  dialog.setNameFilters(request.filters);
  dialog.setAcceptMode(request.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (request.saving) {
    dialog.setDefaultSuffix(QStringLiteral("txt"));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  // The filter is the index of the picked name filter, so picking the second entry gives 1; an
  // unmatched filter (indexOf gives -1) becomes 0.
  return EqTextActions::ChosenFile{
      dialog.selectedFiles().constFirst(),
      std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())))};
}

// Why a file could not be read: the path and the reason.
QString ReadFailure(const QString& path, int error) {
  // Checks run in order: a missing path, then a directory, then a read that failed without setting
  // errno, which is reported as a file too large; any other errno is described as is.
  const std::string target = path.toStdString();
  const QFileInfo info(path);
  if (!info.exists()) {
    return QString::fromStdString(FailureReason::Describe(target, FailureCause::kFileNotFound));
  }
  if (info.isDir()) {
    return QString::fromStdString(FailureReason::Describe(target, FailureCause::kIsDirectory));
  }
  if (error == 0) {
    return QString::fromStdString(FailureReason::Describe(target, FailureCause::kFileTooLarge));
  }
  return QString::fromStdString(FailureReason::DescribeFileError(target, error));
}

}  // namespace

EqTextActions::EqTextActions(EQDlg& panel, CAudio_Data& data, QWidget& dialogParent)
    : QObject(&dialogParent), panel_(panel), data_(data), dialogParent_(dialogParent) {
  // Both defaults are set here and can be swapped by SetChooser and SetMessageFunction before use.
  chooser_ = [this](const FileRequest& request) { return RunFileDialog(&dialogParent_, request); };
  message_ = [this](const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("EQ"), text, QMessageBox::Ok,
                    &dialogParent_);
    box.setInformativeText(detail);
    box.exec();
  };
}

EqTextActions::Buttons EqTextActions::AddButtons(QBoxLayout& row, QWidget& owner) {
  Buttons buttons{new QPushButton(QStringLiteral("Import EQ..."), &owner),
                  new QPushButton(QStringLiteral("Export EQ..."), &owner)};
  for (QPushButton* button : {buttons.importEq, buttons.exportEq}) {
    button->setFocusPolicy(Qt::NoFocus);
    row.addWidget(button);
  }
  connect(buttons.importEq, &QPushButton::clicked, this, &EqTextActions::Import);
  connect(buttons.exportEq, &QPushButton::clicked, this, &EqTextActions::Export);
  return buttons;
}

std::optional<EqTextActions::ChosenFile> EqTextActions::Choose(const FileRequest& request) {
  auto chosen = chooser_(request);
  // An accepted choice with an empty path counts as cancelled and is not remembered.
  if (chosen && chosen->path.isEmpty()) {
    return std::nullopt;
  }
  if (chosen) {
    Remember(chosen->path);
  }
  return chosen;
}

QString EqTextActions::Folder() const {
  // Until the first file is chosen, dialogs start in the user's Documents folder.
  return folder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                           : folder_;
}

void EqTextActions::Remember(const QString& path) {
  folder_ = QFileInfo(path).absolutePath();
}

void EqTextActions::Import() {
  // The channel is read from the panel when the button is pressed, so the import targets the tab
  // shown at that moment.
  const EqChannel channel{panel_.IsInput(), panel_.Channel()};
  const QString name = QString::fromStdString(EqChannelName(channel));
  // The filter list for opening puts the REW format first, so it is preselected, and offers all
  // files last.
  const auto chosen = Choose({false,
                              QStringLiteral("Import EQ into %1").arg(name),
                              Folder(),
                              {QString::fromLatin1(kRewFilter), QString::fromLatin1(kApoFilter),
                               QStringLiteral("All files (*)")}});
  if (!chosen) {
    return;
  }
  // errno is cleared first so ReadFailure sees only an error set by this read.
  errno = 0;
  const auto bytes = ReadWholeFile(chosen->path.toStdString());
  if (!bytes) {
    message_(QStringLiteral("The filter text cannot be read."), ReadFailure(chosen->path, errno));
    return;
  }
  const std::string text(bytes->begin(), bytes->end());
  // The dialog deletes itself when closed; open_ is a QPointer, so OpenImport then returns null.
  auto* dialog =
      new EqImportDlg(EqImport::Plan(data_, channel, text), QFileInfo(chosen->path).fileName(),
                      data_.GetModelType(), &dialogParent_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Only acceptance changes the channel; cancelling or closing the dialog applies nothing.
  // ApplyImport's result is discarded.
  connect(dialog, &QDialog::accepted, this,
          [this, dialog] { (void)panel_.ApplyImport(dialog->Plan()); });
  open_ = dialog;
  // open() shows the dialog window-modal and returns at once, so Import ends before the user
  // decides.
  dialog->open();
}

void EqTextActions::Export() {
  const EqChannel channel{panel_.IsInput(), panel_.Channel()};
  const QString name = QString::fromStdString(EqChannelName(channel));
  // The suggested name is the trimmed program name, a space, the channel name and ".txt": program
  // " Stage " and channel name N give "Stage N.txt".
  const QString file = QStringLiteral("%1 %2.txt")
                           .arg(QString::fromStdString(data_.GetProgramName()).trimmed(), name);
  const auto chosen = Choose({true,
                              QStringLiteral("Export EQ of %1").arg(name),
                              QDir(Folder()).filePath(file),
                              {QString::fromLatin1(kRewFilter), QString::fromLatin1(kApoFilter)}});
  if (!chosen) {
    return;
  }
  // Save offers only two filters: index 1 writes Equalizer APO text and index 0 writes Room EQ
  // Wizard text.
  const EqTextFormat format =
      chosen->filter == 1 ? EqTextFormat::kEqualizerApo : EqTextFormat::kRoomEqWizard;
  const std::string text = EqImport::Export(data_, channel, format);
  // errno is cleared so the message describes only a failure of this write.
  errno = 0;
  if (!WriteFileAtomically(chosen->path.toStdString(),
                           {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) {
    message_(QStringLiteral("The filter text cannot be written."),
             QString::fromStdString(
                 FailureReason::DescribeFileError(chosen->path.toStdString(), errno)));
  }
}

}  // namespace korvex
