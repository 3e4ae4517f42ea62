// A tiny TCP server on 127.0.0.1 with an ephemeral port, playing the wireless module. Every
// wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace korvex::test {

// Holds one listening socket and at most one accepted client descriptor; the destructor closes the
// client first, then the listener. Copying is deleted so no two objects close the same
// descriptors.
class LoopbackServer {
 public:
  explicit LoopbackServer(int backlog = 4) {
    // If socket() fails, listener_ is -1, bind fails and port_ stays 0, so a Port() of 0 tells the
    // caller the server never started listening.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port is left at 0, so the kernel picks a free ephemeral port; getsockname then reads
    // that choice back into the same address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(listener_, backlog) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~LoopbackServer() {
    CloseClient();
    if (listener_ >= 0) {
      ::close(listener_);
    }
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  [[nodiscard]] std::uint16_t Port() const { return port_; }
  [[nodiscard]] int Descriptor() const { return client_; }

  // Waits at most 2000 ms for a pending connection and returns false on timeout or a poll error.
  bool Accept() {
    pollfd entry{listener_, POLLIN, 0};
    if (::poll(&entry, 1, 2000) <= 0) {
      return false;
    }
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return client_ >= 0;
  }

  // MSG_NOSIGNAL stops a peer that has already closed from raising SIGPIPE. The result is true
  // only when a single send() took every byte, so a partial send counts as failure.
  bool Send(const std::vector<std::uint8_t>& bytes) const {
    return ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

  // What the client sent, until `count` bytes are in or two seconds have passed.
  [[nodiscard]] std::vector<std::uint8_t> Receive(std::size_t count) const {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd entry{client_, POLLIN, 0};
      // Short 50 ms polls let the loop check the two-second deadline again, so a silent client
      // ends the loop with fewer than `count` bytes.
      if (::poll(&entry, 1, 50) <= 0) {
        continue;
      }
      std::uint8_t buffer[512];
      const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
      // A recv() of 0 means the client closed its end. The loop stops early and returns whatever
      // has already arrived.
      if (got <= 0) {
        break;
      }
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

  void CloseClient() {
    if (client_ >= 0) {
      ::close(client_);
      client_ = -1;
    }
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  std::uint16_t port_ = 0;
};

// Waits at most two seconds for `fd` to become readable.
inline bool WaitReadable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  // Returns false on timeout as well as on a poll error.
  return ::poll(&entry, 1, 2000) > 0;
}

}  // namespace korvex::test
