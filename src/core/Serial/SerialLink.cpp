#include "Serial/SerialLink.h"

#include <utility>

#include "base/Frame.h"

namespace korvex {

std::string SerialLink::DevicePathFor(const std::string& portName) {
  if (portName.empty()) {
    return {};
  }
  if (portName.front() == '/') {
    return portName;
  }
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
  const std::string path = DevicePathFor(portName);
  if (path.empty() || port_.Open(path, std::move(destination)) != SerialError::kSuccess) {
    return SerialOpenResult::kOpenFailed;
  }
  port_.Purge();
  const bool configured =
      port_.Setup(kBaudRate, 8, Parity::kNone, StopBits::kOne) == SerialError::kSuccess &&
      port_.SetupHandshaking(Handshake::kOff) == SerialError::kSuccess &&
      port_.SetMask(serial_event::kAll) == SerialError::kSuccess;
  if (!configured) {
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
  for (int i = 0; i < kPreambleLength; ++i) {
    ok = port_.Write(preamble, written, kWriteTimeoutMs) == SerialError::kSuccess && ok;
  }
  return port_.Write(frame, written, kWriteTimeoutMs) == SerialError::kSuccess && ok;
}

void SerialLink::Purge() {
  port_.Purge();
}

std::span<const std::uint8_t> SerialLink::ReadReceived() {
  std::size_t read = 0;
  if (port_.Read(readBuffer_, read, kReadTimeoutMs) != SerialError::kSuccess) {
    return {};
  }
  return std::span<const std::uint8_t>(readBuffer_.data(), read);
}

}  // namespace korvex
