// Result codes of the serial port classes. The numbers follow the error codes the processor's
// original host software reported, so traces and logs from both read alike; 0 is success.
#pragma once

namespace korvex {

enum class SerialError : int {
  kSuccess = 0,
  kFileNotFound = 2,
  kAccessDenied = 5,
  kNotOpen = 6,  // operation on a closed port
  kGeneralFailure = 31,
  kNotSupported = 50,  // e.g. a path that is not a terminal, a baud rate the port cannot do
  kInvalidParameter = 87,
  kIoDevice = 1117,
  kDeviceGone = 1167,   // the device is no longer attached (adapter pulled, pty other end closed)
  kAlreadyOpen = 1247,  // this object is open already, or another owner holds the port
  kTimeout = 1460,
};

// Event bits reported by the listener (low 16 bits of a port notification).
namespace serial_event {
inline constexpr unsigned kReceive = 0x0001;
inline constexpr unsigned kEventChar = 0x0002;
inline constexpr unsigned kTransmitEmpty = 0x0004;
inline constexpr unsigned kCts = 0x0008;
inline constexpr unsigned kDsr = 0x0010;
inline constexpr unsigned kRlsd = 0x0020;
inline constexpr unsigned kBreak = 0x0040;
inline constexpr unsigned kError = 0x0080;
inline constexpr unsigned kRing = 0x0100;
inline constexpr unsigned kAll = 0x01FF;
}  // namespace serial_event

// Error bits (high 16 bits of a port notification).
namespace serial_fault {
// The device went away (USB adapter unplugged, other end of a pseudo-terminal closed).
inline constexpr unsigned kHangUp = 0x0001;
}  // namespace serial_fault

}  // namespace korvex
