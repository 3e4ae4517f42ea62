// Misbehaviour the virtual processor can be told to show, to exercise an editor's timeouts,
// retries and frame hunting. Replies are numbered from 1 per connection (per pty for the
// pseudo-terminal); only replies to requests count, not greetings or unsolicited reports.
// Faults act on replies only: a request whose reply is dropped or corrupted has still been
// applied, as when a reply is lost on the wire.
#pragma once

#include <string>

namespace korvex {

struct SimFaults {
  bool silent = false;         // never reply
  int dropFirst = 0;           // drop replies 1..dropFirst
  int dropEvery = 0;           // drop every dropEvery-th reply (n % dropEvery == 0)
  int corruptEvery = 0;        // flip the check byte of every corruptEvery-th reply
  int chunkSize = 0;           // send replies in writes of at most chunkSize bytes
  int delayMs = 0;             // hold every reply back this long
  int baud = 0;                // pace the bytes as a serial line of this rate (10 bits a byte)
  std::string greeting;        // sent once when a TCP client connects
  int closeAfter = 0;          // after the reply to request closeAfter: TCP hangs up, pty goes mute
  int reportConfigAfter = -1;  // unsolicited item 25 reply: 0 = on connect, n = after reply n

  [[nodiscard]] bool Drops(int reply) const {
    return silent || reply <= dropFirst || (dropEvery > 0 && reply % dropEvery == 0);
  }
  [[nodiscard]] bool Corrupts(int reply) const {
    return corruptEvery > 0 && reply % corruptEvery == 0;
  }
};

}  // namespace korvex
