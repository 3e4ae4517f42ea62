/*
 * Runs the simulator's transports on one background thread. Start opens a wake-up pipe, an
 * optional loopback TCP listener and an optional pty, then Run loops on poll() over the pipe, the
 * listener and every peer. Each Peer pairs a descriptor with a SimSession. Serve feeds read bytes
 * into the session; Flush moves the session's due segments into a per-peer queue and writes as
 * much as the descriptor takes. The poll timeout is the nearest due time over all sessions, so
 * timed segments leave even when nothing arrives. All sessions share one device under
 * deviceMutex_, which State and SetState also lock.
 */
#include "SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace korvex {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kMaxPendingBytes = 1 << 20;  // a peer that never reads is cut off here

bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void CloseFd(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

// Rounds up so poll never wakes before `due`: 1.2 ms left gives 2. The cap of 60000 ms keeps the
// int from overflowing; the loop simply recomputes after waking.
int MillisecondsUntil(SimClock::time_point due, SimClock::time_point now) {
  if (due <= now) {
    return 0;
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
  return static_cast<int>(std::min<long long>(wait.count(), 60'000));
}

}  // namespace

// pendingBytes is the sum of the sizes of all queued segments, including the already-sent part of
// the front one. frontSent counts bytes of the front segment already written.
struct SimServer::Peer {
  int fd = -1;
  bool network = false;
  std::unique_ptr<SimSession> session;
  std::deque<std::vector<std::uint8_t>> pending;  // whole segments, front one maybe half sent
  std::size_t frontSent = 0;
  std::size_t pendingBytes = 0;
};

// device_ is built from options_.seed, which works only because options_ is declared before
// device_.
SimServer::SimServer(SimServerOptions options, SimDeviceState state)
    : options_(std::move(options)), device_(std::move(state), options_.seed) {}

SimServer::~SimServer() {
  Stop();
}

SimStats SimServer::Stats() const {
  return {counters_.connections.load(), counters_.requests.load(), counters_.replies.load(),
          counters_.writes.load()};
}

SimDeviceState SimServer::State() const {
  std::lock_guard lock(deviceMutex_);
  return device_.State();
}

void SimServer::SetState(SimDeviceState state) {
  std::lock_guard lock(deviceMutex_);
  device_.SetState(std::move(state));
}

// Reads errno before CloseAll so closing descriptors cannot change the message. Everything opened
// so far is closed, and false is returned so callers can write `return Fail(...)`.
bool SimServer::Fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
  CloseAll();
  return false;
}

// The pipe comes first because Run always polls it and Stop writes to it. The listener and the pty
// are opened before the thread starts, so Port() and PtyPath() are filled in when Start returns.
bool SimServer::Start() {
  if (Running()) {
    return true;
  }
  error_.clear();
  std::array<int, 2> wake{};
  if (pipe(wake.data()) != 0) {
    return Fail("cannot create the wake-up pipe");
  }
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  if (options_.tcp && !OpenListener()) {
    return false;
  }
  if (options_.pty && !OpenPty()) {
    return false;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

bool SimServer::OpenListener() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    return Fail("cannot create the TCP socket");
  }
  const int yes = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  if (bind(listenFd_, generic, sizeof address) != 0) {
    return Fail("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
  }
  // getsockname reads back the bound port, which is how Port() learns the number the system picked
  // when options_.port is 0.
  socklen_t length = sizeof address;
  if (listen(listenFd_, 8) != 0 || getsockname(listenFd_, generic, &length) != 0 ||
      !SetNonBlocking(listenFd_)) {
    return Fail("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
  }
  port_ = ntohs(address.sin_port);
  return true;
}

// The pty peer is made once, here, and its session is opened at once. Unlike TCP peers it is never
// counted in connections and never removed for a failed or empty read.
bool SimServer::OpenPty() {
  auto peer = std::make_unique<Peer>();
  peer->fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (peer->fd < 0) {
    return Fail("cannot open a pseudo-terminal");
  }
  const int master = peer->fd;
  std::array<char, 128> name{};
  if (grantpt(master) != 0 || unlockpt(master) != 0 ||
      ptsname_r(master, name.data(), name.size()) != 0 || !SetNonBlocking(master)) {
    close(master);
    return Fail("cannot prepare the pseudo-terminal");
  }
  ptyPath_ = name.data();
  ptySlaveFd_ = open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (ptySlaveFd_ < 0 || tcgetattr(ptySlaveFd_, &raw) != 0) {
    close(master);
    return Fail("cannot open " + ptyPath_);
  }
  // Raw mode turns off echo and line processing, so the pty passes protocol bytes unchanged.
  cfmakeraw(&raw);
  cfsetispeed(&raw, B57600);
  cfsetospeed(&raw, B57600);
  tcsetattr(ptySlaveFd_, TCSANOW, &raw);
  peer->network = false;
  peer->session =
      std::make_unique<SimSession>(device_, deviceMutex_, options_.faults, log_, counters_, false);
  peer->session->Open(SimClock::now());
  peers_.push_back(std::move(peer));
  return true;
}

void SimServer::Stop() {
  if (thread_.joinable()) {
    // One byte in the pipe makes fds[0] readable, which ends Run so the join returns.
    const char stop = 'x';
    [[maybe_unused]] const auto written = write(wakeWrite_, &stop, 1);
    thread_.join();
  }
  CloseAll();
}

// Can run more than once, since CloseFd skips and resets descriptors that are already -1.
void SimServer::CloseAll() {
  for (auto& peer : peers_) {
    CloseFd(peer->fd);
  }
  peers_.clear();
  CloseFd(listenFd_);
  CloseFd(ptySlaveFd_);
  CloseFd(wakeRead_);
  CloseFd(wakeWrite_);
}

void SimServer::Run() {
  std::vector<pollfd> fds;
  for (;;) {
    const auto now = SimClock::now();
    // -1 makes poll wait with no limit when no session has anything scheduled.
    int timeout = -1;
    fds.clear();
    fds.push_back({wakeRead_, POLLIN, 0});
    fds.push_back({listenFd_, POLLIN, 0});  // a negative fd is skipped by poll
    for (const auto& peer : peers_) {
      // POLLOUT is asked for only while bytes are queued; otherwise a writable socket would wake
      // poll on every pass.
      const short events = peer->pending.empty() ? POLLIN : POLLIN | POLLOUT;
      fds.push_back({peer->fd, events, 0});
      if (const auto due = peer->session->NextDue()) {
        const int wait = MillisecondsUntil(*due, now);
        timeout = timeout < 0 ? wait : std::min(timeout, wait);
      }
    }
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      return;
    }
    // Any event on the wake pipe ends the thread. The descriptors stay open for Stop's CloseAll.
    if (fds[0].revents != 0) {
      return;
    }
    const std::size_t peerCount = peers_.size();  // Accept() may add peers behind these
    std::vector<bool> keep(peerCount, true);
    for (std::size_t i = 0; i < peerCount; ++i) {
      // fds[i + 2] matches peers_[i] because fds was filled in the same order, after the pipe and
      // the listener.
      keep[i] = Serve(*peers_[i], fds[i + 2].revents);
    }
    // Erasing from the back keeps the lower indexes in keep aligned with peers_.
    for (std::size_t i = peerCount; i-- > 0;) {
      if (!keep[i]) {
        CloseFd(peers_[i]->fd);
        peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    // Accepting after the removals keeps new peers out of this pass; they are polled on the next
    // one.
    if (fds[1].revents != 0) {
      Accept();
    }
  }
}

void SimServer::Accept() {
  for (;;) {
    // Loops until accept4 fails, which on the non-blocking listener happens once the backlog is
    // empty.
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      return;
    }
    ++counters_.connections;
    auto peer = std::make_unique<Peer>();
    peer->fd = fd;
    peer->network = true;
    peer->session =
        std::make_unique<SimSession>(device_, deviceMutex_, options_.faults, log_, counters_, true);
    peer->session->Open(SimClock::now());
    // Flushing at once lets an undelayed greeting or report leave before the next poll.
    Flush(*peer);
    peers_.push_back(std::move(peer));
  }
}

// Reads what arrived, writes what is due; false when the peer is gone or to be hung up.
bool SimServer::Serve(Peer& peer, short events) {
  // POLLHUP and POLLERR also lead to a read, so a closed TCP socket shows up as 0 or an error. For
  // the pty such a result is ignored.
  if ((events & (POLLIN | POLLHUP | POLLERR)) != 0) {
    std::array<std::uint8_t, kReadChunk> buffer{};
    const ssize_t n = read(peer.fd, buffer.data(), buffer.size());
    if (n > 0) {
      peer.session->Receive(std::span(buffer.data(), static_cast<std::size_t>(n)), SimClock::now());
    } else if (peer.network && (n == 0 || (errno != EAGAIN && errno != EINTR))) {
      return false;
    }
  }
  if (!Flush(peer)) {
    return false;
  }
  // A muted peer stays until both the session's schedule and this queue are empty, so every reply
  // goes out before the hang-up.
  return !peer.session->WantsClose() || !peer.pending.empty();
}

bool SimServer::Flush(Peer& peer) {
  for (auto& segment : peer.session->TakeDue(SimClock::now())) {
    peer.pendingBytes += segment.size();
    peer.pending.push_back(std::move(segment));
  }
  while (!peer.pending.empty()) {
    const auto& front = peer.pending.front();
    const std::size_t left = front.size() - peer.frontSent;
    const ssize_t n = peer.network
                          ? send(peer.fd, front.data() + peer.frontSent, left, MSG_NOSIGNAL)
                          : write(peer.fd, front.data() + peer.frontSent, left);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        break;
      }
      if (peer.network) {
        return false;
      }
      peer.pending.clear();  // nobody can read the pty now; what was due is lost
      peer.pendingBytes = 0;
      peer.frontSent = 0;
      break;
    }
    ++counters_.writes;
    peer.frontSent += static_cast<std::size_t>(n);
    if (peer.frontSent == front.size()) {
      peer.pendingBytes -= front.size();
      peer.pending.pop_front();
      peer.frontSent = 0;
    }
  }
  // Over 1 << 20 (1048576) queued bytes, a TCP peer is dropped while the pty just discards its
  // queue.
  if (peer.pendingBytes > kMaxPendingBytes) {
    if (peer.network) {
      return false;
    }
    peer.pending.clear();
    peer.pendingBytes = 0;
    peer.frontSent = 0;
  }
  return true;
}

}  // namespace korvex
