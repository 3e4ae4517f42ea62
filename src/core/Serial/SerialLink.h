// The engine's serial link to the processor: 57600 baud, 8 data bits, no parity, one stop bit,
// no flow control. Requests go out as three one-byte preamble writes and one frame write, each
// allowed 150 ms; on a receive event the owner reads up to 300 bytes with a 180 ms limit.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "Serial/SerialWnd.h"
#include "base/LinkTransport.h"

namespace korvex {

enum class SerialOpenResult {
  kOpened,
  kOpenFailed,   // the port could not be opened (missing, in use, not a serial port)
  kSetupFailed,  // line settings, flow control or event mask were refused
};

class SerialLink final : public LinkTransport {
 public:
  static constexpr int kBaudRate = 57600;
  static constexpr int kWriteTimeoutMs = 150;
  static constexpr int kReadTimeoutMs = 180;
  static constexpr std::size_t kReadSize = 300;

  // The device path of a port name: absolute paths (e.g. a pseudo-terminal a user added) are
  // taken as they are, plain names such as "ttyUSB0" live below /dev. Anything else (a relative
  // path, "." or "..") gives an empty text and is never opened.
  [[nodiscard]] static std::string DevicePathFor(const std::string& portName);

  // Closes a port that is open, then opens and configures `portName`. `destination` receives
  // the port's event messages on the listener thread (see CSerialWnd). On failure Failure()
  // names the device and the reason.
  [[nodiscard]] SerialOpenResult Open(const std::string& portName,
                                      CSerialWnd::Destination destination);
  // The device and why the last open failed, or why the open port went away.
  [[nodiscard]] const std::string& Failure() const { return failure_; }
  // True once a read or write found the device gone (unplugged, other end closed).
  [[nodiscard]] bool DeviceGone() const { return gone_; }
  // The device path of the open (or last tried) port.
  [[nodiscard]] const std::string& DevicePath() const { return devicePath_; }
  // Why an open of `path` failed with `error`; a refused access names the group that owns the
  // device node, which the user can join.
  [[nodiscard]] static std::string OpenErrorReason(const std::string& path, SerialError error);
  // "<path>: <reason>".
  [[nodiscard]] static std::string DescribeOpenError(const std::string& path, SerialError error) {
    return path + ": " + OpenErrorReason(path, error);
  }
  // False when the port was not open.
  bool Close();
  [[nodiscard]] bool IsOpen() const { return port_.IsOpen(); }

  bool SendFrame(std::span<const std::uint8_t> frame) override;
  void Purge() override;

  // Reads what arrived (at most 300 bytes, waiting at most 180 ms). The bytes live in the
  // link's buffer until the next read.
  [[nodiscard]] std::span<const std::uint8_t> ReadReceived();

  [[nodiscard]] CSerialWnd& Port() { return port_; }

 private:
  // Notes a device that went away (the result of a read or write); true when the call worked.
  bool Check(SerialError result);

  CSerialWnd port_;
  std::string devicePath_;
  std::string failure_;
  bool gone_ = false;
  std::array<std::uint8_t, kReadSize> readBuffer_{};
};

}  // namespace korvex
