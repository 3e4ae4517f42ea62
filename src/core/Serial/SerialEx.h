// A serial port with a listener thread that waits for port events and reports them through
// NotifyEvent(). The listener never reads, writes or closes the port: it only watches it with
// poll(). After a receive event it stops watching for input until the owner has read (or
// purged) the port, so one arrival gives one notification rather than a stream of them.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "Serial/Serial.h"

namespace korvex {

class CSerialEx : public CSerial {
 public:
  CSerialEx() = default;
  ~CSerialEx() override;

  [[nodiscard]] SerialError Open(const std::string& devicePath) override;
  // Opens the port and, when asked, starts the listener.
  [[nodiscard]] SerialError Open(const std::string& devicePath, bool startListener);
  // Stops and joins the listener before the port is closed.
  SerialError Close() override;
  [[nodiscard]] SerialError SetMask(unsigned eventMask) override;

  [[nodiscard]] SerialError StartListener();
  // Wakes the listener, waits for its thread to end.
  SerialError HaltListener();
  [[nodiscard]] bool IsListening() const { return listener_.joinable(); }

 protected:
  // Runs on the listener thread: `events` are serial_event bits, `faults` serial_fault bits.
  virtual void NotifyEvent(unsigned events, unsigned faults);
  void ReceiveConsumed() override;

 private:
  void ListenerLoop(int portFd);
  void Wake() const;

  std::thread listener_;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> watchReceive_{true};
  std::atomic<unsigned> mask_{0};
};

}  // namespace korvex
