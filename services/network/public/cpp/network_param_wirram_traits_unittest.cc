// Authentication challenges, HTTP versions, resolve errors, traffic
// annotations and the partition keys through their records.

#include <stdint.h>

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/isolation_keys_wirram_traits.h"
#include "services/network/public/cpp/network_param_wirram_traits.h"
#include "services/network/public/wirram/network_anonymization_key.wirram.h"
#include "services/network/public/wirram/network_isolation_key.wirram.h"
#include "services/network/public/wirram/network_param.wirram.h"
#include "services/network/public/wirram/traffic_annotation_tag.wirram.h"
#include "url/gurl.h"
#include "url/wirram/scheme_host_port.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"

namespace net {
namespace {

// Sends net values through their wire records and compares what comes back. Write serialises a
// value, and RoundTrip validates the message before it reads it, giving nullopt if either step
// refuses. The ReadRecord helper starts from a generated record instead, which makes it possible
// to send field combinations that the net type itself could not hold. The tests use the first
// route for values that must survive and the second for those that must be refused or trimmed.
template <typename View, typename T>
wirra::Message Write(const T& value) {
  return network::test::WriteRecord<View>(value);
}

// Validates, then reads; nullopt when either refuses.
template <typename View, typename T>
std::optional<T> RoundTrip(wirra::Message& message) {
  if (!network::test::ValidateRecord<network::test::RecordData<View, T>>(message))
    return std::nullopt;
  // T has to be default constructible, since the reader fills an existing object.
  T value;
  if (!network::test::ReadRecord<View>(message, &value))
    return std::nullopt;
  return value;
}

// Lets a caller name only the view, as in RoundTrip<AuthView>(info), with T deduced from the
// value. The overload above cannot deduce T from a message, so there it must be spelled out.
template <typename View, typename T>
std::optional<T> RoundTrip(const T& value) {
  wirra::Message message = Write<View>(value);
  return RoundTrip<View, T>(message);
}

// Writes a generated record (which can hold what `T` cannot) and reads `T`.
template <typename View, typename T, typename Record>
std::optional<T> ReadRecord(const Record& record) {
  wirra::Message message = Write<View>(record);
  return RoundTrip<View, T>(message);
}

using AuthView = network::wirram::AuthChallengeInfoDataView;
using NakView = network::wirram::NetworkAnonymizationKeyDataView;
using NikView = network::wirram::NetworkIsolationKeyDataView;

TEST(NetworkParamWirramTraitsTest, AuthChallengesAndTheirChallengers) {
  AuthChallengeInfo info;
  info.is_proxy = true;
  info.challenger = url::SchemeHostPort(GURL("https://proxy.example:8443/"));
  info.scheme = "basic";
  info.realm = "r\xff";  // Not UTF-8: carried as it is.
  info.challenge = "Basic realm=\"r\"";
  info.path = "/a";
  EXPECT_EQ((RoundTrip<AuthView>(info)), info);
  // A default challenge has an empty challenger, which must be accepted; the second row below
  // covers the same case on its own.
  EXPECT_EQ((RoundTrip<AuthView>(AuthChallengeInfo())), AuthChallengeInfo());

  // A tuple reads if it is complete and canonical, or empty throughout. Upper case in the scheme,
  // a missing host, or a port with nothing else is refused.
  const struct {
    const char* scheme;
    const char* host;
    uint16_t port;
    bool reads;
  } kChallengers[] = {
      {"https", "a.example", 443, true}, {"", "", 0, true},
      {"HTTPS", "a.example", 443, false}, {"https", "", 443, false},
      {"", "", 80, false},
  };
  using ShpView = url::wirram::SchemeHostPortDataView;
  for (const auto& c : kChallengers) {
    SCOPED_TRACE(testing::Message() << c.scheme << "://" << c.host << ":" << c.port);
    // Uses the generated record because url::SchemeHostPort checks its arguments and would not
    // keep a scheme such as HTTPS.
    url::wirram::SchemeHostPort record(c.scheme, c.host, c.port);
    wirra::Message message = Write<ShpView>(record);
    std::optional<url::SchemeHostPort> read = RoundTrip<ShpView, url::SchemeHostPort>(message);
    EXPECT_EQ(read.has_value(), c.reads);
    if (read) {
      EXPECT_EQ(read->scheme(), c.scheme);
    }
  }
}

TEST(NetworkParamWirramTraitsTest, ScalarsTravelUnchanged) {
  using VersionView = network::wirram::HttpVersionDataView;
  using ErrorView = network::wirram::ResolveErrorInfoDataView;
  // 65535 is the largest value of a 16-bit field, so a narrower or signed path would show.
  for (HttpVersion v : {HttpVersion(), HttpVersion(1, 1), HttpVersion(65535, 65535)})
    EXPECT_EQ((RoundTrip<VersionView>(v)), v);
  // The values include the lowest int32 and a secure flag paired with error 0, which must pass
  // without being reconciled.
  for (ResolveErrorInfo e : {ResolveErrorInfo(), ResolveErrorInfo(-105, true),
                             ResolveErrorInfo(0, true), ResolveErrorInfo(INT32_MIN)}) {
    EXPECT_EQ((RoundTrip<ErrorView>(e)), e);
  }
  using TagView = network::wirram::TrafficAnnotationTagDataView;
  // Both the highest and the lowest of the 32 bits are set, so a loss at either end would change
  // the value.
  network::wirram::TrafficAnnotationTag tag(0x80000001u);
  std::optional<network::wirram::TrafficAnnotationTag> read =
      RoundTrip<TagView, network::wirram::TrafficAnnotationTag>(tag);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->unique_id_hash_code, 0x80000001u);
}

TEST(IsolationKeysWirramTraitsTest, KeysRoundTripAndRefuseHalfKeys) {
  const SchemefulSite a{GURL("https://a.example")};
  const SchemefulSite b{GURL("https://b.example")};
  const base::UnguessableToken nonce = base::UnguessableToken::Create();
  // Covers the empty key, two different sites, and one site with a nonce.
  for (const NetworkIsolationKey& key :
       {NetworkIsolationKey(), NetworkIsolationKey(a, b), NetworkIsolationKey(a, a, nonce)}) {
    EXPECT_EQ((RoundTrip<NikView>(key)), key) << key.ToDebugString();
  }
  for (const NetworkAnonymizationKey& key :
       {NetworkAnonymizationKey(), NetworkAnonymizationKey::CreateCrossSite(a),
        NetworkAnonymizationKey::CreateFromFrameSite(a, a, nonce)}) {
    EXPECT_EQ((RoundTrip<NakView>(key)), key) << key.ToDebugString();
  }

  // Records the keys cannot hold.
  network::wirram::NetworkIsolationKey top_only(a, std::nullopt, std::nullopt);
  // An isolation key has both sites or neither, so a top frame site alone is refused.
  EXPECT_FALSE((ReadRecord<NikView, NetworkIsolationKey>(top_only)));
  network::wirram::NetworkIsolationKey nonce_only(std::nullopt, std::nullopt, nonce);
  // A nonce needs the sites it belongs to.
  EXPECT_FALSE((ReadRecord<NikView, NetworkIsolationKey>(nonce_only)));
  network::wirram::NetworkAnonymizationKey cross_without_site(std::nullopt, std::nullopt, true,
                                                              std::nullopt);
  // The cross-site flag says something about a top frame site, so it cannot stand without one.
  EXPECT_FALSE((ReadRecord<NakView, NetworkAnonymizationKey>(cross_without_site)));

  // A frame site on the wire is not part of the anonymization key.
  network::wirram::NetworkAnonymizationKey with_frame(a, b, false, std::nullopt);
  std::optional<NetworkAnonymizationKey> read =
      ReadRecord<NakView, NetworkAnonymizationKey>(with_frame);
  ASSERT_TRUE(read);
  // Sites a and b differ, yet the result is a same-site key: the flag in the record decides, and
  // the frame site b is dropped.
  EXPECT_EQ(*read, NetworkAnonymizationKey::CreateSameSite(a));
}

}  // namespace
}  // namespace net
