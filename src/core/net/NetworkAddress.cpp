// POSIX name lookup for the TCP link.
#include "net/NetworkAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace korvex {

namespace {

// Only spaces are trimmed; text of spaces alone gives an empty view, which then fails validation.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  // Length is last minus first plus one: for "  a:1 ", first is 2 and last is 4, giving "a:1".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDottedIpv4(const std::string& host) {
  in_addr address{};
  return ::inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool LooksNumeric(std::string_view host) {
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.';
  });
}

// Letters, digits and '-' in dot-separated labels of 1 to 63 characters, 253 at most in all.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) {
    return false;
  }
  std::size_t label = 0;
  for (const char c : host) {
    if (c == '.') {
      // An empty label, from a leading dot or "..", is refused.
      if (label == 0) {
        return false;
      }
      label = 0;
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') {
      return false;
    }
    if (++label > 63) {
      return false;
    }
  }
  // A trailing dot, as in "dsp.local.", is accepted; a lone "." was already refused at its first
  // character.
  return label > 0 || host.back() == '.';
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  // At most five digits, so stoi cannot overflow; the range check still refuses 0 and 65536 to
  // 99999.
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    return std::nullopt;
  }
  const int port = std::stoi(std::string(text));
  if (port < 1 || port > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(port);
}

}  // namespace

std::optional<NetworkAddress> NetworkAddress::Parse(std::string_view text,
                                                    std::uint16_t defaultPort) {
  text = Trimmed(text);
  NetworkAddress address;
  address.port = defaultPort;
  const auto colon = text.find(':');
  std::string_view host = text.substr(0, colon);
  if (colon != std::string_view::npos) {
    const auto port = ParsePort(text.substr(colon + 1));
    if (!port) {
      return std::nullopt;
    }
    address.port = *port;
  }
  address.host = std::string(host);
  const bool valid = LooksNumeric(host) ? IsDottedIpv4(address.host) : IsHostName(host);
  if (!valid) {
    return std::nullopt;
  }
  return address;
}

std::string NetworkAddress::Text() const {
  return host + ":" + std::to_string(port);
}

bool NetworkAddress::IsNumeric() const {
  return IsDottedIpv4(host);
}

// A dotted address is returned unchanged with no lookup; otherwise the first IPv4 result of
// getaddrinfo is used.
ResolvedHost ResolveIpv4(const std::string& host) {
  ResolvedHost resolved;
  if (IsDottedIpv4(host)) {
    resolved.ipv4 = host;
    return resolved;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (error != 0 || found == nullptr) {
    resolved.why = ::gai_strerror(error);
    return resolved;
  }
  // Frees the result list on every return from here on.
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
  std::array<char, INET_ADDRSTRLEN> text{};
  // The cast holds because the hints asked for AF_INET results only.
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  if (::inet_ntop(AF_INET, &ipv4->sin_addr, text.data(), text.size()) == nullptr) {
    resolved.why = "no IPv4 address";
    return resolved;
  }
  resolved.ipv4 = text.data();
  return resolved;
}

}  // namespace korvex
