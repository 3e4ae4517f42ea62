// A serial port on a POSIX terminal device: exclusive open, line settings, non-blocking reads
// and writes bounded by a timeout, purge. Every operation returns its result code and keeps it
// as the last error; operations on a closed port return SerialError::kNotOpen.
//
// The port is not shared: Open() takes the terminal's exclusive mode and an advisory lock, so a
// second open of the same device, from this process or another, fails with kAlreadyOpen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Serial/SerialError.h"

struct termios;

namespace korvex {

enum class Parity { kNone, kOdd, kEven, kMark, kSpace };
enum class StopBits { kOne, kOnePointFive, kTwo };
enum class Handshake { kOff, kHardware, kSoftware };

class CSerial {
 public:
  CSerial() = default;
  virtual ~CSerial();
  CSerial(const CSerial&) = delete;
  CSerial& operator=(const CSerial&) = delete;

  // Opens `devicePath` for reading and writing in raw, non-blocking mode with the receive,
  // break and error events masked in. Refuses anything that is not a terminal.
  [[nodiscard]] virtual SerialError Open(const std::string& devicePath);
  virtual SerialError Close();

  [[nodiscard]] SerialError Setup(int baudRate, int dataBits, Parity parity, StopBits stopBits);
  [[nodiscard]] SerialError SetupHandshaking(Handshake handshake);
  [[nodiscard]] virtual SerialError SetMask(unsigned eventMask);
  // Discards whatever waits in the input and output buffers.
  SerialError Purge();

  // Reads what is available, waiting at most `timeoutMs` for the first byte; returns kTimeout
  // (with `read` = 0) when nothing came and kDeviceGone once the device went away.
  [[nodiscard]] SerialError Read(std::span<std::uint8_t> buffer, std::size_t& read, int timeoutMs);
  // Writes all bytes, waiting at most `timeoutMs` in total; returns kTimeout with the count
  // written so far when the port did not take them in time.
  [[nodiscard]] SerialError Write(std::span<const std::uint8_t> bytes, std::size_t& written,
                                  int timeoutMs);

  [[nodiscard]] int GetBaudrate();
  [[nodiscard]] int GetDataBits();
  [[nodiscard]] Parity GetParity();
  [[nodiscard]] StopBits GetStopBits();
  [[nodiscard]] Handshake GetHandshaking();
  [[nodiscard]] unsigned GetEventMask() const { return eventMask_; }

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  [[nodiscard]] SerialError GetLastError() const { return lastError_; }

 protected:
  [[nodiscard]] int Descriptor() const { return fd_; }
  SerialError Result(SerialError error) { return lastError_ = error; }
  // Called after the receive buffer was read or purged, so a listener can watch it again.
  virtual void ReceiveConsumed() {}

 private:
  enum class Readiness { kReady, kTimeout, kHungUp };
  // Waits until the port is readable (`forWrite` false) or writable, at most `timeoutMs`.
  [[nodiscard]] Readiness WaitReady(bool forWrite, int timeoutMs) const;

  // Reads the terminal settings into `tio`, keeping the result as the last error.
  bool CurrentSettings(termios* tio);

  int fd_ = -1;
  SerialError lastError_ = SerialError::kSuccess;
  unsigned eventMask_ = 0;
};

}  // namespace korvex
