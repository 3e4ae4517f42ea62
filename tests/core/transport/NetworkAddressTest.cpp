#include "net/NetworkAddress.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

struct AddressCase {
  const char* typed;
  bool valid;
  const char* host;
  std::uint16_t port;
};

class NetworkAddressParse : public ::testing::TestWithParam<AddressCase> {};

TEST_P(NetworkAddressParse, TakesAddressAndPortOrRefusesTheWholeText) {
  const AddressCase& c = GetParam();
  const auto parsed = NetworkAddress::Parse(c.typed, 8899);
  ASSERT_EQ(parsed.has_value(), c.valid) << c.typed;
  if (c.valid) {
    EXPECT_EQ(parsed->host, c.host) << c.typed;
    EXPECT_EQ(parsed->port, c.port) << c.typed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkAddressParse,
    ::testing::Values(AddressCase{"10.10.100.254", true, "10.10.100.254", 8899},
                      AddressCase{"127.0.0.1:42591", true, "127.0.0.1", 42591},
                      AddressCase{" 127.0.0.1:1 ", true, "127.0.0.1", 1},
                      AddressCase{"localhost:65535", true, "localhost", 65535},
                      AddressCase{"dsp-1.studio.lan", true, "dsp-1.studio.lan", 8899},
                      // what the old address field turned into "127.0.0.142" is refused
                      AddressCase{"127.0.0.1:42", true, "127.0.0.1", 42},
                      AddressCase{"127.0.0.142:", false, "", 0}, AddressCase{"", false, "", 0},
                      AddressCase{":8899", false, "", 0}, AddressCase{"1.2.3", false, "", 0},
                      AddressCase{"256.1.1.1", false, "", 0}, AddressCase{"host:0", false, "", 0},
                      AddressCase{"host:65536", false, "", 0},
                      AddressCase{"host:12x", false, "", 0}, AddressCase{"a:1:2", false, "", 0},
                      AddressCase{"two words", false, "", 0},
                      AddressCase{"bad..dots", false, "", 0},
                      AddressCase{"under_score", false, "", 0}));

TEST(NetworkAddressResolve, DottedAddressesAndLocalhostResolveWithoutFailing) {
  EXPECT_EQ(ResolveIpv4("127.0.0.1").ipv4, "127.0.0.1");
  EXPECT_EQ(ResolveIpv4("localhost").ipv4, "127.0.0.1");
  // The .invalid top-level name is reserved and never resolves, so the result has an empty ipv4
  // and a non-empty reason.
  const ResolvedHost missing = ResolveIpv4("no-such-host.invalid");
  EXPECT_TRUE(missing.ipv4.empty());
  EXPECT_FALSE(missing.why.empty());
}

}  // namespace
}  // namespace korvex
