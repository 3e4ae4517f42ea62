/*
 * Connects to the screen's dialogRequested signal and opens at most one dialog at a time, built by
 * Create for the intent. Intents Create does not handle open nothing. On construction it marks its
 * own intents available on the view. The password file is built lazily on first use and rebuilt
 * after SetPasswordFile. current_ is a QPointer, so it becomes null when a dialog deletes itself
 * on close, and that lets the next Open go ahead.
 */
#include "screens/SettingsDialogs.h"

#include <QSettings>
#include <QStandardPaths>

#include "screens/ModelScreen.h"
#include "settings/CHSetupDlg.h"
#include "settings/DeviceDlg.h"
#include "settings/InterfaceDlg.h"
#include "settings/LinkageDlg.h"
#include "settings/ModeDlg.h"
#include "settings/PassWordDlg.h"

namespace korvex {

namespace {

QString PathText(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

SettingsDialogs::SettingsDialogs(ModelScreen& view, DeviceSession& session, QObject* parent)
    : QObject(parent),
      view_(view),
      session_(session),
      prompts_(DialogPrompts::MessageBoxes()),
      passwordPath_(PasswordFile::PathIn(
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString())) {
  // Marking these intents available is what lets the view enable their buttons.
  for (ScreenIntent intent : Intents()) {
    view_.SetAvailable(intent, true);
  }
  connect(&view_, &ModelScreen::dialogRequested, this, &SettingsDialogs::Open);
}

SettingsDialogs::~SettingsDialogs() {
  // A dialog still open is deleted along with this object. If it already closed, the QPointer is
  // null and the delete does nothing.
  delete current_.data();
}

std::vector<ScreenIntent> SettingsDialogs::Intents() {
  return {ScreenIntent::ChSetup, ScreenIntent::Linkage, ScreenIntent::Password,
          ScreenIntent::Device,  ScreenIntent::System,  ScreenIntent::SignalGen};
}

PasswordSettings SettingsDialogs::PasswordSettingsFrom(const QSettings& stored) {
  PasswordSettings settings;
  // When the key is absent, the initial password keeps the default of a fresh PasswordSettings.
  settings.initialPassword = stored
                                 .value(QStringLiteral("lock/initialPassword"),
                                        QString::fromStdString(settings.initialPassword))
                                 .toString()
                                 .toStdString();
  settings.masterPassword =
      stored.value(QStringLiteral("lock/masterPassword"), QString()).toString().toStdString();
  return settings;
}

void SettingsDialogs::SetPasswordFile(std::filesystem::path path, PasswordSettings settings) {
  passwordPath_ = std::move(path);
  passwordSettings_ = std::move(settings);
  // Dropping the loaded file makes the next Password() call build and load one from the new path
  // and settings.
  password_.reset();
}

PasswordFile& SettingsDialogs::Password() {
  if (!password_) {
    password_ = std::make_unique<PasswordFile>(passwordPath_, passwordSettings_);
    // Only the not-written and corrupt outcomes get a message, shown through the current prompts_
    // over the view. Every other outcome passes silently.
    switch (password_->LoadPassword()) {
      case PasswordLoadResult::kNotWritten:
        prompts_.inform(&view_, QStringLiteral("The password file %1 could not be created; the "
                                               "initial password is in force.")
                                    .arg(PathText(passwordPath_)));
        break;
      case PasswordLoadResult::kCorrupt:
        prompts_.inform(&view_, QStringLiteral("The password file %1 could not be read; the "
                                               "initial password is in force.")
                                    .arg(PathText(passwordPath_)));
        break;
      default:
        break;
    }
  }
  return *password_;
}

void SettingsDialogs::Open(ScreenIntent intent) {
  // A second request while a dialog is open is ignored, not queued.
  if (current_ != nullptr) {
    return;
  }
  QDialog* dialog = Create(intent);
  if (dialog == nullptr) {
    return;
  }
  current_ = dialog;
  // Closing deletes the dialog, which clears current_.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
}

QDialog* SettingsDialogs::Create(ScreenIntent intent) {
  switch (intent) {
    case ScreenIntent::ChSetup:
      return new CHSetupDlg(session_, &view_);
    case ScreenIntent::Linkage:
      return new LinkageDlg(session_, &view_);
    case ScreenIntent::Device:
      return new DeviceDlg(session_, &view_);
    case ScreenIntent::System: {
      auto* dialog = new InterfaceDlg(session_, &view_);
      dialog->SetPrompts(prompts_);
      return dialog;
    }
    case ScreenIntent::SignalGen:
      return new ModeDlg(session_, &view_);
    case ScreenIntent::Password: {
      // Password() may show its load message before this dialog appears.
      auto* dialog = new PassWordDlg(Password(), &view_);
      dialog->SetPrompts(prompts_);
      return dialog;
    }
    default:
      // Intents outside Intents(), such as Program or Copy, get no dialog here.
      return nullptr;
  }
}

}  // namespace korvex
