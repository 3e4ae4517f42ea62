/*
 * Implements ProgramActions and the File menu commands on top of a DeviceSession. The program
 * dialog receives this object as its actions and runs modally. After the program and copy dialogs,
 * loads, saves, stores and copies, UpdateDocumentState emits documentStateChanged only when the
 * name or modified flag differs from what was last announced. Operations that replace the document
 * first pass MaySaveChanges. Operations that need the link pass CheckLink. Queued channel copies
 * are followed by copyWatch_ until the write is acknowledged or the link ends.
 */
#include "programs/ScreenPrograms.h"

#include <QSettings>
#include <algorithm>

#include "app/KorvexLink.h"
#include "programs/AllProgramDlg.h"
#include "programs/CopyDlg.h"
#include "programs/ProgramDlg.h"
#include "programs/VerifyResultDlg.h"
#include "session/DeviceSession.h"

namespace korvex {

namespace {

QString FromPath(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Creates a new QSettings on each call, under the application's settings key.
QSettings ProgramSettings() {
  return QSettings(QString::fromLatin1(CKorvexLinkApp::kSettingsKey), QStringLiteral("KorvexLink"));
}

}  // namespace

ScreenPrograms::ScreenPrograms(DeviceSession& session, QWidget& view, MessageFunction showMessage,
                               QObject* parent)
    : QObject(parent),
      session_(session),
      view_(view),
      showMessage_(std::move(showMessage)),
      fileDialogs_(session.Profile().Files(), &view) {
  // The default question is a QMessageBox titled with the view's window title; SetQuestionFunction
  // can replace it.
  ask_ = [this](const QString& text, QMessageBox::StandardButtons buttons) {
    return QMessageBox::question(&view_, view_.window()->windowTitle(), text, buttons);
  };
  // The verify setting is read once here, defaulting to off when nothing is stored.
  session_.SetVerifyWrites(ProgramSettings().value(QLatin1String(kVerifyKey), false).toBool());
  copyWatch_.setInterval(kCopyWatchMs);
  connect(&copyWatch_, &QTimer::timeout, this, &ScreenPrograms::WatchCopy);
}

// --- Dialogs ----------------------------------------------------------------------------------

void ScreenPrograms::ShowProgramDialog() {
  // names is indexed by slot, so index 0 holds the live program, which the dialog does not list.
  CProgramDlg::Setup setup;
  for (const std::string& name : session_.ProgramNames()) {
    setup.names << QString::fromStdString(name);
  }
  setup.programCount = session_.Data().GetProgramCount();
  setup.fileGroup = session_.Profile().programDialogFileGroup;
  CProgramDlg dialog(setup, *this, &view_);
  // Recall, store or delete may change the document's name or modified state, so the state is
  // refreshed after the dialog closes.
  dialog.exec();
  UpdateDocumentState();
}

void ScreenPrograms::ShowAllProgramDialog() {
  CAllProgramDlg dialog(*this, &view_);
  dialog.exec();
}

void ScreenPrograms::ShowCopyDialog() {
  CCopyDlg dialog(
      session_.InputCount(), session_.OutputCount(),
      [this](int source, int destination, bool isOutput) {
        CopyChannel(source, destination, isOutput);
      },
      &view_);
  dialog.exec();
  UpdateDocumentState();
}

void ScreenPrograms::CopyChannel(int source, int destination, bool isOutput) {
  switch (session_.CopyChannel(source, destination, isOutput)) {
    case CopyOutcome::kQueued:
      // Said once the processor has acknowledged the write (or the link has ended).
      copyWatch_.start();
      break;
    // These outcomes are final at once, so the message is shown now and no watch starts.
    case CopyOutcome::kChangedInEditor:
      showMessage_(QString::fromLatin1(message::kCopyInEditorOnly));
      break;
    case CopyOutcome::kUnchanged:
      showMessage_(QString::fromLatin1(message::kCopyUnchanged));
      break;
  }
  UpdateDocumentState();
}

// Runs every kCopyWatchMs (30 ms) while a copy is queued. A dropped link ends it as not written,
// and no outstanding requests ends it as done. In any other case the timer keeps polling.
void ScreenPrograms::WatchCopy() {
  if (!session_.Linked()) {
    copyWatch_.stop();
    showMessage_(QString::fromLatin1(message::kCopyNotWritten));
  } else if (session_.OutstandingRequests() == 0) {
    copyWatch_.stop();
    showMessage_(QString::fromLatin1(message::kCopyDone));
  }
}

// --- Program dialog actions ------------------------------------------------------------------

bool ScreenPrograms::RecallProgram(int slot) {
  // On screens that read the program back, the recall replaces the document.
  const bool replacesDocument = session_.Profile().programOperationsNeedLink && session_.Linked();
  // Unless both conditions hold, the recall does not ask about unsaved changes.
  if (replacesDocument && !MaySaveChanges()) {
    return false;
  }
  return session_.RecallProgram(slot);
}

bool ScreenPrograms::StoreProgram(int slot, const QString& name) {
  const bool stored = session_.StoreProgram(slot, name.toStdString());
  UpdateDocumentState();
  return stored;
}

bool ScreenPrograms::DeleteProgram(int slot) {
  // The link is checked here only for profiles whose program operations need it, and before the
  // question is asked.
  if (session_.Profile().programOperationsNeedLink && !CheckLink()) {
    return false;
  }
  const QString name = QString::fromStdString(
      session_.ProgramNames().at(static_cast<std::size_t>(std::clamp(slot, 0, 30))));
  const QString question = QStringLiteral("Delete program %1 \"%2\"?").arg(slot).arg(name);
  // Any answer but Yes, including closing the box, keeps the program.
  if (ask_(question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  return session_.DeleteProgram(slot);
}

// Each branch returns false when a question or file dialog is cancelled or the link is missing, so
// the calling dialog stays open.
bool ScreenPrograms::RunFileAction(PcAction action) {
  switch (action) {
    case PcAction::LoadProgram:
      if (!MaySaveChanges()) {
        return false;
      }
      if (const auto path = fileDialogs_.Choose(FileKind::OpenProgram)) {
        return LoadProgram(*path);
      }
      return false;
    case PcAction::StoreProgram:
      return SaveAs();
    case PcAction::LoadAllPrograms:
      // Both bank transfers need the link. Loading writes a bank file's programs to the processor,
      // and storing reads the processor's programs into a file.
      if (!CheckLink()) {
        return false;
      }
      if (const auto path = fileDialogs_.Choose(FileKind::OpenBank)) {
        return session_.WriteAllProgramsFromFile(*path);
      }
      return false;
    case PcAction::StoreAllPrograms:
      if (!CheckLink()) {
        return false;
      }
      if (const auto path = fileDialogs_.Choose(FileKind::SaveBank)) {
        return session_.ReadAllPrograms(*path);
      }
      return false;
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

bool ScreenPrograms::DownloadAllPrograms() {
  return RunFileAction(PcAction::LoadAllPrograms);
}

bool ScreenPrograms::UploadAllPrograms() {
  return RunFileAction(PcAction::StoreAllPrograms);
}

bool ScreenPrograms::TransferBusy() const {
  return session_.State().busy;
}

bool ScreenPrograms::VerifyAfterWriting() const {
  return session_.VerifyWrites();
}

// The setting goes to the session for this run and to the settings for later runs.
void ScreenPrograms::SetVerifyAfterWriting(bool verify) {
  session_.SetVerifyWrites(verify);
  ProgramSettings().setValue(QLatin1String(kVerifyKey), verify);
}

void ScreenPrograms::ShowVerification() {
  const auto& result = session_.LastVerification();
  // Nothing is shown when the session holds no verification result.
  if (!result) {
    return;
  }
  CVerifyResultDlg dialog(*result, &view_);
  dialog.exec();
}

bool ScreenPrograms::CheckLink() {
  if (!session_.Linked()) {
    showMessage_(QString::fromLatin1(message::kPleaseLink));
  }
  return session_.Linked();
}

// --- File menu ---------------------------------------------------------------------------------

void ScreenPrograms::OpenFile() {
  if (!MaySaveChanges()) {
    return;
  }
  if (const auto path = fileDialogs_.Choose(FileKind::OpenProgram)) {
    LoadProgram(*path);
  }
}

// The && skips the load when the user cancels the save question or the save fails.
bool ScreenPrograms::OpenPath(const QString& path) {
  return MaySaveChanges() && LoadProgram(std::filesystem::path(path.toStdString()));
}

bool ScreenPrograms::Save() {
  // A document with no path has never been saved, so Save falls back to the file dialog.
  if (session_.DocumentPath().empty()) {
    return SaveAs();
  }
  return SaveProgram(session_.DocumentPath());
}

bool ScreenPrograms::SaveAs() {
  const auto path = fileDialogs_.Choose(FileKind::SaveProgram);
  return path && SaveProgram(*path);
}

// fileUsed is emitted alongside programOpened so that the recent-file list also learns of the
// file. The state is refreshed even when loading fails.
bool ScreenPrograms::LoadProgram(const std::filesystem::path& path) {
  // While linked the program also goes to the processor's live settings.
  const bool loaded = session_.LoadProgramFile(path);
  if (loaded) {
    emit programOpened(FromPath(path));
    emit fileUsed(FromPath(path));
  }
  UpdateDocumentState();
  return loaded;
}

bool ScreenPrograms::SaveProgram(const std::filesystem::path& path) {
  const bool saved = session_.SaveProgramFile(path);
  if (saved) {
    emit programSaved(FromPath(path));
    emit fileUsed(FromPath(path));
  }
  UpdateDocumentState();
  return saved;
}

// --- Unsaved changes ---------------------------------------------------------------------------

bool ScreenPrograms::MaySaveChanges() {
  if (!session_.IsModified()) {
    return true;
  }
  const QString name = QString::fromStdString(session_.DocumentName());
  // Save may open the save dialog itself, and cancelling it makes this return false. The default
  // case covers Cancel and closing the box.
  switch (ask_(QStringLiteral("Save changes to %1?").arg(name),
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void ScreenPrograms::UpdateDocumentState() {
  // The first call always announces, because stateShown_ starts false.
  if (stateShown_ && QString::fromStdString(session_.DocumentName()) == shownName_ &&
      session_.IsModified() == shownModified_) {
    return;
  }
  AnnounceDocumentState();
}

void ScreenPrograms::AnnounceDocumentState() {
  stateShown_ = true;
  shownName_ = QString::fromStdString(session_.DocumentName());
  shownModified_ = session_.IsModified();
  emit documentStateChanged(shownName_, shownModified_);
}

}  // namespace korvex
