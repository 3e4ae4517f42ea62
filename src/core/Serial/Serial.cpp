// POSIX realisation of the serial port on termios. This file and SerialEx.cpp are the only
// places that talk to the terminal driver; errno is turned into a SerialError here only.
#include "Serial/Serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "Serial/SerialTrace.h"

namespace korvex {

namespace {

// Events masked in by Open(): receive, break and error. CSerialEx copies this mask as its starting
// listener mask through GetEventMask().
constexpr unsigned kDefaultMask =
    serial_event::kReceive | serial_event::kBreak | serial_event::kError;

// Maps errno from open, flock, ioctl, tcgetattr or tcsetattr onto a SerialError. For example, a
// flock held elsewhere (EWOULDBLOCK) and a terminal in exclusive mode (EBUSY) both become
// kAlreadyOpen; any errno not listed becomes kGeneralFailure.
SerialError FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return SerialError::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return SerialError::kAccessDenied;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialError::kAlreadyOpen;
    case EBADF:
      return SerialError::kNotOpen;
    case EINVAL:
      return SerialError::kInvalidParameter;
    case ENOTTY:
      return SerialError::kNotSupported;
    case EIO:
      return SerialError::kIoDevice;
    default:
      return SerialError::kGeneralFailure;
  }
}

// Supported line speeds in ascending order. A rate not in this table is refused by Setup(), and a
// speed code not in it reads back as 0 from GetBaudrate().
constexpr std::array<std::pair<int, speed_t>, 18> kBaudRates = {{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
}};

// Linear search from the requested rate to its termios code. A missing rate such as 14400 returns
// false and leaves `speed` untouched.
bool SpeedFor(int baudRate, speed_t& speed) {
  for (const auto& [rate, code] : kBaudRates) {
    if (rate == baudRate) {
      speed = code;
      return true;
    }
  }
  return false;
}

// Reverse of SpeedFor(): gives 0 for a code with no entry.
int RateFor(speed_t speed) {
  for (const auto& [rate, code] : kBaudRates) {
    if (code == speed) {
      return rate;
    }
  }
  return 0;
}

// Only 5 to 8 data bits have a CSIZE value; any other count is refused.
bool SizeFor(int dataBits, tcflag_t& size) {
  switch (dataBits) {
    case 5:
      size = CS5;
      return true;
    case 6:
      size = CS6;
      return true;
    case 7:
      size = CS7;
      return true;
    case 8:
      size = CS8;
      return true;
    default:
      return false;
  }
}

// Every parity bit and input checking are cleared first, so a switch from odd to none leaves
// nothing behind. Mark and space use CMSPAR, with PARODD selecting mark. INPCK is turned on only
// when a parity bit is generated; kNone returns before reaching it.
void ApplyParity(termios& tio, Parity parity) {
  tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
  tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
  switch (parity) {
    case Parity::kNone:
      return;
    case Parity::kOdd:
      tio.c_cflag |= PARENB | PARODD;
      break;
    case Parity::kEven:
      tio.c_cflag |= PARENB;
      break;
    case Parity::kMark:
      tio.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case Parity::kSpace:
      tio.c_cflag |= PARENB | CMSPAR;
      break;
  }
  tio.c_iflag |= INPCK;
}

// errno of a failed read or write: a device that went away reports EIO (a pseudo-terminal whose
// other end closed), ENXIO or ENODEV (a USB adapter that was pulled).
SerialError TransferError(int error) {
  // Only read and write failures turn these three into kDeviceGone. At open time FromErrno() keeps
  // ENXIO and ENODEV as kFileNotFound and EIO as kIoDevice.
  switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
      return SerialError::kDeviceGone;
    default:
      return FromErrno(error);
  }
}

// Clamped to 0 once the deadline has passed, so a late call polls without blocking instead of
// handing poll() a negative timeout, which would mean wait forever.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

// The qualified call runs this class's Close() and releases the exclusive mode and the descriptor
// of a port left open.
CSerial::~CSerial() {
  if (IsOpen()) {
    SerialTrace("CSerial::~CSerial - Serial port not closed\n");
    CSerial::Close();
  }
}

SerialError CSerial::Open(const std::string& devicePath) {
  if (IsOpen()) {
    SerialTrace("CSerial::Open - Port already opened\n");
    return Result(SerialError::kAlreadyOpen);
  }
  // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK stops open() from
  // waiting for carrier and makes reads and writes return EAGAIN, which Read() and Write() depend
  // on. O_CLOEXEC keeps the descriptor out of child processes.
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SerialTrace("CSerial::Open - Unable to open port\n");
    return Result(FromErrno(errno));
  }
  termios tio{};
  // Regular files and other non-terminals fail here. The descriptor is closed before returning, so
  // a failed Open() leaves fd_ at -1.
  if (::isatty(fd) == 0 || ::tcgetattr(fd, &tio) != 0) {
    SerialTrace("CSerial::Open - Not a serial port\n");
    ::close(fd);
    return Result(SerialError::kNotSupported);
  }
  // The advisory lock keeps out every other owner, root included; the terminal's exclusive
  // mode also refuses plain opens by other programs.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    SerialTrace("CSerial::Open - Port is in use\n");
    // errno is saved before close() can overwrite it.
    const int error = errno;
    ::close(fd);
    return Result(FromErrno(error));
  }
  ::cfmakeraw(&tio);
  // CLOCAL ignores the modem lines and CREAD enables the receiver. VMIN and VTIME of 0 make read()
  // return at once with whatever is buffered, possibly nothing.
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  // A refusal here is only traced: the port still opens, and Setup() can apply settings later.
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    SerialTrace("CSerial::Open - Unable to set default configuration\n");
  }
  // fd_ is set only after every check has passed, so IsOpen() never reports a half-opened port.
  fd_ = fd;
  eventMask_ = kDefaultMask;
  return Result(SerialError::kSuccess);
}

SerialError CSerial::Close() {
  // Closing a closed port returns kNotOpen and changes nothing.
  if (!IsOpen()) {
    return Result(SerialError::kNotOpen);
  }
  // Leave the terminal shareable again for whoever opens it next.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  // With fd_ at -1, IsOpen() is false and the object can be opened again.
  fd_ = -1;
  eventMask_ = 0;
  return Result(SerialError::kSuccess);
}

SerialError CSerial::Setup(int baudRate, int dataBits, Parity parity, StopBits stopBits) {
  if (!IsOpen()) {
    SerialTrace("CSerial::Setup - Device is not opened\n");
    return Result(SerialError::kNotOpen);
  }
  speed_t speed{};
  tcflag_t size{};
  // 1.5 stop bits are refused because termios offers only one or two (CSTOPB). Every refusal
  // happens before the terminal is touched.
  if (!SpeedFor(baudRate, speed) || !SizeFor(dataBits, size) ||
      stopBits == StopBits::kOnePointFive) {
    SerialTrace("CSerial::Setup - Unable to set communication state\n");
    return Result(SerialError::kInvalidParameter);
  }
  termios tio{};
  // The current settings are read first, so flags not set below, such as raw mode and flow
  // control, survive.
  if (::tcgetattr(fd_, &tio) != 0) {
    return Result(FromErrno(errno));
  }
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  // Only the CSIZE field changes: for 8 data bits, CSIZE is cleared and CS8 is ORed in.
  tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | size;
  ApplyParity(tio, parity);
  if (stopBits == StopBits::kTwo) {
    tio.c_cflag |= CSTOPB;
  } else {
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
  }
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    SerialTrace("CSerial::Setup - Unable to set communication state\n");
    return Result(FromErrno(errno));
  }
  return Result(SerialError::kSuccess);
}

SerialError CSerial::SetupHandshaking(Handshake handshake) {
  if (!IsOpen()) {
    SerialTrace("CSerial::SetupHandshaking - Device is not opened\n");
    return Result(SerialError::kNotOpen);
  }
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) {
    return Result(FromErrno(errno));
  }
  // All flow-control flags are cleared first, so kOff leaves none set and a switch from one kind
  // to the other drops the old one.
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (handshake == Handshake::kHardware) {
    tio.c_cflag |= CRTSCTS;
  } else if (handshake == Handshake::kSoftware) {
    // IXANY stays off, so only XON restarts output that XOFF stopped.
    tio.c_iflag |= IXON | IXOFF;
  }
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    return Result(FromErrno(errno));
  }
  return Result(SerialError::kSuccess);
}

SerialError CSerial::SetMask(unsigned eventMask) {
  if (!IsOpen()) {
    SerialTrace("CSerial::SetMask - Device is not opened\n");
    return Result(SerialError::kNotOpen);
  }
  // Bits outside kAll are dropped, so 0x1201 becomes 0x0001. The base class only stores the mask;
  // CSerialEx's listener acts on it.
  eventMask_ = eventMask & serial_event::kAll;
  return Result(SerialError::kSuccess);
}

SerialError CSerial::Purge() {
  if (!IsOpen()) {
    SerialTrace("CSerial::Purge - Device is not opened\n");
    return Result(SerialError::kNotOpen);
  }
  // Both directions are flushed. The receive buffer counts as consumed even when the flush fails,
  // so a listener watches input again.
  const SerialError error =
      ::tcflush(fd_, TCIOFLUSH) == 0 ? SerialError::kSuccess : FromErrno(errno);
  ReceiveConsumed();
  return Result(error);
}

SerialError CSerial::Read(std::span<std::uint8_t> buffer, std::size_t& read, int timeoutMs) {
  read = 0;
  if (!IsOpen()) {
    SerialTrace("CSerial::Read - Device is not opened\n");
    return Result(SerialError::kNotOpen);
  }
  // An empty buffer succeeds at once without reading or waiting.
  if (buffer.empty()) {
    return Result(SerialError::kSuccess);
  }
  // One deadline bounds the whole call, across EINTR retries and waits.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Returns after the first read that yields bytes, however few, so the buffer need not be full
    // on success.
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got > 0) {
      read = static_cast<std::size_t>(got);
      ReceiveConsumed();
      return Result(SerialError::kSuccess);
    }
    // A signal interrupted the read, so it is retried at once.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // EAGAIN only means nothing is buffered. Any other error ends the call.
    if (got < 0 && errno != EAGAIN) {
      SerialTrace("CSerial::Read - Unable to read data\n");
      return Result(TransferError(errno));
    }
    // Nothing buffered (a raw terminal reads 0 then, as does one that was hung up).
    const Readiness ready = WaitReady(false, MillisecondsLeft(deadline));
    // A hung-up device would keep polling readable while reads return 0, so it is reported instead
    // of retried.
    if (ready == Readiness::kHungUp) {
      SerialTrace("CSerial::Read - Device went away\n");
      return Result(SerialError::kDeviceGone);
    }
    // On a timeout the receive buffer is also marked consumed, so the listener watches input
    // again. `read` stays 0.
    if (ready == Readiness::kTimeout) {
      ReceiveConsumed();
      return Result(SerialError::kTimeout);
    }
  }
}

SerialError CSerial::Write(std::span<const std::uint8_t> bytes, std::size_t& written,
                           int timeoutMs) {
  written = 0;
  if (!IsOpen()) {
    SerialTrace("CSerial::Write - Device is not opened\n");
    return Result(SerialError::kNotOpen);
  }
  // Partial writes advance `written` and loop under one deadline. On kTimeout `written` holds what
  // the driver took, for example 40 of 100 bytes. An empty span succeeds without writing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (written < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (put > 0) {
      written += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0 && errno != EAGAIN) {
      SerialTrace("CSerial::Write - Unable to write data\n");
      return Result(TransferError(errno));
    }
    // Reached when the output queue is full (EAGAIN) or write() took nothing. It waits for
    // writability for the time still left.
    const Readiness ready = WaitReady(true, MillisecondsLeft(deadline));
    if (ready == Readiness::kHungUp) {
      SerialTrace("CSerial::Write - Device went away\n");
      return Result(SerialError::kDeviceGone);
    }
    if (ready == Readiness::kTimeout) {
      SerialTrace("CSerial::Write - Timeout\n");
      return Result(SerialError::kTimeout);
    }
  }
  return Result(SerialError::kSuccess);
}

CSerial::Readiness CSerial::WaitReady(bool forWrite, int timeoutMs) const {
  // Only one event is requested. POLLHUP, POLLERR and POLLNVAL come back in revents without being
  // asked for.
  pollfd entry{fd_, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
  for (;;) {
    // After EINTR, poll() restarts with the full timeoutMs passed in, not the time left.
    const int ready = ::poll(&entry, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    // Both a timeout (0) and a poll() failure other than EINTR report kTimeout.
    if (ready <= 0) {
      return Readiness::kTimeout;
    }
    // Only asked after a read or write found nothing to do: a hung-up device reports itself
    // ready for ever while reads return 0, so going on would only spin.
    if ((entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      return Readiness::kHungUp;
    }
    return Readiness::kReady;
  }
}

// Every getter goes through here, so reading a setting also updates GetLastError().
bool CSerial::CurrentSettings(termios* tio) {
  if (!IsOpen()) {
    Result(SerialError::kNotOpen);
    return false;
  }
  if (::tcgetattr(fd_, tio) != 0) {
    Result(FromErrno(errno));
    return false;
  }
  Result(SerialError::kSuccess);
  return true;
}

// The output speed stands for the port's rate. It gives 0 for a closed port, a failed tcgetattr or
// a speed not in kBaudRates.
int CSerial::GetBaudrate() {
  termios tio{};
  if (!CurrentSettings(&tio)) {
    return 0;
  }
  return RateFor(::cfgetospeed(&tio));
}

int CSerial::GetDataBits() {
  termios tio{};
  if (!CurrentSettings(&tio)) {
    return 0;
  }
  switch (tio.c_cflag & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    // Only CS8 is left for this branch.
    default:
      return 8;
  }
}

Parity CSerial::GetParity() {
  termios tio{};
  if (!CurrentSettings(&tio)) {
    return Parity::kNone;
  }
  if ((tio.c_cflag & PARENB) == 0) {
    return Parity::kNone;
  }
  // With CMSPAR set, PARODD means mark and its absence means space, mirroring ApplyParity().
  const bool odd = (tio.c_cflag & PARODD) != 0;
  if ((tio.c_cflag & CMSPAR) != 0) {
    return odd ? Parity::kMark : Parity::kSpace;
  }
  return odd ? Parity::kOdd : Parity::kEven;
}

StopBits CSerial::GetStopBits() {
  termios tio{};
  if (!CurrentSettings(&tio)) {
    // A closed port or a failed read reports one stop bit.
    return StopBits::kOne;
  }
  return (tio.c_cflag & CSTOPB) != 0 ? StopBits::kTwo : StopBits::kOne;
}

Handshake CSerial::GetHandshaking() {
  termios tio{};
  if (!CurrentSettings(&tio)) {
    return Handshake::kOff;
  }
  if ((tio.c_cflag & CRTSCTS) != 0) {
    return Handshake::kHardware;
  }
  // CRTSCTS wins when both kinds are set. Either IXON or IXOFF alone counts as software
  // handshaking.
  return (tio.c_iflag & (IXON | IXOFF)) != 0 ? Handshake::kSoftware : Handshake::kOff;
}

}  // namespace korvex
