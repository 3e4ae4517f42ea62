// Opens a model screen's device-settings dialogs ("Ch Setup", "Linkage", "PassWord", "Device",
// "System", "Signal Gen") for the screen's dialog intents and keeps the screen's lock password.
// Each dialog is application-modal and deletes itself when closed.
#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>

#include "programs/PasswordFile.h"
#include "screens/ScreenState.h"
#include "settings/DialogPrompts.h"

class QDialog;
class QSettings;

namespace korvex {

class ModelScreen;
class DeviceSession;

class SettingsDialogs : public QObject {
  Q_OBJECT

 public:
  SettingsDialogs(ModelScreen& view, DeviceSession& session, QObject* parent = nullptr);
  ~SettingsDialogs() override;

  // The intents handled here.
  [[nodiscard]] static std::vector<ScreenIntent> Intents();
  void Open(ScreenIntent intent);
  // The dialog open now, if any.
  [[nodiscard]] QDialog* Current() const { return current_; }

  void SetPrompts(DialogPrompts prompts) { prompts_ = std::move(prompts); }
  // The password file and its settings (the application passes its own); read when the lock is
  // first asked for. Until set: "sn.dia" in the per-user application-data folder and the core's
  // default settings.
  void SetPasswordFile(std::filesystem::path path, PasswordSettings settings);
  // The lock's settings from the application's settings: "lock/initialPassword" (the core's
  // default when absent) and "lock/masterPassword" (none when absent).
  [[nodiscard]] static PasswordSettings PasswordSettingsFrom(const QSettings& stored);

 private:
  QDialog* Create(ScreenIntent intent);
  PasswordFile& Password();

  ModelScreen& view_;
  DeviceSession& session_;
  DialogPrompts prompts_;
  std::filesystem::path passwordPath_;
  PasswordSettings passwordSettings_;
  std::unique_ptr<PasswordFile> password_;
  QPointer<QDialog> current_;
};

}  // namespace korvex
