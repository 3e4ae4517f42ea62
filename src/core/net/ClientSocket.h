// The TCP link to the processor's wireless module, on a non-blocking POSIX socket.
//
// Connecting never blocks the caller: StartConnect() begins the connect and PollConnect(), called
// from the owner's tick or when the socket becomes writable, finishes it or gives up after the
// connect timeout. The module may greet a new connection with some bytes of its own; whatever
// arrives before the first request is sent is discarded, and from then on every byte goes to the
// engine, in chunks of at most 150 bytes, while the engine waits for a reply.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "base/LinkTransport.h"
#include "net/NetworkSettings.h"
#include "net/ReceiveTarget.h"

namespace korvex {

enum class ConnectState { kClosed, kConnecting, kConnected, kFailed };

enum class ReceiveResult {
  kOk,          // everything available was taken
  kPeerClosed,  // the module closed the connection
  kError,       // the connection broke
};

class ClientSocket final : public LinkTransport {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kChunkSize = 150;

  explicit ClientSocket(NetworkSettings settings = {});
  ~ClientSocket() override;
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;

  void SetEngine(ReceiveTarget* engine) { engine_ = engine; }
  [[nodiscard]] const NetworkSettings& Settings() const { return settings_; }
  // The port of the next connect (a virtual processor listens on a port of its own).
  void SetPort(std::uint16_t port) { settings_.port = port; }

  // Begins connecting to `address` (dotted IPv4) on the settings' port; a socket that is open
  // is closed first. Returns false when the connect failed at once (see LastError()).
  [[nodiscard]] bool StartConnect(const std::string& address, Clock::time_point now);
  // Advances a pending connect: connected, still connecting, or failed (refused, unreachable,
  // or not done within the connect timeout counted from StartConnect()).
  ConnectState PollConnect(Clock::time_point now);
  [[nodiscard]] ConnectState State() const { return state_; }

  // Takes what the socket holds; call it when the descriptor is readable.
  ReceiveResult OnReceive();

  bool SendFrame(std::span<const std::uint8_t> frame) override;
  // Nothing to drop on a stream: the engine resets its receiver instead.
  void Purge() override {}

  void Close();
  // The socket to watch (readable, or writable while connecting); -1 when closed.
  [[nodiscard]] int Descriptor() const { return fd_; }
  // errno of the last failure, ETIMEDOUT for a connect that ran out of time.
  [[nodiscard]] int LastError() const { return lastError_; }

 private:
  // Completes a connect that the socket reports as done; no time limit here.
  ConnectState FinishConnect();
  ConnectState Fail(int error);
  void DiscardGreeting();
  [[nodiscard]] bool SendAll(std::span<const std::uint8_t> bytes);

  NetworkSettings settings_;
  ReceiveTarget* engine_ = nullptr;
  int fd_ = -1;
  ConnectState state_ = ConnectState::kClosed;
  Clock::time_point connectStart_{};
  bool greetingPhase_ = false;
  int lastError_ = 0;
  std::array<std::uint8_t, kChunkSize> chunk_{};
};

}  // namespace korvex
