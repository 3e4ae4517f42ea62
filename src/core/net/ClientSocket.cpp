// POSIX realisation of the TCP link; the only file of the network link that calls the socket API.
#include "net/ClientSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "base/Frame.h"

namespace korvex {

namespace {

// A flood of bytes must not keep the owner's thread here: the rest waits for the next call.
constexpr int kMaxChunksPerReceive = 64;

}  // namespace

ClientSocket::ClientSocket(NetworkSettings settings) : settings_(std::move(settings)) {}

ClientSocket::~ClientSocket() {
  Close();
}

// The previous socket is closed first, so a reconnect never keeps the old descriptor or its
// greeting state; inet_pton takes only dotted IPv4, and a host name fails here with EINVAL.
bool ClientSocket::StartConnect(const std::string& address, Clock::time_point now) {
  Close();
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(settings_.port);
  if (::inet_pton(AF_INET, address.c_str(), &remote.sin_addr) != 1) {
    Fail(EINVAL);
    return false;
  }
  // Non-blocking, so connect() returns EINPROGRESS at once instead of waiting; PollConnect and
  // OnReceive finish it later.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    Fail(errno);
    return false;
  }
  // TCP_NODELAY sends each small request frame at once instead of holding it to join later data.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // connectStart_ is where the connect timeout in PollConnect counts from; greetingPhase_ makes
  // the first SendFrame drop whatever the module sent before it.
  connectStart_ = now;
  greetingPhase_ = true;
  state_ = ConnectState::kConnecting;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) {
    state_ = ConnectState::kConnected;
  } else if (errno != EINPROGRESS) {
    Fail(errno);
    return false;
  }
  return true;
}

// The timeout is checked only after FinishConnect still finds the socket unready. For example,
// with a 2000 ms timeout and a poll at 2001 ms while the socket is not writable, this gives
// ETIMEDOUT, closes the descriptor and returns kFailed.
ConnectState ClientSocket::PollConnect(Clock::time_point now) {
  if (state_ != ConnectState::kConnecting) {
    return state_;
  }
  if (FinishConnect() == ConnectState::kConnecting &&
      now - connectStart_ >= settings_.connectTimeout) {
    return Fail(ETIMEDOUT);
  }
  return state_;
}

// A zero-timeout poll for writability; a writable socket means the connect ended, and SO_ERROR
// tells success from refusal; no readiness (or a poll error) leaves the state as it was.
ConnectState ClientSocket::FinishConnect() {
  pollfd entry{fd_, POLLOUT, 0};
  if (::poll(&entry, 1, 0) <= 0) {
    return state_;
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
    error = errno;
  }
  if (error != 0) {
    return Fail(error);
  }
  state_ = ConnectState::kConnected;
  return state_;
}

ReceiveResult ClientSocket::OnReceive() {
  // The module may greet before the owner's next tick has seen the connect complete.
  if (state_ == ConnectState::kConnecting && FinishConnect() == ConnectState::kConnecting) {
    return ReceiveResult::kOk;
  }
  if (state_ != ConnectState::kConnected) {
    return ReceiveResult::kError;
  }
  // At most 64 reads of 150 bytes, that is 9600 bytes, per call; the rest stays in the kernel
  // buffer and the descriptor reports readable again.
  for (int i = 0; i < kMaxChunksPerReceive; ++i) {
    const ssize_t got = ::recv(fd_, chunk_.data(), chunk_.size(), MSG_DONTWAIT);
    // recv returning 0 is the peer's orderly close, recorded as ECONNRESET for LastError().
    if (got == 0) {
      lastError_ = ECONNRESET;
      return ReceiveResult::kPeerClosed;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return ReceiveResult::kOk;
      }
      lastError_ = errno;
      return ReceiveResult::kError;
    }
    // Bytes read during the greeting phase, with no engine, or while no reply is awaited are
    // consumed and dropped, so they cannot be mistaken for a later reply.
    if (!greetingPhase_ && engine_ != nullptr && engine_->AwaitingReply()) {
      engine_->FeedBytes(
          std::span<const std::uint8_t>(chunk_.data(), static_cast<std::size_t>(got)));
    }
  }
  return ReceiveResult::kOk;
}

bool ClientSocket::SendFrame(std::span<const std::uint8_t> frame) {
  if (state_ != ConnectState::kConnected) {
    return false;
  }
  // The first send ends the greeting phase, draining what the module sent so far before the
  // request goes out.
  if (greetingPhase_) {
    DiscardGreeting();
  }
  // One write for preamble and frame: the bytes on the wire are the same, and a lone
  // three-byte segment would hold the frame back behind the peer's delayed acknowledgement.
  return SendAll(WithPreamble(frame));
}

// The flag is cleared before draining; the loop stops at the first end of stream, error or empty
// buffer, retries EINTR, and reads at most 64 chunks.
void ClientSocket::DiscardGreeting() {
  greetingPhase_ = false;
  for (int i = 0; i < kMaxChunksPerReceive; ++i) {
    const ssize_t got = ::recv(fd_, chunk_.data(), chunk_.size(), MSG_DONTWAIT);
    if (got <= 0 && !(got < 0 && errno == EINTR)) {
      return;
    }
  }
}

// The deadline covers the whole frame, not each write: partial sends loop, and a full buffer waits
// in poll only for the milliseconds left; MSG_NOSIGNAL turns a closed peer into an EPIPE error
// instead of a signal.
bool ClientSocket::SendAll(std::span<const std::uint8_t> bytes) {
  const auto deadline = Clock::now() + settings_.sendTimeout;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t put =
        ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      lastError_ = errno;
      return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd entry{fd_, POLLOUT, 0};
    if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
      lastError_ = ETIMEDOUT;
      return false;
    }
  }
  return true;
}

// lastError_ is left as it is, so LastError() still reports the failure that came before the
// close.
void ClientSocket::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  state_ = ConnectState::kClosed;
  greetingPhase_ = false;
}

// Unlike Close, this leaves kFailed and records the error, and it returns the state so callers can
// return it directly.
ConnectState ClientSocket::Fail(int error) {
  lastError_ = error;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  state_ = ConnectState::kFailed;
  return state_;
}

}  // namespace korvex
