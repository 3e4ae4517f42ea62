// Misbehaviour the virtual processor can be told to show, to exercise an editor's timeouts,
// retries and frame hunting. Replies are numbered from 1 per connection (per pty for the
// pseudo-terminal); only replies to requests count, not greetings or unsolicited reports.
// The reply faults act on replies only: a request whose reply is dropped or corrupted has still
// been applied, as when a reply is lost on the wire. The write faults do the opposite: the write
// is acknowledged as usual but the processor keeps what it had, as a unit whose memory refuses a
// value would. Writes are numbered from 1 per connection too.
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
  int ignoreWriteEvery = 0;    // acknowledge every Nth write without applying it
  int ignoreBlock = 0;         // acknowledge writes to this channel without applying them:
  int ignoreIndex = -1;        //   block 1 (input) or 2 (output) and its index

  [[nodiscard]] bool Drops(int reply) const {
    return silent || reply <= dropFirst || (dropEvery > 0 && reply % dropEvery == 0);
  }
  [[nodiscard]] bool Corrupts(int reply) const {
    return corruptEvery > 0 && reply % corruptEvery == 0;
  }
  // Write number `write` (from 1) goes to channel `index` of `block`.
  [[nodiscard]] bool IgnoresWrite(int write, int block, int index) const {
    return (ignoreWriteEvery > 0 && write % ignoreWriteEvery == 0) ||
           (ignoreBlock != 0 && block == ignoreBlock && index == ignoreIndex);
  }
};

}  // namespace korvex
