/*
 * Drives a DeviceSession from one poll loop with no window. Connect opens the serial port when one
 * is named, and otherwise resolves the host and opens a network link. It then waits for the link
 * and for queued requests to drain. RunUntil alternates PollOnce, which waits on the serial
 * eventfd and the session's socket, with the session's Tick at the model profile's timer period.
 * Serial events arrive on the port's listener thread and reach the loop through pendingEvents_ and
 * the eventfd. Session callbacks record link loss, progress and messages into failure_ and
 * failureDetail_.
 */
#include "DeviceRunner.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "base/FailureReason.h"
#include "net/NetworkAddress.h"
#include "session/ModelProfile.h"

namespace korvex {

namespace {

using SteadyClock = std::chrono::steady_clock;

// For a text of only spaces, find_first_not_of gives npos and the first erase empties it;
// find_last_not_of then gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string TrimmedMessage(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

DeviceRunner::DeviceRunner(const LinkOptions& options, std::ostream* progress)
    : options_(options), progress_(progress), session_(options.model) {
  // Registers this runner so that session callbacks set the failure fields, the link-lost flag and
  // the progress bar.
  session_.SetListener(this);
}

DeviceRunner::~DeviceRunner() {
  // Unregisters before disconnecting so that callbacks raised by Disconnect do not reach a runner
  // being destroyed.
  session_.SetListener(nullptr);
  session_.Disconnect();
  if (eventFd_ >= 0) {
    ::close(eventFd_);
  }
}

bool DeviceRunner::Connect() {
  if (!options_.port.empty()) {
    // Nonblocking, so DrainSerialEvents can read until the counter is empty without stalling the
    // loop.
    eventFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (eventFd_ < 0) {
      failure_ = "cannot wait for the serial port's events";
      return false;
    }
    // Runs on the port's listener thread: only note the events and wake the poll loop.
    const int wake = eventFd_;
    auto destination = [this, wake](const SerialMessage& message) {
      // fetch_or merges the event bits of several messages that arrive before the loop drains
      // them.
      pendingEvents_.fetch_or(message.wParam);
      const std::uint64_t one = 1;
      (void)::write(wake, &one, sizeof one);
    };
    if (!session_.ConnectSerial(options_.port, options_.deviceId, destination)) {
      // Keeps a reason the session already gave through OnMessage, and otherwise names the port.
      if (failure_.empty()) {
        failure_ = message::kSerialOpenFailed;
        failureDetail_ = options_.port;
      }
      return false;
    }
  } else {
    const ResolvedHost resolved = ResolveIpv4(options_.host);
    // An empty address means the host could not be resolved.
    if (resolved.ipv4.empty()) {
      failure_ = message::kNetworkFailed;
      failureDetail_ = FailureReason::Describe(options_.host, FailureCause::kHostNotFound);
      return false;
    }
    if (!session_.ConnectNetwork(resolved.ipv4, options_.tcpPort, SteadyClock::now(),
                                 options_.host)) {
      return false;
    }
  }
  // The link must come up within ten seconds; RunUntilIdle then waits, up to the 600-second
  // default, for the connect reads.
  if (!RunUntil([this] { return session_.Linked(); }, std::chrono::seconds(10))) {
    if (failure_.empty()) {
      failure_ = message::kNetworkFailed;
      failureDetail_ = session_.LinkTarget();
    }
    return false;
  }
  return RunUntilIdle();
}

bool DeviceRunner::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  // The tick period comes from the model's profile, and nextTick schedules the first Tick one
  // period from now.
  const auto period = std::chrono::milliseconds(session_.Profile().timerMs);
  auto nextTick = SteadyClock::now() + period;
  for (;;) {
    // A lost link fails the wait even when the condition holds: a link that gave up also has
    // nothing left to send.
    if (linkLost_ || (!session_.Linked() && !session_.Connecting())) {
      if (failure_.empty()) {
        failure_ = "the link to the processor closed";
      }
      return false;
    }
    if (done()) {
      return true;
    }
    // Unlike the link-loss branch, a timeout overwrites any earlier failure text.
    if (SteadyClock::now() >= deadline) {
      failure_ = "the processor did not finish in time";
      failureDetail_ = session_.LinkTarget();
      return false;
    }
    PollOnce(nextTick);
    const auto now = SteadyClock::now();
    if (now >= nextTick) {
      session_.Tick();
      // Missed ticks are not replayed. With a 50 ms period and a 200 ms stall, nextTick becomes
      // now, so one more Tick follows at once and then the 50 ms spacing resumes.
      nextTick = std::max(nextTick + period, now);
    }
  }
}

void DeviceRunner::PollOnce(SteadyClock::time_point nextTick) {
  pollfd fds[2];
  nfds_t count = 0;
  if (eventFd_ >= 0) {
    fds[count++] = {eventFd_, POLLIN, 0};
  }
  const int socketFd = session_.NetworkDescriptor();
  if (socketFd >= 0) {
    // While connecting, writability signals that the connect finished; after that the loop waits
    // for input.
    const short events = session_.Connecting() ? POLLOUT : POLLIN;
    fds[count++] = {socketFd, events, 0};
  }
  const auto wait =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - SteadyClock::now());
  // A tick already due gives a zero wait, and no wait exceeds one second, so the deadline and link
  // checks rerun at least once a second.
  const int timeoutMs = static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 1000));
  (void)::poll(fds, count, timeoutMs);
  // Runs whether poll woke for a descriptor or timed out.
  DrainSerialEvents();
  if (session_.Connecting() || socketFd >= 0) {
    session_.PollNetwork(SteadyClock::now());
  }
}

void DeviceRunner::DrainSerialEvents() {
  if (eventFd_ < 0) {
    return;
  }
  std::uint64_t count = 0;
  // Each successful read resets the eventfd counter; the loop ends when read fails on the empty
  // nonblocking descriptor.
  while (::read(eventFd_, &count, sizeof count) > 0) {
  }
  // Takes all pending bits at once; bits set after this line wait for the next wake.
  const std::uint32_t wParam = pendingEvents_.exchange(0);
  if (wParam != 0) {
    session_.OnSerialEvent(wParam);
  }
}

void DeviceRunner::OnLinkChanged(bool linked) {
  // Only loss is recorded; a later relink does not clear linkLost_, so every later wait fails.
  if (!linked) {
    linkLost_ = true;
  }
}

void DeviceRunner::OnTransferStarted(int range) {
  progressRange_ = range;
  DrawProgress(0);
}

void DeviceRunner::OnProgress(int position) {
  DrawProgress(position);
}

void DeviceRunner::DrawProgress(int position) {
  if (progress_ == nullptr || progressRange_ <= 0) {
    return;
  }
  constexpr int kWidth = 40;
  // Position is zero-based: with range 200 and position 49, 50 * 40 / 200 gives 10 marks; the
  // clamp keeps an overrun position within 40.
  const int done = std::clamp((position + 1) * kWidth / progressRange_, 0, kWidth);
  *progress_ << "\r[" << std::string(static_cast<std::size_t>(done), '#')
             << std::string(static_cast<std::size_t>(kWidth - done), ' ') << "] "
             << std::min(position + 1, progressRange_) << "/" << progressRange_;
  // Ends the bar's line once the last position is drawn, so later output starts on a fresh line.
  if (position + 1 >= progressRange_) {
    *progress_ << "\n";
  }
  progress_->flush();
}

void DeviceRunner::OnMessage(const std::string& text) {
  // The latest session message replaces any earlier failure text.
  failure_ = TrimmedMessage(text);
  failureDetail_ = session_.LastMessageDetail();
}

}  // namespace korvex
