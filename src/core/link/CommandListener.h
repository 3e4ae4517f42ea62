// What the engine tells the screen (or the command-line session) that owns it.
#pragma once

#include <string>

namespace korvex {

class CommandListener {
 public:
  virtual ~CommandListener() = default;
  // A live data reply for the last output channel was handled.
  virtual void OnReadBackComplete() {}
  // A stored-program data reply for the last output channel was handled.
  virtual void OnProgramImageComplete(int /*slot*/) {}
  // System item 22 arrived: the device-wide settings are in.
  virtual void OnSystemSettingsReceived() {}
  // System item 25 carried a configuration code other than the current one.
  virtual void OnConfigurationReported(int /*code*/) {}
  // System item 2 stored new level codes.
  virtual void OnLevelsUpdated() {}
  // A request of a bulk transfer was sent; the progress bar moves to `position`.
  virtual void OnProgress(int /*position*/) {}
  // The device stopped answering, or the serial device went away: the owner closes the link and
  // shows `message`. `reason` names the device and why it went away; empty for silence.
  virtual void OnGiveUp(const std::string& /*message*/, const std::string& /*reason*/) {}
  // The serial port could not be opened: the owner shows `message` and stays unlinked. `reason`
  // names the device and why.
  virtual void OnOpenFailed(const std::string& /*message*/, const std::string& /*reason*/) {}
};

}  // namespace korvex
