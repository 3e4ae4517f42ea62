// Where and how the TCP link reaches the processor's wireless network module.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace korvex {

struct NetworkSettings {
  // The address the wireless module answers on out of the box.
  std::string address = "10.10.100.254";
  std::uint16_t port = 8899;
  // A connect that has not completed after this long is abandoned.
  std::chrono::milliseconds connectTimeout{2000};
  // The longest a request send may wait for room in the socket's buffer.
  std::chrono::milliseconds sendTimeout{150};
};

}  // namespace korvex
