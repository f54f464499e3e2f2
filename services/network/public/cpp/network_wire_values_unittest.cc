// The network wire enumerations' text forms and acceptance, the CORS
// origin access patterns, signatures and the static pin list through their
// records, and the first-party-sets access delegate over a real pipe.

#include <stdint.h>
#include <string.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "net/base/ip_address.h"
#include "net/base/schemeful_site.h"
#include "net/cookies/site_for_cookies.h"
#include "net/cert/digitally_signed.h"
#include "net/first_party_sets/global_first_party_sets.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/digitally_signed_wirram_traits.h"
#include "services/network/public/cpp/first_party_sets_wirram_traits.h"
#include "services/network/public/cpp/ip_address_wirram_traits.h"
#include "services/network/public/cpp/site_for_cookies_wirram_traits.h"
#include "services/network/public/wirram/cors_origin_pattern.wirram.h"
#include "services/network/public/wirram/digitally_signed.wirram.h"
#include "services/network/public/wirram/first_party_sets_access_delegate.wirram.h"
#include "services/network/public/wirram/http_request_headers.wirram.h"
#include "services/network/public/wirram/isolation_info.wirram.h"
#include "services/network/public/wirram/key_pinning.wirram.h"
#include "services/network/public/wirram/network_change.wirram.h"
#include "services/network/public/wirram/network_interface.wirram.h"
#include "services/network/public/wirram/no_vary_search.wirram.h"
#include "services/network/public/wirram/supports_loading_mode.wirram.h"
#include "services/network/public/wirram/timing_allow_origin.wirram.h"
#include "services/network/public/wirram/trust_tokens.wirram.h"
#include "services/network/public/wirram/web_client_hints_types.wirram.h"
#include "services/network/public/wirram/web_sandbox_flags.wirram.h"
#include "services/network/public/wirram/websocket.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;

// The value type is deduced from the argument, so callers name just the view. One view can
// therefore write different classes: DigitallySignedDataView takes both the generated class and
// the native one further down.
template <typename View, typename T>
wirra::Message Write(const T& value) {
  return ::network::test::WriteRecord<View>(value);
}

// Takes the wire struct rather than the view, because validation works on the raw bytes before any
// typed value exists.
template <typename Data>
bool Validate(const wirra::Message& message) {
  return ::network::test::ValidateRecord<Data>(message);
}

// Does not stand in for Validate: tests call Validate first when they want the wire checks, and
// one test below leaves it out on purpose to see what the reader refuses by itself.
template <typename View, typename T>
bool Read(wirra::Message& message, T* out) {
  return ::network::test::ReadRecord<View>(message, out);
}

// Validates |message| as a |Data| record expecting failure with |code|.
template <typename Data>
void ExpectRefused(const wirra::Message& message, wi::ValidationError code) {
  // Must exist before Validate runs, or the report would be raised with nothing there to record
  // it.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Validate<Data>(message));
  // Compares the code of the last report, so a record with two faults also shows which one ended
  // validation.
  EXPECT_EQ(capture.last_code(), code);
}

// Covers values with one name, values sharing a name with a LAST marker, gaps inside an
// enumeration, and numbers outside it. The unknown forms must print the signed number, as with -1.
TEST(NetworkWireEnumsTest, TextForms) {
  struct Case {
    std::string got;
    const char* want;
  };
  // Two names for one value print as a braced list, so CONNECTION_5G comes out with
  // CONNECTION_LAST. The hint numbers 7 and 26 are holes, although 28 is known. Sandbox flags are
  // bits: 131072 is 1 << 17 and has a name, -1 has every bit set and is kAll, while 3 joins two
  // bits and has no name of its own.
  const Case cases[] = {
      {ToString(ConnectionType::CONNECTION_5G), "{CONNECTION_5G, CONNECTION_LAST}"},
      {ToString(static_cast<ConnectionType>(9)), "Unknown ConnectionType value: 9"},
      {ToString(static_cast<ConnectionType>(-1)), "Unknown ConnectionType value: -1"},
      {ToString(ConnectionSubtype::SUBTYPE_WIFI_AD), "{SUBTYPE_WIFI_AD, SUBTYPE_LAST}"},
      {ToString(WebSocketMessageType::BINARY), "{BINARY, LAST}"},
      {ToString(static_cast<WebClientHintsType>(6)), "kEct_DEPRECATED"},
      {ToString(static_cast<WebClientHintsType>(7)), "Unknown WebClientHintsType value: 7"},
      {ToString(static_cast<WebClientHintsType>(26)), "Unknown WebClientHintsType value: 26"},
      {ToString(WebClientHintsType::kPrefersReducedMotion), "kPrefersReducedMotion"},
      {ToString(static_cast<WebSandboxFlags>(-1)), "kAll"},
      {ToString(WebSandboxFlags::kNone), "kNone"},
      {ToString(static_cast<WebSandboxFlags>(131072)), "kTopNavigationToCustomProtocols"},
      {ToString(static_cast<WebSandboxFlags>(3)), "Unknown WebSandboxFlags value: 3"},
      {ToString(static_cast<WebSandboxFlags>(-2)), "Unknown WebSandboxFlags value: -2"},
      {ToString(static_cast<TrustTokenKeyCommitmentResult_Os>(1)),
       "Unknown TrustTokenKeyCommitmentResult_Os value: 1"},
      {ToString(static_cast<TrustTokenKeyCommitmentResult_UnavailableLocalOperationFallback>(2)),
       "Unknown TrustTokenKeyCommitmentResult_UnavailableLocalOperationFallback value: 2"},
      {ToString(static_cast<CorsPortMatchMode>(2)), "Unknown CorsPortMatchMode value: 2"},
      {ToString(static_cast<CorsOriginAccessMatchPriority>(9)),
       "Unknown CorsOriginAccessMatchPriority value: 9"},
      {ToString(HashAlgorithm::HASH_ALGO_SHA512), "HASH_ALGO_SHA512"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.want);

  // The stream output pads like any string.
  std::ostringstream stream;
  // The width applies to the next insertion and then drops back to 0. "TEXT" fills 4 of the 8
  // columns and gets four dots, and the bar after it is not padded. An operator that wrote the
  // name in pieces would put the dots in the wrong place.
  stream.width(8);
  stream.setf(std::ios::left);
  stream.fill('.');
  stream << WebSocketMessageType::TEXT << '|';
  EXPECT_EQ(stream.str(), "TEXT....|");
}

// The validators must agree with the text forms above: a number printed as unknown there is
// refused here, holes included.
TEST(NetworkWireEnumsTest, AcceptedValues) {
  using Hints = internal::WebClientHintsType_Data;
  // 28 is the highest accepted hint; 29 in the loop below is the first number past it.
  EXPECT_TRUE(Hints::IsKnownValue(28));
  EXPECT_TRUE(Hints::IsKnownValue(0));
  // Two holes, one past the end and one below zero. A plain range check from 0 to 28 would wrongly
  // accept 7 and 26.
  for (int32_t v : {7, 26, 29, -1})
    EXPECT_FALSE(Hints::IsKnownValue(v)) << v;
  EXPECT_TRUE(internal::TrustTokenKeyCommitmentResult_Os_Data::IsKnownValue(0));
  EXPECT_FALSE(internal::TrustTokenKeyCommitmentResult_Os_Data::IsKnownValue(1));
  // The boundary pair: 8 is the last connection type and 9 the first refused, the same 9 that the
  // network interface test writes into a record.
  EXPECT_TRUE(internal::ConnectionType_Data::IsKnownValue(8));
  EXPECT_FALSE(internal::ConnectionType_Data::IsKnownValue(9));
}

// Fixes everything but the priority, so patterns from two calls with the same priority compare
// equal and a test can tell the allow list from the block list by priority.
CorsOriginPatternPtr Pattern(CorsOriginAccessMatchPriority priority) {
  return CorsOriginPattern::New("https", "example.com", 443,
                                CorsDomainMatchMode::kDisallowSubdomains,
                                CorsPortMatchMode::kAllowOnlySpecifiedPort, priority);
}

TEST(CorsOriginPatternsTest, RoundTripWithEmptyAndFullLists) {
  using Data = internal::CorsOriginAccessPatterns_Data;
  // Both lists are present but have no elements, which on the wire is different from a null list.
  CorsOriginAccessPatternsPtr empty = CorsOriginAccessPatterns::New(
      url::Origin::Create(GURL("https://a.test")), std::vector<CorsOriginPatternPtr>(),
      std::vector<CorsOriginPatternPtr>());
  std::vector<CorsOriginPatternPtr> allow;
  allow.push_back(Pattern(CorsOriginAccessMatchPriority::kMaxPriority));
  // The lowest case for a pattern: empty strings and port 0 have to survive the trip as they are,
  // next to an ordinary pattern in the same list.
  allow.push_back(CorsOriginPattern::New("", "", 0, CorsDomainMatchMode::kAllowSubdomains,
                                         CorsPortMatchMode::kAllowAnyPort,
                                         CorsOriginAccessMatchPriority::kNoMatchingOrigin));
  std::vector<CorsOriginPatternPtr> block;
  block.push_back(Pattern(CorsOriginAccessMatchPriority::kLowPriority));
  CorsOriginAccessPatternsPtr full = CorsOriginAccessPatterns::New(
      url::Origin::Create(GURL("http://b.test:8080")), std::move(allow), std::move(block));

  // Loops over the addresses of the two owning pointers, so neither is moved or copied. That is
  // why the record itself is reached with two dereferences.
  for (const CorsOriginAccessPatternsPtr* value : {&empty, &full}) {
    wirra::Message message = Write<CorsOriginAccessPatternsDataView>(**value);
    ASSERT_TRUE(Validate<Data>(message));
    const auto* data = reinterpret_cast<const Data*>(message.payload());
    // An 8-byte header and three 8-byte pointers, for the origin and the two lists: 8 + 3 * 8 =
    // 32. The size is the same for both values because the lists are stored outside the struct.
    EXPECT_EQ(data->header_.num_bytes, 32u);
    // An empty list must still point to an array of size 0. A null pointer here would be refused
    // by validation.
    ASSERT_NE(data->allow_patterns.Get(), nullptr);
    ASSERT_NE(data->block_patterns.Get(), nullptr);
    EXPECT_EQ(data->allow_patterns.Get()->size(), (*value)->allow_patterns.size());
    CorsOriginAccessPatterns read;
    ASSERT_TRUE((Read<CorsOriginAccessPatternsDataView>(message, &read)));
    EXPECT_EQ(read.source_origin, (*value)->source_origin);
    ASSERT_EQ(read.allow_patterns.size(), (*value)->allow_patterns.size());
    // Elements are owning pointers, so they are dereferenced to compare the patterns rather than
    // their addresses. The size check before the loop keeps the index in range for both lists.
    for (size_t i = 0; i < read.allow_patterns.size(); ++i)
      EXPECT_EQ(*read.allow_patterns[i], *(*value)->allow_patterns[i]);
    ASSERT_EQ(read.block_patterns.size(), (*value)->block_patterns.size());
    for (size_t i = 0; i < read.block_patterns.size(); ++i)
      EXPECT_EQ(*read.block_patterns[i], *(*value)->block_patterns[i]);
  }
}

TEST(CorsOriginPatternsTest, Refusals) {
  using Data = internal::CorsOriginPattern_Data;
  // Each enumeration past its last value, or negative.
  for (int field = 0; field < 3; ++field) {
    // The first number past the end differs by field: 3 for the domain mode, 2 for the port mode
    // and 6 for the priority. -1 is tried on each one, since the wire value is signed.
    for (int32_t bad : {field == 0 ? 3 : field == 1 ? 2 : 6, -1}) {
      SCOPED_TRACE(testing::Message() << field << " " << bad);
      // A new message for each case, because the patch below is made in place and would otherwise
      // leave the previous field bad as well.
      wirra::Message message = Write<CorsOriginPatternDataView>(
          *Pattern(CorsOriginAccessMatchPriority::kMaxPriority));
      // The bad number is put into the finished payload, past the writer. The choice that follows
      // picks one of three fields to assign to, which works because they share one wire type.
      auto* data = reinterpret_cast<Data*>(message.mutable_payload());
      (field == 0 ? data->domain_match_mode : field == 1 ? data->port_match_mode : data->priority) =
          bad;
      ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }
  // The strings must be present, even when empty.
  wirra::Message message =
      Write<CorsOriginPatternDataView>(*Pattern(CorsOriginAccessMatchPriority::kMaxPriority));
  // Clears just the pointer. The string's bytes stay in the payload, so the message size is
  // unchanged and the null is the one fault.
  reinterpret_cast<Data*>(message.mutable_payload())->domain.Set(nullptr);
  ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);

  // A null element in a list of patterns.
  std::vector<CorsOriginPatternPtr> allow;
  // One element is enough: the list itself stays valid and non-null while its element 0 is cleared
  // below.
  allow.push_back(Pattern(CorsOriginAccessMatchPriority::kMaxPriority));
  message = Write<CorsOriginAccessPatternsDataView>(*CorsOriginAccessPatterns::New(
      url::Origin(), std::move(allow), std::vector<CorsOriginPatternPtr>()));
  auto* list = reinterpret_cast<internal::CorsOriginAccessPatterns_Data*>(message.mutable_payload())
                   ->allow_patterns.Get();
  list->at(0).Set(nullptr);
  // Held here instead of using ExpectRefused because the description is needed too. It tells a
  // null element apart from a null field, which has the same code.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Validate<internal::CorsOriginAccessPatterns_Data>(message));
  // Stops the test when nothing was reported, since back() on an empty list is undefined.
  ASSERT_FALSE(capture.reports().empty());
  EXPECT_EQ(capture.reports().back().code, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_THAT(capture.reports().back().description,
              testing::StartsWith("null in array expecting valid pointers"));
}

TEST(DigitallySignedTest, RangesAndEmptySignature) {
  using Data = internal::DigitallySigned_Data;
  // The second signature is an empty vector, which must be written as a present array of size 0
  // and read back equal.
  for (const std::vector<uint8_t>& signature : {std::vector<uint8_t>{1, 2, 3}, {}}) {
    DigitallySigned value(HashAlgorithm::HASH_ALGO_SHA512, SignatureAlgorithm::SIG_ALGO_ECDSA,
                          signature);
    wirra::Message message = Write<DigitallySignedDataView>(value);
    ASSERT_TRUE(Validate<Data>(message));
    DigitallySigned read;
    ASSERT_TRUE((Read<DigitallySignedDataView>(message, &read)));
    EXPECT_EQ(read, value);
  }
  // The enumerations are checked before the signature.
  for (int32_t hash : {7, -1}) {
    // Starts from a default record, so the fields patched below are the source of the refusal.
    wirra::Message message = Write<DigitallySignedDataView>(DigitallySigned());
    auto* data = reinterpret_cast<Data*>(message.mutable_payload());
    data->hash_algorithm = hash;
    // A second fault, placed on purpose. Had validation gone on to the signature, the last code
    // would be the null pointer one instead of the enumeration one.
    data->signature.Set(nullptr);
    ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
  wirra::Message message = Write<DigitallySignedDataView>(DigitallySigned());
  reinterpret_cast<Data*>(message.mutable_payload())->signature_algorithm = 4;
  ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  message = Write<DigitallySignedDataView>(DigitallySigned());
  // The same null signature with good enumerations now gives its own code, which shows that the
  // case above was decided by order and not because the null went unnoticed.
  reinterpret_cast<Data*>(message.mutable_payload())->signature.Set(nullptr);
  ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

// The generated class and the native record take the same records: both
// read an empty signature. The native reader also refuses algorithms
// outside the registries on its own, with validation skipped, and leaves
// its output as it was.
TEST(DigitallySignedTest, GeneratedAndNativeReadersAgree) {
  using Native = net::ct::DigitallySigned;
  // The literal is read up to its terminator, so a sample with a zero byte inside would be cut
  // short. These give lengths 0 and 2.
  for (const char* signature : {"", "\x30\x01"}) {
    SCOPED_TRACE(signature);
    const Native native{Native::HASH_ALGO_SHA256, Native::SIG_ALGO_ECDSA, signature};
    wirra::Message message = Write<DigitallySignedDataView>(native);
    ASSERT_TRUE(Validate<internal::DigitallySigned_Data>(message));
    Native read_native;
    ASSERT_TRUE((Read<DigitallySignedDataView>(message, &read_native)));
    EXPECT_EQ(read_native, native);
    DigitallySigned read_generated;
    // Reads the same message a second time, so the first reader must leave the payload usable.
    ASSERT_TRUE((Read<DigitallySignedDataView>(message, &read_generated)));
    // The two classes are not compared directly; the length shows that the generated reader saw as
    // many signature bytes as the native record was given.
    EXPECT_EQ(read_generated.signature.size(), native.signature_data.size());
  }
  // Each pair has one bad number and one good one: a hash of 7, a hash of -1, then a signature
  // algorithm of 4. Either field alone must be enough to refuse.
  for (auto [hash, sig] : {std::pair{7, 0}, {-1, 0}, {0, 4}}) {
    SCOPED_TRACE(testing::Message() << hash << " " << sig);
    wirra::Message message = Write<DigitallySignedDataView>(Native{});
    auto* data = reinterpret_cast<internal::DigitallySigned_Data*>(message.mutable_payload());
    data->hash_algorithm = hash;
    data->signature_algorithm = sig;
    const Native kept{Native::HASH_ALGO_MD5, Native::SIG_ALGO_RSA, "kept"};
    // Starts as a copy with a recognisable signature. A reader that filled in fields before
    // checking the algorithms would fail the comparison after the refused read.
    Native read_native = kept;
    EXPECT_FALSE((Read<DigitallySignedDataView>(message, &read_native)));
    EXPECT_EQ(read_native, kept);
  }
}

TEST(KeyPinningTest, PinListRoundTripAndNullHashes) {
  using Data = internal::PinList_Data;
  std::vector<PinSetPtr> pinsets;
  // A set with no hashes and an empty report address must be kept as an entry of its own.
  pinsets.push_back(PinSet::New("empty", std::vector<std::vector<uint8_t>>(),
                                std::vector<std::vector<uint8_t>>(), ""));
  // The second static hash has no bytes. It is legal as an empty array, and it is the element
  // turned into a null further down.
  pinsets.push_back(PinSet::New("test", std::vector<std::vector<uint8_t>>{{1, 2}, {}},
                                std::vector<std::vector<uint8_t>>{{9}},
                                "https://report.test/"));
  std::vector<PinSetInfoPtr> hosts;
  // Gives a.test, b.test and a.test again, with the first and third equal. Duplicates must be kept
  // and in order, so three hosts are expected after the read.
  for (bool sub : {true, false, true})
    hosts.push_back(PinSetInfo::New(sub ? "a.test" : "b.test", "test", sub));
  PinListPtr list = PinList::New(std::move(pinsets), std::move(hosts));

  wirra::Message message = Write<PinListDataView>(*list);
  ASSERT_TRUE(Validate<Data>(message));
  PinList read;
  ASSERT_TRUE((Read<PinListDataView>(message, &read)));
  // The count and the null checks come first, so that a lost or null entry is reported plainly
  // before the comparison of the whole list.
  ASSERT_EQ(read.host_pins.size(), 3u);
  for (const PinSetInfoPtr& host : read.host_pins)
    EXPECT_TRUE(host);
  EXPECT_EQ(read, *list);

  // A null inner hash array.
  message = Write<PinListDataView>(*list);
  // Index 1 is the set named "test"; the set at index 0 has no inner arrays to clear.
  auto* pinset = reinterpret_cast<Data*>(message.mutable_payload())->pinsets.Get()->at(1).Get();
  // This element was an empty array and passed above. As a null it is refused, so the two must not
  // be swapped for one another by a writer.
  pinset->static_spki_hashes.Get()->at(1).Set(nullptr);
  ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

// Header and policy records.

NetworkInterface Interface(std::optional<std::vector<uint8_t>> mac) {
  // Everything is fixed except the hardware address, which is the optional part the tests vary.
  return NetworkInterface("eth0", "Ethernet", 2, ConnectionType::CONNECTION_ETHERNET,
                          net::IPAddress(192, 168, 0, 2), 24, 0, std::move(mac));
}

TEST(HeaderPolicyRecordsTest, NetworkInterface) {
  using Data = internal::NetworkInterface_Data;
  // Tries the address absent and with its full six bytes; those are the two accepted shapes.
  for (auto mac : {std::optional<std::vector<uint8_t>>(), std::optional<std::vector<uint8_t>>(
                                                              {1, 2, 3, 4, 5, 6})}) {
    wirra::Message message = Write<NetworkInterfaceDataView>(Interface(mac));
    ASSERT_TRUE(Validate<Data>(message));
    // The size is 56 in both rounds, because the optional bytes are reached through a pointer and
    // are not stored in the struct.
    EXPECT_EQ(reinterpret_cast<const Data*>(message.payload())->header_.num_bytes, 56u);
    NetworkInterface read;
    ASSERT_TRUE((Read<NetworkInterfaceDataView>(message, &read)));
    EXPECT_EQ(read.name, "eth0");
    EXPECT_EQ(read.type, ConnectionType::CONNECTION_ETHERNET);
    EXPECT_EQ(read.address, net::IPAddress(192, 168, 0, 2));
    EXPECT_EQ(read.prefix_length, 24u);
    // Compares the optionals themselves, so an absent address that came back as an empty vector
    // would fail.
    EXPECT_EQ(read.mac_address, mac);
  }
  // The writer takes five bytes without complaint; the fixed length of six is enforced by
  // validation on the receiving side.
  wirra::Message message = Write<NetworkInterfaceDataView>(Interface(std::vector<uint8_t>(5, 1)));
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Validate<Data>(message));
  ASSERT_FALSE(capture.reports().empty());
  // The code is for the array's header, since the element count is stored there. The description
  // then separates a wrong count from other header faults.
  EXPECT_EQ(capture.reports().back().code, wi::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
  EXPECT_THAT(capture.reports().back().description,
              testing::StartsWith("fixed-size array has wrong number of elements"));

  message = Write<NetworkInterfaceDataView>(Interface(std::nullopt));
  // Uses a rewritten record with no address, so the length fault above cannot hide the refusal of
  // the type.
  reinterpret_cast<Data*>(message.mutable_payload())->type = 9;
  ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST(HeaderPolicyRecordsTest, NoVarySearchUnion) {
  using Data = internal::NoVarySearch_Data;
  // Two parameter names and a true flag, so the comparison after the read covers the union's
  // contents as well as the field beside it.
  NoVarySearch spec(SearchParamsVariance::NewVaryParams({"a", "b"}), true);
  wirra::Message message = Write<NoVarySearchDataView>(spec);
  ASSERT_TRUE(Validate<Data>(message));
  NoVarySearch read;
  ASSERT_TRUE((Read<NoVarySearchDataView>(message, &read)));
  EXPECT_EQ(read, spec);

  // The union is required, and its tag must be one of its members.
  reinterpret_cast<Data*>(message.mutable_payload())->search_variance.size = 0;
  // A size of 0 is how an inlined union says it is null. The tag and value are still in place, but
  // they do not count once the size is 0.
  ExpectRefused<Data>(message, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // Written again because the size was cleared in place. With the size left at 0, the null fault
  // would be reported and not the tag.
  message = Write<NoVarySearchDataView>(spec);
  reinterpret_cast<Data*>(message.mutable_payload())->search_variance.tag = 2;
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Validate<Data>(message));
  ASSERT_FALSE(capture.reports().empty());
  EXPECT_EQ(capture.reports().back().code, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG);
  EXPECT_THAT(capture.reports().back().description,
              testing::HasSubstr("unknown tag in SearchParamsVariance"));
}

TEST(HeaderPolicyRecordsTest, TimingAllowOriginTags) {
  // An inlined union on its own: size, tag and value word.
  for (uint32_t tag : {1u, 2u}) {
    SCOPED_TRACE(tag);
    // Built by hand, since the union has no struct header around it and so does not go through the
    // record helpers.
    wirra::Message message(0, 0, 0, 0, nullptr);
    // 4 bytes of size, 4 of tag and 8 of value make 16, the same number stored in the size field
    // below.
    message.payload_buffer()->Allocate(16);
    // Taken after the allocation, when the payload has its 16 bytes to point at.
    auto* data = reinterpret_cast<internal::TimingAllowOrigin_Data*>(message.mutable_payload());
    data->size = 16;
    data->tag = tag;
    // Sets the whole value word, so the two rounds differ in the tag alone.
    data->data.f_all = 0xA5;
    // Covers exactly the payload's bytes, which are the bounds the validator measures the union
    // against.
    wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                  "network.wirram");
    wirra::test::ScopedValidationReportCapture capture;
    // The last argument says the union is stored in place, matching the layout built here, and not
    // behind a pointer of its own.
    const bool valid = internal::TimingAllowOrigin_Data::Validate(data, &context, true);
    // Tag 1 must pass and tag 2 must fail with identical contents, so the expected result is
    // derived from the tag.
    EXPECT_EQ(valid, tag == 1);
    if (tag == 2) {
      ASSERT_FALSE(capture.reports().empty());
      EXPECT_EQ(capture.reports().back().code, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG);
      EXPECT_THAT(capture.reports().back().description,
                  testing::HasSubstr("unknown tag in TimingAllowOrigin"));
    }
  }
}

TEST(HeaderPolicyRecordsTest, EnumerationAndNullRefusals) {
  // Each loading mode element is checked.
  using Modes = internal::SupportsLoadingMode_Data;
  wirra::Message message = Write<SupportsLoadingModeDataView>(
      SupportsLoadingMode({LoadingMode::kDefault, LoadingMode::kFencedFrame}));
  ASSERT_TRUE(Validate<Modes>(message));
  // The bad number goes into the second element while the first stays good. A validator that
  // looked at the first element alone would let this through.
  reinterpret_cast<Modes*>(message.mutable_payload())->supported_modes.Get()->at(1) = 5;
  ExpectRefused<Modes>(message, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  // The isolation info's kind and its site for cookies.
  using Info = internal::IsolationInfo_Data;
  const url::Origin origin = url::Origin::Create(GURL("https://a.test"));
  // One origin supplies the top frame, the site for cookies and the single party-context site. The
  // frame origin is left absent, so the read below can show that absent stays absent.
  IsolationInfo info(IsolationInfoRequestType::kSubFrame, origin, std::nullopt, std::nullopt,
                     net::SiteForCookies::FromOrigin(origin),
                     std::vector<net::SchemefulSite>{net::SchemefulSite(origin)});
  message = Write<IsolationInfoDataView>(info);
  ASSERT_TRUE(Validate<Info>(message));
  IsolationInfo read;
  ASSERT_TRUE((Read<IsolationInfoDataView>(message, &read)));
  EXPECT_EQ(read.top_frame_origin, origin);
  EXPECT_FALSE(read.frame_origin);
  EXPECT_EQ(read.party_context, info.party_context);
  // The message that was just read is patched and validated again. It passed before, so the
  // changed request type is what is refused.
  reinterpret_cast<Info*>(message.mutable_payload())->request_type = 3;
  ExpectRefused<Info>(message, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  // A new copy, because the bad request type would otherwise remain in the record beside the null
  // tested next.
  message = Write<IsolationInfoDataView>(info);
  reinterpret_cast<Info*>(message.mutable_payload())->site_for_cookies.Set(nullptr);
  ExpectRefused<Info>(message, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);

  // A null header pair in a request's headers.
  using Headers = internal::HttpRequestHeaders_Data;
  std::vector<HttpRequestHeaderKeyValuePairPtr> pairs;
  pairs.push_back(HttpRequestHeaderKeyValuePair::New("Accept", "*/*"));
  message = Write<HttpRequestHeadersDataView>(HttpRequestHeaders(std::move(pairs)));
  ASSERT_TRUE(Validate<Headers>(message));
  // The list keeps its one slot, now null. This is refused like the null pattern in the CORS list,
  // not treated as a header to skip.
  reinterpret_cast<Headers*>(message.mutable_payload())->headers.Get()->at(0).Set(nullptr);
  ExpectRefused<Headers>(message, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

// The first-party-sets access delegate.

class Delegate : public FirstPartySetsAccessDelegate {
 public:
  // Takes ownership of the update, so a test can inspect it after the call has returned.
  void ApplyUpdate(FirstPartySetsDelegateUpdatePtr update) override {
    updates.push_back(std::move(update));
  }
  void SetEnabled(bool enabled) override { enabled_calls.push_back(enabled); }

  // The two lists keep the order within each method, but not how calls of one method fell between
  // calls of the other.
  std::vector<FirstPartySetsDelegateUpdatePtr> updates;
  std::vector<bool> enabled_calls;
};

// Keeps what a proxy sends.
class Capture : public wirra::MessageReceiverWithResponder {
 public:
  // Moves the message out of the caller's hands, since the caller may drop it after the call.
  // Returning true tells the proxy it was taken.
  bool Accept(wirra::Message* message) override {
    messages.push_back(std::move(*message));
    return true;
  }
  // The delegate's two methods expect no reply, so a request that carries a responder is turned
  // down and not stored.
  bool AcceptWithResponder(wirra::Message*, std::unique_ptr<wirra::MessageReceiver>) override {
    return false;
  }
  std::vector<wirra::Message> messages;
};

net::SchemefulSite Site(const char* url) {
  return net::SchemefulSite(GURL(url));
}

// Each call builds a new, equal value. Tests move one into a request and compare what arrives with
// another.
FirstPartySetsDelegateUpdatePtr Update() {
  net::FirstPartySetsContextConfig::OverrideSets customizations;
  // The default override has no entry. example.com comes before member.test both in insertion and
  // in key order, so it is value 0 on the wire and the override with an entry is value 1.
  customizations.emplace(Site("https://example.com"), net::FirstPartySetEntryOverride());
  customizations.emplace(Site("https://member.test"),
                         net::FirstPartySetEntryOverride(net::FirstPartySetEntry(
                             Site("https://primary.test"), net::SiteType::kAssociated,
                             std::nullopt)));
  return FirstPartySetsDelegateUpdate::New(
      net::FirstPartySetsContextConfig(std::move(customizations)),
      net::FirstPartySetsCacheFilter({{Site("https://example.com"), 7}}, 3));
}

class FirstPartySetsAccessDelegateTest : public testing::Test {
 protected:
  // Created with the fixture, before the test body binds a remote or receiver, because delivery
  // over the pipe needs a task runner on this thread.
  base::test::TaskEnvironment task_environment_;
};

TEST_F(FirstPartySetsAccessDelegateTest, MethodsArriveOverAPipe) {
  // Declared before the receiver, so it is destroyed after it and the receiver's pointer to it
  // stays valid throughout.
  Delegate delegate;
  wirra::Remote<FirstPartySetsAccessDelegate> remote;
  wirra::Receiver<FirstPartySetsAccessDelegate> receiver(&delegate,
                                                         remote.BindNewPipeAndPassReceiver());
  // The two methods are interleaved, with a full and a default update between them, so a lost,
  // repeated or swapped call shows up in the lists.
  remote->SetEnabled(true);
  remote->ApplyUpdate(Update());
  remote->ApplyUpdate(FirstPartySetsDelegateUpdate::New());
  remote->SetEnabled(false);
  // The calls above just post messages. The delegate has seen nothing until the pending tasks have
  // run.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(delegate.enabled_calls, (std::vector<bool>{true, false}));
  ASSERT_EQ(delegate.updates.size(), 2u);
  // Compared with a new update, since the one that was sent was moved into the call.
  EXPECT_EQ(delegate.updates[0]->config, Update()->config);
  EXPECT_EQ(delegate.updates[0]->cache_filter, Update()->cache_filter);
  EXPECT_EQ(delegate.updates[1]->config, net::FirstPartySetsContextConfig());
}

TEST_F(FirstPartySetsAccessDelegateTest, RequestsOnTheWire) {
  Capture capture;
  // The proxy writes straight into the capture, so the messages can be examined without a pipe or
  // running any tasks.
  FirstPartySetsAccessDelegateProxy proxy(&capture);
  proxy.SetEnabled(false);
  proxy.SetEnabled(true);
  proxy.ApplyUpdate(FirstPartySetsDelegateUpdate::New());
  proxy.ApplyUpdate(Update());
  ASSERT_EQ(capture.messages.size(), 4u);

  // The two SetEnabled requests differ only in bit 0 of byte 8.
  const wirra::Message& off = capture.messages[0];
  const wirra::Message& on = capture.messages[1];
  // 8 bytes of header, one byte holding the flag and 7 of padding make 16.
  ASSERT_EQ(off.payload_num_bytes(), 16u);
  ASSERT_EQ(on.payload_num_bytes(), 16u);
  std::vector<uint8_t> a(off.payload(), off.payload() + 16);
  std::vector<uint8_t> b(on.payload(), on.payload() + 16);
  EXPECT_EQ(a[8], 0);
  EXPECT_EQ(b[8], 1);
  // With the flag byte made equal, the comparison covers header and padding too, so padding left
  // with stray contents would fail.
  a[8] = 1;
  EXPECT_EQ(a, b);

  // An empty configuration still carries its key and value arrays.
  using Params = internal::FirstPartySetsAccessDelegate_ApplyUpdate_Params_Data;
  // A reference into the captured vector. Sending again through the proxy from here on could move
  // the elements and leave it dangling.
  wirra::Message& empty = capture.messages[2];
  ASSERT_TRUE(Validate<Params>(empty));
  const auto* update = reinterpret_cast<const Params*>(empty.payload())->update.Get();
  // The header and two pointers, to the configuration and the cache filter: 8 + 2 * 8 = 24.
  EXPECT_EQ(update->header_.num_bytes, 24u);
  const auto* map = update->config.Get()->customizations.Get();
  // Both arrays must exist at size 0; the map is not shortened to a null when it has no entries.
  ASSERT_NE(map->keys.Get(), nullptr);
  ASSERT_NE(map->values.Get(), nullptr);
  EXPECT_EQ(map->keys.Get()->size(), 0u);
  EXPECT_EQ(map->values.Get()->size(), 0u);

  // An override without an entry points nowhere; an entry without a site
  // index has 0 at offset 24.
  wirra::Message& full = capture.messages[3];
  ASSERT_TRUE(Validate<Params>(full));
  // Follows the pointers from the parameters to the map's values. Validation has just passed, so
  // each required pointer on the way is known to be set.
  const auto* values = reinterpret_cast<const Params*>(full.payload())
                           ->update.Get()->config.Get()->customizations.Get()->values.Get();
  ASSERT_EQ(values->size(), 2u);
  // Value 0 belongs to example.com, whose override was built without an entry.
  EXPECT_TRUE(values->at(0).Get()->entry.is_null());
  const auto* entry = values->at(1).Get()->entry.Get();
  ASSERT_NE(entry, nullptr);
  // The size stays 32 although the site index is absent: its pointer still has a place in the
  // struct and holds null.
  EXPECT_EQ(entry->header_.num_bytes, 32u);
  EXPECT_TRUE(entry->site_index.is_null());

  // A null update and a site type past the last are refused.
  reinterpret_cast<Params*>(capture.messages[2].mutable_payload())->update.Set(nullptr);
  ExpectRefused<Params>(capture.messages[2], wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // The entry was reached through a const view of the payload, but the bytes belong to the
  // non-const message, so they can be patched in place. This comes last because it spoils the full
  // message. The refusal also shows that validation descends from the parameters through the map
  // to the entry.
  const_cast<internal::FirstPartySetEntry_Data*>(entry)->site_type = 3;
  ExpectRefused<Params>(full, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST_F(FirstPartySetsAccessDelegateTest, AnUnreadableUpdateIsRefusedWithoutACall) {
  Capture capture;
  FirstPartySetsAccessDelegateProxy proxy(&capture);
  proxy.ApplyUpdate(Update());
  ASSERT_EQ(capture.messages.size(), 1u);
  wirra::Message& message = capture.messages[0];
  // "example.com" becomes "a.bcdef.com": valid on the wire, but not a site.
  uint8_t* bytes = message.mutable_payload();
  // Fixed before the search. The replacement has the same 11 bytes, so string lengths and offsets
  // in the message remain right.
  const size_t size = message.payload_num_bytes();
  bool patched = false;
  // The bound keeps the 11-byte comparison inside the payload. The search goes on after a match
  // because the name is written twice, in the configuration and in the cache filter.
  for (size_t i = 0; i + 11 <= size; ++i) {
    if (memcmp(bytes + i, "example.com", 11) == 0) {
      memcpy(bytes + i, "a.bcdef.com", 11);
      patched = true;
    }
  }
  // Guards the test itself: if the name were no longer found in the bytes, the checks below would
  // be about an unchanged update.
  ASSERT_TRUE(patched);
  // Shows that the wire checks accept the patched text. The refusal below therefore comes from
  // turning it into a site: the registrable domain of a.bcdef.com is bcdef.com.
  ASSERT_TRUE(Validate<internal::FirstPartySetsAccessDelegate_ApplyUpdate_Params_Data>(message));

  Delegate delegate;
  wirra::test::ScopedValidationReportCapture reports;
  // Calls the dispatcher directly with the captured message, so its result can be tested. False
  // means the request was refused.
  EXPECT_FALSE(FirstPartySetsAccessDelegateStubDispatch::Accept(&delegate, &message));
  // The update must be read completely before the delegate is called, so a failed read leaves no
  // partial call behind.
  EXPECT_TRUE(delegate.updates.empty());
  ASSERT_FALSE(reports.reports().empty());
  // Copied out of the capture, then checked for the interface, the method number and the direction
  // as well as the code, since these are what locate a bad message.
  const wi::ValidationReport report = reports.reports().back();
  EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "network.wirram.FirstPartySetsAccessDelegate");
  EXPECT_EQ(report.method_ordinal, 0u);
  EXPECT_FALSE(report.is_response);
}

TEST(FirstPartySetsAccessDelegateParamsTest, HashAndRoundTrip) {
  FirstPartySetsAccessDelegateParams on(true), off(false);
  // With the same seed, the two flag values must give different hashes.
  EXPECT_NE(on.Hash(17), off.Hash(17));
  // Pins an exact result: a false flag hashed with seed 0 gives 0, so a change of the hash formula
  // may show here.
  EXPECT_EQ(off.Hash(0), 0u);
  for (bool enabled : {true, false}) {
    wirra::Message message = Write<FirstPartySetsAccessDelegateParamsDataView>(
        FirstPartySetsAccessDelegateParams(enabled));
    ASSERT_TRUE(Validate<internal::FirstPartySetsAccessDelegateParams_Data>(message));
    // Starts with the opposite flag, so a reader that reported success without writing its output
    // would fail in both rounds.
    FirstPartySetsAccessDelegateParams read(!enabled);
    ASSERT_TRUE((Read<FirstPartySetsAccessDelegateParamsDataView>(message, &read)));
    EXPECT_EQ(read.enabled, enabled);
  }
}

}  // namespace
}  // namespace network::wirram
