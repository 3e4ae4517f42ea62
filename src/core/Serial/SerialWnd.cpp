/*
 * Routes each listener event to the owner's destination callback. Open stores the destination,
 * message number and lParam before starting the listener, so NotifyEvent, which runs on the
 * listener thread, finds them set. Close drops the destination only when the base close succeeds.
 */
#include "Serial/SerialWnd.h"

#include <utility>

#include "Serial/SerialTrace.h"

namespace korvex {

CSerialWnd::~CSerialWnd() {
  // The listener must stop before this part of the object goes away: it calls NotifyEvent().
  if (IsOpen()) {
    SerialTrace("CSerialWnd::~CSerialWnd - Serial port not closed\n");
    CSerialWnd::Close();
  }
}

SerialError CSerialWnd::Open(const std::string& devicePath, Destination destination,
                             unsigned message, std::intptr_t lParam) {
  const SerialError opened = CSerialEx::Open(devicePath, false);
  if (opened != SerialError::kSuccess) {
    return opened;
  }
  destination_ = std::move(destination);
  message_ = message != 0 ? message : kDefaultComMsg;
  lParam_ = lParam;
  const SerialError started = StartListener();
  if (started != SerialError::kSuccess) {
    Close();
    return Result(started);
  }
  return started;
}

SerialError CSerialWnd::Close() {
  const SerialError closed = CSerialEx::Close();
  if (closed == SerialError::kSuccess) {
    destination_ = nullptr;
  }
  return closed;
}

void CSerialWnd::NotifyEvent(unsigned events, unsigned faults) {
  if (!destination_) {
    SerialTrace("CSerialWnd::OnEvent - No destination for the event\n");
    return;
  }
  // Each half keeps only 16 bits: events 0x0004 with faults 0x0002 give wParam 0x00020004.
  const std::uint32_t wParam = (events & 0xFFFFu) | ((faults & 0xFFFFu) << 16);
  destination_(SerialMessage{message_, wParam, lParam_});
}

}  // namespace korvex
