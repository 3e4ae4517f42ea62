// Where the engine's bytes go: the serial port or the TCP socket to the wireless module.
#pragma once

#include <cstdint>
#include <span>

namespace korvex {

class LinkTransport {
 public:
  virtual ~LinkTransport() = default;
  // Puts one request on the wire: the three 0x5B preamble bytes, then the frame.
  // Returns false when the link could not take the bytes.
  virtual bool SendFrame(std::span<const std::uint8_t> frame) = 0;
  // Drops whatever is waiting in the link's input and output buffers.
  virtual void Purge() = 0;
};

}  // namespace korvex
