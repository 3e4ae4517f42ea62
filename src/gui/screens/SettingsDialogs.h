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
  // The password file and its settings; read when the lock is first asked for.
  void SetPasswordFile(std::filesystem::path path, PasswordSettings settings);
  // Where the lock password lives unless set otherwise, and its settings from the application's
  // settings ("lock/initialPassword", "lock/masterPassword"; no master password by default).
  [[nodiscard]] static std::filesystem::path DefaultPasswordPath();
  [[nodiscard]] static PasswordSettings DefaultPasswordSettings();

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
