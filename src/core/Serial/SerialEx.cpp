/*
 * Adds a listener thread to the serial port that polls the port together with an eventfd used to
 * wake it. Open() creates the eventfd after the base open and starts the thread unless asked not
 * to. Close() halts and joins the thread before closing the eventfd and then the port. SetMask()
 * and ReceiveConsumed() write to the eventfd so the loop rebuilds its poll set with the new mask
 * or watches input again. HaltListener() sets stopping_ and wakes the loop the same way.
 */
#include "Serial/SerialEx.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "Serial/SerialTrace.h"

namespace korvex {

CSerialEx::~CSerialEx() {
  if (IsOpen()) {
    SerialTrace("CSerialEx::~CSerialEx - Serial port not closed\n");
    CSerialEx::Close();
  }
}

SerialError CSerialEx::Open(const std::string& devicePath) {
  return Open(devicePath, true);
}

SerialError CSerialEx::Open(const std::string& devicePath, bool startListener) {
  const SerialError opened = CSerial::Open(devicePath);
  if (opened != SerialError::kSuccess) {
    return opened;
  }
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    SerialTrace("CSerialEx::Open - Unable to create event\n");
    CSerial::Close();
    return Result(SerialError::kGeneralFailure);
  }
  // The listener reads mask_, not the base mask. Right after opening it holds CSerial's default
  // mask.
  mask_ = GetEventMask();
  return startListener ? StartListener() : Result(SerialError::kSuccess);
}

SerialError CSerialEx::Close() {
  if (!IsOpen()) {
    return Result(SerialError::kNotOpen);
  }
  HaltListener();
  ::close(wakeFd_);
  wakeFd_ = -1;
  return CSerial::Close();
}

SerialError CSerialEx::SetMask(unsigned eventMask) {
  const SerialError error = CSerial::SetMask(eventMask);
  if (error == SerialError::kSuccess) {
    mask_ = GetEventMask();
    Wake();
  }
  return error;
}

SerialError CSerialEx::StartListener() {
  if (!IsOpen()) {
    return Result(SerialError::kNotOpen);
  }
  if (IsListening()) {
    return Result(SerialError::kSuccess);
  }
  stopping_ = false;
  watchReceive_ = true;
  try {
    // The thread gets the descriptor by value, fixed for its lifetime. Close() joins the thread
    // before that descriptor is closed.
    listener_ = std::thread(&CSerialEx::ListenerLoop, this, Descriptor());
  } catch (const std::system_error&) {
    SerialTrace("CSerialEx::StartListener - Unable to start COMM watcher thread\n");
    return Result(SerialError::kGeneralFailure);
  }
  return Result(SerialError::kSuccess);
}

SerialError CSerialEx::HaltListener() {
  if (!IsListening()) {
    return Result(SerialError::kSuccess);
  }
  // stopping_ is set before the wake, so the loop sees it as soon as poll() returns.
  stopping_ = true;
  Wake();
  listener_.join();
  return Result(SerialError::kSuccess);
}

void CSerialEx::NotifyEvent(unsigned /*events*/, unsigned /*faults*/) {}

void CSerialEx::ReceiveConsumed() {
  watchReceive_ = true;
  Wake();
}

void CSerialEx::Wake() const {
  if (wakeFd_ >= 0) {
    // An eventfd write adds 1 to its counter. If the counter cannot take it, the descriptor is
    // already readable, so no wake-up is lost.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
  }
}

void CSerialEx::ListenerLoop(int portFd) {
  bool hungUp = false;
  while (!stopping_) {
    const unsigned mask = mask_;
    const bool wantInput = watchReceive_ && (mask & serial_event::kReceive) != 0;
    std::array<pollfd, 2> fds{
        {{wakeFd_, POLLIN, 0},
         {hungUp ? -1 : portFd, static_cast<short>(wantInput ? POLLIN : 0), 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      SerialTrace("CSerialEx::ListenerLoop - Unable to wait for COMM event\n");
      return;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      // Reading resets the counter, so several wakes collapse into one pass.
      [[maybe_unused]] const ssize_t ignored = ::read(wakeFd_, &count, sizeof count);
    }
    if (stopping_) {
      break;
    }
    unsigned events = 0;
    unsigned faults = 0;
    if ((fds[1].revents & POLLIN) != 0 && wantInput) {
      // Input watching stays off until ReceiveConsumed() turns it back on after a read or purge.
      watchReceive_ = false;
      events |= serial_event::kReceive;
    }
    if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // The device is gone; polling it again would only report the same condition forever.
      hungUp = true;
      events |= serial_event::kError;
      faults |= serial_fault::kHangUp;
    }
    events &= mask;
    // A fault is reported whatever the mask: the owner must learn that the device is gone.
    if (events != 0 || faults != 0) {
      NotifyEvent(events, faults);
    }
  }
}

}  // namespace korvex
