// Addresses, endpoints and resolution results through their records.

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/address_family_wirram_traits.h"
#include "services/network/public/cpp/ip_address_wirram_traits.h"
#include "services/network/public/wirram/address_list.wirram.h"
#include "services/network/public/wirram/host_resolver_endpoint_result.wirram.h"
#include "services/network/public/wirram/ip_address.wirram.h"
#include "services/network/public/wirram/ip_endpoint.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace net {
namespace {

namespace wi = ::wirra::internal;

// Serializes |value| as the record behind View. Callers name View and T is deduced, so a test can
// pass either the network type or the record struct itself.
template <typename View, typename T>
wirra::Message Write(const T& value) {
  return network::test::WriteRecord<View>(value);
}

// Runs the bindings' validation alone, without the traits' Read. T cannot be deduced from a
// message, so callers name both types; the comma this puts between them is why the calls stand in
// extra parentheses inside the gtest macros.
template <typename View, typename T>
bool Validate(const wirra::Message& message) {
  return network::test::ValidateRecord<network::test::RecordData<View, T>>(message);
}

// Turns a failed read into nullopt, so a comparison with an expected value fails instead of
// looking at a partly filled object. T has to be default constructible.
template <typename View, typename T>
std::optional<T> Read(wirra::Message& message) {
  T value;
  if (!network::test::ReadRecord<View>(message, &value))
    return std::nullopt;
  return value;
}

using AddressView = network::wirram::IPAddressDataView;
using ListView = network::wirram::AddressListDataView;
using ResultView = network::wirram::HostResolverEndpointResultDataView;

// Uses EXPECT_TRUE because ASSERT_TRUE needs a function that returns void; a literal that does not
// parse is still reported as a test failure.
IPAddress V6(const char* literal) {
  IPAddress address;
  EXPECT_TRUE(IPAddress::FromIPLiteral(literal, &address));
  return address;
}

TEST(IPAddressWirramTraitsTest, ResultsRoundTrip) {
  HostResolverEndpointResult result;
  // The three endpoints cover address lengths of 4, 16 and 0 bytes and both ends of the port
  // range, 65535 and 0.
  result.ip_endpoints = {IPEndPoint(IPAddress(192, 0, 2, 1), 443),
                         IPEndPoint(V6("2001:db8::1"), 65535), IPEndPoint(IPAddress(), 0)};
  result.metadata.supported_protocol_alpns = {"h3", "h2"};
  // Includes both the lowest and the highest byte value, with the zero in front so that a copy
  // stopping at a zero byte would be noticed.
  result.metadata.ech_config_list = {0, 1, 255};
  result.metadata.target_name = "svc.example";
  wirra::Message message = Write<ResultView>(result);
  // ASSERT ends the test when validation fails, so the read below runs only on a message that
  // passed.
  ASSERT_TRUE((Validate<ResultView, HostResolverEndpointResult>(message)));
  EXPECT_EQ((Read<ResultView, HostResolverEndpointResult>(message)), result);

  // Empty members stay empty, not absent.
  HostResolverEndpointResult empty;
  message = Write<ResultView>(empty);
  ASSERT_TRUE((Validate<ResultView, HostResolverEndpointResult>(message)));
  EXPECT_EQ((Read<ResultView, HostResolverEndpointResult>(message)), empty);

  // The aliases are distinct and not empty, so the list keeps both and the comparison covers their
  // order too.
  AddressList list({IPEndPoint(IPAddress::IPv4Localhost(), 80)}, {"a.example", "b.example"});
  message = Write<ListView>(list);
  ASSERT_TRUE((Validate<ListView, AddressList>(message)));
  EXPECT_EQ((Read<ListView, AddressList>(message)), list);
}

TEST(IPAddressWirramTraitsTest, AddressLengthsDecideTheRead) {
  // Pairs each accepted length with the one just above it: 0 with 1, 4 with 5 and 16 with 17.
  for (size_t length : {0u, 1u, 4u, 5u, 16u, 17u}) {
    SCOPED_TRACE(length);
    // Writes the record struct rather than a net::IPAddress, which puts the byte count fully under
    // the test's control, including counts that make no address.
    network::wirram::IPAddress record(std::vector<uint8_t>(length, 7));
    wirra::Message message = Write<AddressView>(record);
    // The bindings pass every length; the traits take 0, 4 and 16.
    ASSERT_TRUE((Validate<AddressView, IPAddress>(message)));
    EXPECT_EQ((Read<AddressView, IPAddress>(message)).has_value(),
              length == 0 || length == 4 || length == 16);
  }
}

TEST(IPAddressWirramTraitsTest, AddressFamilies) {
  using W = network::wirram::AddressFamily;
  using Traits = wirra::EnumTraits<W, AddressFamily>;
  EXPECT_EQ(Traits::ToWirram(ADDRESS_FAMILY_IPV4), W::IPV4);
  EXPECT_EQ(Traits::ToWirram(ADDRESS_FAMILY_IPV6), W::IPV6);
  EXPECT_EQ(Traits::ToWirram(ADDRESS_FAMILY_UNSPECIFIED), W::UNSPECIFIED);
  // On the way out, a value that is none of the named families becomes UNSPECIFIED; on the way in,
  // unknown values are refused instead, as the last loop shows.
  EXPECT_EQ(Traits::ToWirram(static_cast<AddressFamily>(7)), W::UNSPECIFIED);
  // The record's values have the same numbers as the network library's, so the result can be
  // compared with the raw integer.
  for (int32_t value : {0, 1, 2}) {
    AddressFamily out = ADDRESS_FAMILY_LAST;
    EXPECT_TRUE(Traits::FromWirram(static_cast<W>(value), &out));
    EXPECT_EQ(out, value);
  }
  // One value just past the known range and one below it; both must fail and leave |out| at the
  // IPv4 it started with.
  for (int32_t value : {3, -1}) {
    AddressFamily out = ADDRESS_FAMILY_IPV4;
    EXPECT_FALSE(Traits::FromWirram(static_cast<W>(value), &out));
    EXPECT_EQ(out, ADDRESS_FAMILY_IPV4);
  }
}

// Clears one pointer at a time in an otherwise valid message and expects validation to fail with a
// report that contains the case's text.
TEST(IPAddressWirramTraitsTest, NullMembersAreRefused) {
  using Data = network::wirram::internal::HostResolverEndpointResult_Data;
  HostResolverEndpointResult result;
  // One endpoint is needed so that the array has an element 0 for the last case to clear.
  result.ip_endpoints = {IPEndPoint(IPAddress(1, 2, 3, 4), 1)};
  const struct {
    const char* desc;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*clear)(Data*);
    const char* text;
  } kCases[] = {
      {"ip_endpoints", [](Data* d) { d->ip_endpoints.Set(nullptr); }, "1"},
      {"metadata", [](Data* d) { d->metadata.Set(nullptr); }, "2"},
      {"target_name",
       [](Data* d) {
         // Get() yields a pointer to const, but the record lies in the message's mutable buffer,
         // so the cast lets the case change the nested record in place.
         const_cast<network::wirram::internal::ConnectionEndpointMetadata_Data*>(d->metadata.Get())
             ->target_name.Set(nullptr);
       },
       "3"},
      {"endpoint element",
       [](Data* d) {
         const_cast<wi::Array_Data<wi::Pointer<network::wirram::internal::IPEndPoint_Data>>*>(
             d->ip_endpoints.Get())
             ->at(0)
             .Set(nullptr);
       },
       "null in array expecting valid pointers"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.desc);
    // Written anew for each case, because clearing a pointer alters the message; |result| itself
    // stays intact.
    wirra::Message message = Write<ResultView>(result);
    // The payload begins with the result record's data, so it can be viewed as Data and edited
    // directly.
    c.clear(reinterpret_cast<Data*>(message.mutable_payload()));
    // Starts just before validation, so the captured text comes from this case.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE((Validate<ResultView, HostResolverEndpointResult>(message)));
    EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
  }
}

}  // namespace
}  // namespace net
