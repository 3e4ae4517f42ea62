/*
 * Opens and configures the serial port for the processor link, sends frames with their preamble,
 * reads replies, and turns SerialError codes into failure texts. Open() resolves a port name to a
 * device path and opens it with the listener destination. It then purges the port and applies the
 * fixed line settings, closing the port again if any step is refused. Read and write results pass
 * through Check(), which records a vanished device once in gone_ and failure_. After that,
 * SendFrame() writes nothing more.
 */
#include "Serial/SerialLink.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "base/FailureReason.h"
#include "base/Frame.h"

namespace korvex {

namespace {

// The name of the group that owns the device node, or empty.
std::string OwningGroup(const std::string& path) {
  struct stat node {};
  if (::stat(path.c_str(), &node) != 0) {
    return {};
  }
  // sysconf() returns -1 when the system sets no limit; a 16384-byte buffer is used then.
  long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  group entry{};
  group* found = nullptr;
  // A group id with no entry gives result 0 with a null `found`, so both are checked.
  if (::getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->gr_name == nullptr) {
    return {};
  }
  return found->gr_name;
}

}  // namespace

std::string SerialLink::OpenErrorReason(const std::string& path, SerialError error) {
  switch (error) {
    case SerialError::kFileNotFound:
      return FailureReason::Text(FailureCause::kDeviceNotFound);
    case SerialError::kAccessDenied: {
      const std::string group = OwningGroup(path);
      return group.empty() ? FailureReason::Text(FailureCause::kDevicePermission)
                           : FailureReason::Text(FailureCause::kDevicePermissionGroup, group);
    }
    case SerialError::kAlreadyOpen:
      return FailureReason::Text(FailureCause::kDeviceInUse);
    case SerialError::kNotSupported:
      return FailureReason::Text(FailureCause::kNotATerminal);
    case SerialError::kDeviceGone:
    case SerialError::kIoDevice:
      return FailureReason::Text(FailureCause::kDeviceGone);
    case SerialError::kInvalidParameter:
      return FailureReason::Text(FailureCause::kDeviceSettingsRefused);
    default:
      // Any other code, such as kTimeout (1460), gives the generic system text carrying the
      // number.
      return FailureReason::Text(FailureCause::kSystem,
                                 "error " + std::to_string(static_cast<int>(error)));
  }
}

std::string SerialLink::DevicePathFor(const std::string& portName) {
  if (portName.empty()) {
    return {};
  }
  if (portName.front() == '/') {
    return portName;
  }
  // A name holding a slash, or . or .., would point outside /dev, so it resolves to an empty path.
  if (portName.find('/') != std::string::npos || portName == "." || portName == "..") {
    return {};
  }
  return "/dev/" + portName;
}

SerialOpenResult SerialLink::Open(const std::string& portName,
                                  CSerialWnd::Destination destination) {
  if (port_.IsOpen()) {
    port_.Close();
  }
  // Results of an earlier attempt are cleared before anything can fail.
  failure_.clear();
  gone_ = false;
  devicePath_ = DevicePathFor(portName);
  if (devicePath_.empty()) {
    failure_ = FailureReason::Describe(portName, FailureCause::kNotADevicePath);
    return SerialOpenResult::kOpenFailed;
  }
  const SerialError opened = port_.Open(devicePath_, std::move(destination));
  if (opened != SerialError::kSuccess) {
    failure_ = DescribeOpenError(devicePath_, opened);
    return SerialOpenResult::kOpenFailed;
  }
  // Bytes that waited in the driver before this open are dropped.
  port_.Purge();
  const bool configured =
      port_.Setup(kBaudRate, 8, Parity::kNone, StopBits::kOne) == SerialError::kSuccess &&
      port_.SetupHandshaking(Handshake::kOff) == SerialError::kSuccess &&
      port_.SetMask(serial_event::kAll) == SerialError::kSuccess;
  if (!configured) {
    failure_ = DescribeOpenError(devicePath_, port_.GetLastError());
    // An unlinked screen must not keep the port locked away from everyone else.
    port_.Close();
    return SerialOpenResult::kSetupFailed;
  }
  return SerialOpenResult::kOpened;
}

bool SerialLink::Close() {
  return port_.Close() == SerialError::kSuccess;
}

bool SerialLink::SendFrame(std::span<const std::uint8_t> frame) {
  const std::array<std::uint8_t, 1> preamble{kPreambleByte};
  std::size_t written = 0;
  bool ok = true;
  for (int i = 0; i < kPreambleLength && !gone_; ++i) {
    // Each preamble byte is written on its own. A failed byte does not stop the rest unless the
    // device has gone, but it makes the result false.
    ok = Check(port_.Write(preamble, written, kWriteTimeoutMs)) && ok;
  }
  // The frame is skipped once the device has gone. The result is true only when every write
  // succeeded.
  return !gone_ && Check(port_.Write(frame, written, kWriteTimeoutMs)) && ok;
}

bool SerialLink::Check(SerialError result) {
  // Only the first kDeviceGone rewrites failure_, so the earliest reason stays. Other errors leave
  // failure_ unchanged.
  if (result == SerialError::kDeviceGone && !gone_) {
    gone_ = true;
    failure_ = DescribeOpenError(devicePath_, result);
  }
  return result == SerialError::kSuccess;
}

void SerialLink::Purge() {
  port_.Purge();
}

std::span<const std::uint8_t> SerialLink::ReadReceived() {
  std::size_t read = 0;
  // Any failure, kTimeout included, gives an empty span.
  if (!Check(port_.Read(readBuffer_, read, kReadTimeoutMs))) {
    return {};
  }
  return std::span<const std::uint8_t>(readBuffer_.data(), read);
}

}  // namespace korvex
