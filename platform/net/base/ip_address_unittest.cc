/*
 * Checks address parsing and printing, the accepted byte lengths, the ordering of addresses and
 * endpoints, endpoint text and the alias filter of AddressList. Literals run from a table that
 * pairs each input with its expected text, or null for a refusal. An accepted literal is also
 * parsed again from its own printed form, which must give the same address.
 */
#include "net/base/ip_address.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/base/address_list.h"
#include "net/base/ip_endpoint.h"

namespace net {
namespace {

TEST(IPAddressTest, LiteralsRoundTrip) {
  const struct {
    const char* literal;
    const char* text;  // nullptr: refused
    AddressFamily family;
  } kCases[] = {
      {"192.0.2.1", "192.0.2.1", ADDRESS_FAMILY_IPV4},
      {"0.0.0.0", "0.0.0.0", ADDRESS_FAMILY_IPV4},
      {"::1", "::1", ADDRESS_FAMILY_IPV6},
      {"[::1]", "::1", ADDRESS_FAMILY_IPV6},
      {"2001:DB8:0:0:1:0:0:1", "2001:db8::1:0:0:1", ADDRESS_FAMILY_IPV6},
      {"::", "::", ADDRESS_FAMILY_IPV6},
      {"1:0:0:0:0:0:0:0", "1::", ADDRESS_FAMILY_IPV6},
      {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", ADDRESS_FAMILY_IPV6},
      {"::ffff:192.0.2.1", "::ffff:c000:201", ADDRESS_FAMILY_IPV6},
      {"", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"example.com", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"1", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"0x7f.1", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"256.0.0.1", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"1:2:3:4:5:6:7:8:9", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"fe80::1%eth0", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
      {"\xff\xfe", nullptr, ADDRESS_FAMILY_UNSPECIFIED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.literal);
    IPAddress address(9, 9, 9, 9);
    bool ok = IPAddress::FromIPLiteral(c.literal, &address);
    EXPECT_EQ(ok, c.text != nullptr);
    if (!ok) {
      EXPECT_EQ(address, IPAddress(9, 9, 9, 9));
      continue;
    }
    EXPECT_EQ(address.ToString(), c.text);
    EXPECT_EQ(GetAddressFamily(address), c.family);
    IPAddress again;
    // A fatal assertion, since comparing an address that was never parsed would tell nothing.
    ASSERT_TRUE(IPAddress::FromIPLiteral(address.ToString(), &again));
    EXPECT_EQ(again, address);
  }
}

TEST(IPAddressTest, FromBytesAcceptsOnlyAddressLengths) {
  for (size_t length : {0u, 4u, 16u}) {
    std::vector<uint8_t> bytes(length, 1);
    IPAddress address;
    EXPECT_TRUE(IPAddress::FromBytes(bytes, &address)) << length;
    EXPECT_EQ(address.size(), length);
  }
  // Lengths just beside 4 and 16, a single byte, and twice the longest length.
  for (size_t length : {1u, 3u, 5u, 15u, 17u, 32u}) {
    std::vector<uint8_t> bytes(length, 1);
    // Starts from a non-empty address so that a write on refusal would be noticed.
    IPAddress address = IPAddress::IPv4Localhost();
    EXPECT_FALSE(IPAddress::FromBytes(bytes, &address)) << length;
    EXPECT_EQ(address, IPAddress::IPv4Localhost());
  }
  IPAddress empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.ToString(), "");
  // The empty address has no non-zero byte, yet it does not count as zero because it is not valid.
  EXPECT_FALSE(empty.IsZero());
  EXPECT_TRUE(IPAddress::IPv4AllZeros().IsZero());
  EXPECT_TRUE(IPAddress::IPv6Localhost().IsLoopback());
  // The whole 127.x.x.x range is loopback, not just 127.0.0.1.
  EXPECT_TRUE(IPAddress(127, 1, 2, 3).IsLoopback());
}

TEST(IPAddressTest, OrderingPutsIPv4First) {
  IPAddress v6_low;
  ASSERT_TRUE(IPAddress::FromIPLiteral("::", &v6_low));
  EXPECT_TRUE(IPAddress() < IPAddress(0, 0, 0, 0));
  EXPECT_TRUE(IPAddress(255, 255, 255, 255) < v6_low);
  EXPECT_TRUE(IPAddress(1, 2, 3, 4) < IPAddress(1, 2, 3, 5));
  EXPECT_FALSE(IPAddress(1, 2, 3, 5) < IPAddress(1, 2, 3, 4));
  // The address outranks the port: 443 on the lower address sorts before 80 on the higher one.
  EXPECT_TRUE(IPEndPoint(IPAddress(1, 1, 1, 1), 443) <
              IPEndPoint(IPAddress(1, 1, 1, 2), 80));
  EXPECT_TRUE(IPEndPoint(IPAddress(1, 1, 1, 1), 80) <
              IPEndPoint(IPAddress(1, 1, 1, 1), 443));
}

TEST(IPEndPointTest, TextForms) {
  EXPECT_EQ(IPEndPoint(IPAddress(192, 0, 2, 1), 80).ToString(), "192.0.2.1:80");
  // 65535 is the largest value a uint16_t port can hold.
  EXPECT_EQ(IPEndPoint(IPAddress::IPv6Localhost(), 65535).ToString(), "[::1]:65535");
  EXPECT_EQ(IPEndPoint().ToString(), "");
  EXPECT_EQ(IPEndPoint().GetFamily(), ADDRESS_FAMILY_UNSPECIFIED);
}

TEST(AddressListTest, AliasesDropEmptyAndRepeatedNames) {
  // Of four names, the empty one and the second "a.example" drop out, and the rest keep their
  // order.
  AddressList list({IPEndPoint(IPAddress(1, 2, 3, 4), 1)},
                   {"a.example", "", "b.example", "a.example"});
  EXPECT_EQ(list.dns_aliases(), (std::vector<std::string>{"a.example", "b.example"}));
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace net
