// What a device session tells its views (the model screen, the command-line tool).
#pragma once

#include <string>

namespace korvex {

class SessionListener {
 public:
  virtual ~SessionListener() = default;
  // The link opened or closed.
  virtual void OnLinkChanged(bool /*linked*/) {}
  // A bulk transfer was queued: the progress bar spans 0 .. range - 1 and the transfer box shows
  // until the link state's busy flag clears.
  virtual void OnTransferStarted(int /*range*/) {}
  virtual void OnProgress(int /*position*/) {}
  virtual void OnLevelsUpdated() {}
  // Every strip must be re-read from the document (read-back, file load, configuration).
  virtual void OnDocumentChanged() {}
  // The processor's settings (or a blank program) replaced the document: what was edited before
  // can no longer be taken back. Follows OnDocumentChanged.
  virtual void OnDocumentReplaced() {}
  // One channel's settings changed (copy, link group); `isOutput` picks the side.
  virtual void OnChannelChanged(bool /*isOutput*/, int /*channel*/) {}
  // Device-wide settings and program names arrived.
  virtual void OnSystemSettingsReceived() {}
  // The shown channel configuration changed (0x24, 0x26, 0x48).
  virtual void OnConfigurationChanged(int /*code*/) {}
  // A stored program arrived from the device and is in the bank at `slot`.
  virtual void OnProgramImageStored(int /*slot*/) {}
  virtual void OnTitleChanged(const std::string& /*title*/) {}
  // A message for the user (the screens show it in a message box).
  virtual void OnMessage(const std::string& /*text*/) {}
  // A verified write has been read back and compared (DeviceSession::LastVerification()).
  virtual void OnWriteVerified() {}
};

}  // namespace korvex
