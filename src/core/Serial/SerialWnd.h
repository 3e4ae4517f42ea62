// A serial port that turns each port event into a message for its owner. The destination is
// called on the listener thread with the message number, wParam = event bits in the low 16 bits
// and fault bits in the high 16 bits, and the owner's lParam. The destination must only hand
// the message over to the owner's thread (a queued call in the GUI, a wake-up of the poll loop
// in the command-line tool); the owner then reads the port from its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Serial/SerialEx.h"

namespace korvex {

struct SerialMessage {
  unsigned message = 0;
  std::uint32_t wParam = 0;
  std::intptr_t lParam = 0;
};

class CSerialWnd : public CSerialEx {
 public:
  using Destination = std::function<void(const SerialMessage&)>;

  // The message number used when the owner passes 0.
  static constexpr const char* kDefaultComMsgName = "CSerialWnd_DefaultComMsg";
  static constexpr unsigned kDefaultComMsg = 0xC000;

  CSerialWnd() = default;
  ~CSerialWnd() override;

  using CSerialEx::Open;
  // Opens the port, stores the destination and starts the listener; when the listener cannot
  // start, the port is closed again.
  [[nodiscard]] SerialError Open(const std::string& devicePath, Destination destination,
                                 unsigned message = 0, std::intptr_t lParam = 0);
  SerialError Close() override;

 protected:
  void NotifyEvent(unsigned events, unsigned faults) override;

 private:
  Destination destination_;
  unsigned message_ = 0;
  std::intptr_t lParam_ = 0;
};

}  // namespace korvex
