// The processor's network address as the user types it: ADDRESS[:PORT], where ADDRESS is a
// dotted IPv4 address or a host name. Parsing never rewrites what was typed: text that is not
// such an address is refused as a whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

struct NetworkAddress {
  std::string host;
  std::uint16_t port = 0;

  // `defaultPort` applies when no ":PORT" is given. Nothing for anything else than one host
  // (dotted IPv4 with four numbers 0-255, or a host name of letters, digits, '-' and '.')
  // followed by an optional port 1-65535; spaces around the text are ignored.
  [[nodiscard]] static std::optional<NetworkAddress> Parse(std::string_view text,
                                                           std::uint16_t defaultPort);
  // "host:port".
  [[nodiscard]] std::string Text() const;
  // True when the host is a dotted IPv4 address (needs no name lookup).
  [[nodiscard]] bool IsNumeric() const;
};

struct ResolvedHost {
  std::string ipv4;  // dotted IPv4, empty when the lookup failed
  std::string why;   // the resolver's reason when it failed
};

// Looks the host up (IPv4). Blocks for as long as the system's resolver takes: the screens call
// it on a worker thread.
[[nodiscard]] ResolvedHost ResolveIpv4(const std::string& host);

}  // namespace korvex
