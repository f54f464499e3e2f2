/*
 * Runs one table of host texts through CanonicalizeHost and checks both results of each call: the
 * returned string and the CanonHostInfo it fills. The rows cover names, IPv4 numbers, bracketed
 * IPv6 literals and hosts that must be refused.
 */
#include "url/url_canon.h"

#include <gtest/gtest.h>

#include <vector>

namespace url {
namespace {

TEST(CanonicalizeHostTest, FamiliesAndAddresses) {
  struct {
    const char* input;
    const char* output;
    CanonHostInfo::Family family;
    int components;
    // The size doubles as the expected AddressLength(): 4, 16, or 0 for a host that is no address.
    // The bytes for "3232235521" follow from 192 * 2^24 + 168 * 2^16 + 1.
    std::vector<uint8_t> address;
  } const cases[] = {
      {"Www.A.Test", "www.a.test", CanonHostInfo::NEUTRAL, 0, {}},
      {"a.test.", "a.test.", CanonHostInfo::NEUTRAL, 0, {}},
      {"%41.test", "a.test", CanonHostInfo::NEUTRAL, 0, {}},
      {"", "", CanonHostInfo::NEUTRAL, 0, {}},
      {"192.168.0.1", "192.168.0.1", CanonHostInfo::IPV4, 4, {192, 168, 0, 1}},
      {"0x7f.1", "127.0.0.1", CanonHostInfo::IPV4, 2, {127, 0, 0, 1}},
      {"3232235521", "192.168.0.1", CanonHostInfo::IPV4, 1, {192, 168, 0, 1}},
      {"010.0.0.1", "8.0.0.1", CanonHostInfo::IPV4, 4, {8, 0, 0, 1}},
      {"[::1]", "[::1]", CanonHostInfo::IPV6, 0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"[FE80::1:2]", "[fe80::1:2]", CanonHostInfo::IPV6, 0,
       {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2}},
      {"a b", "", CanonHostInfo::BROKEN, 0, {}},
      {"a:1", "", CanonHostInfo::BROKEN, 0, {}},
      {"%", "", CanonHostInfo::BROKEN, 0, {}},
      {"%80", "", CanonHostInfo::BROKEN, 0, {}},
      {"a.b.1", "", CanonHostInfo::BROKEN, 0, {}},
      {"[::1", "", CanonHostInfo::BROKEN, 0, {}},
      {"[a.test]", "", CanonHostInfo::BROKEN, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    CanonHostInfo info;
    // A stale value shows that the call sets the family itself, even for empty input.
    info.family = CanonHostInfo::IPV6;  // overwritten
    EXPECT_EQ(CanonicalizeHost(c.input, &info), c.output);
    EXPECT_EQ(info.family, c.family);
    EXPECT_EQ(info.num_ipv4_components, c.components);
    // Fatal because the byte comparison below needs equal lengths; a failure ends the test and
    // skips the later rows.
    ASSERT_EQ(info.AddressLength(), static_cast<int>(c.address.size()));
    EXPECT_EQ(std::vector<uint8_t>(info.address, info.address + info.AddressLength()),
              c.address);
    EXPECT_EQ(info.IsIPAddress(),
              c.family == CanonHostInfo::IPV4 || c.family == CanonHostInfo::IPV6);
  }
}

}  // namespace
}  // namespace url
