// Runs a device session without a window: opens the link, drives the link timer and the
// link's input from one poll loop, and waits for an operation to finish or fail.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "session/DeviceSession.h"

namespace korvex {

struct LinkOptions {
  std::string port;  // serial device path, or empty
  std::string host;  // wireless module address or host name as typed, or empty
  std::uint16_t tcpPort = 8899;
  ScreenModel model = ScreenModel::k4x8;
  int deviceId = 1;
};

class DeviceRunner : private SessionListener {
 public:
  // `progress` receives a progress bar while transfers run; null for none.
  DeviceRunner(const LinkOptions& options, std::ostream* progress);
  ~DeviceRunner() override;
  DeviceRunner(const DeviceRunner&) = delete;
  DeviceRunner& operator=(const DeviceRunner&) = delete;

  // Opens the link and waits until the connect reads and the read-back of the live settings
  // are done. False on failure; Failure() and FailureDetail() say what failed and why.
  bool Connect();
  // Runs the loop until `done` holds. False when the link failed or `limit` passed first.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::seconds limit = std::chrono::seconds(600));
  // Runs until every queued request but the meter polls has been answered.
  bool RunUntilIdle() {
    return RunUntil([this] { return session_.OutstandingRequests() == 0; });
  }

  [[nodiscard]] DeviceSession& Session() { return session_; }
  [[nodiscard]] const std::string& Failure() const { return failure_; }
  // The device, address or file and the reason, when known.
  [[nodiscard]] const std::string& FailureDetail() const { return failureDetail_; }
  [[nodiscard]] int LevelUpdates() const { return levelUpdates_; }

 private:
  void OnLinkChanged(bool linked) override;
  void OnTransferStarted(int range) override;
  void OnProgress(int position) override;
  void OnLevelsUpdated() override { ++levelUpdates_; }
  void OnMessage(const std::string& text) override;

  void PollOnce(std::chrono::steady_clock::time_point nextTick);
  void DrainSerialEvents();
  void DrawProgress(int position);

  LinkOptions options_;
  std::ostream* progress_;
  DeviceSession session_;
  int eventFd_ = -1;
  std::atomic<std::uint32_t> pendingEvents_{0};
  std::string failure_;
  std::string failureDetail_;
  bool linkLost_ = false;
  int progressRange_ = 0;
  int levelUpdates_ = 0;
};

}  // namespace korvex
