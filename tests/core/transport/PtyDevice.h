// The device end of a pseudo-terminal: the code under test opens the slave path as its serial
// port, the test reads and writes the master side as the processor would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace korvex::test {

class PtyDevice {
 public:
  PtyDevice() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      char name[128] = {};
      if (::ptsname_r(master_, name, sizeof name) == 0) {
        path_ = name;
      }
    }
  }
  ~PtyDevice() { CloseMaster(); }
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;

  [[nodiscard]] bool Ready() const { return master_ >= 0 && !path_.empty(); }
  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] int Master() const { return master_; }

  void CloseMaster() {
    if (master_ >= 0) {
      ::close(master_);
      master_ = -1;
    }
  }

  bool Send(const std::vector<std::uint8_t>& bytes) const {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  // Collects what the port sent until `count` bytes are in or two seconds have passed.
  [[nodiscard]] std::vector<std::uint8_t> Receive(std::size_t count) const {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd entry{master_, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) {
        continue;
      }
      std::uint8_t buffer[512];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
      }
    }
    return bytes;
  }

 private:
  int master_ = -1;
  std::string path_;
};

}  // namespace korvex::test
