// Oblivious HTTP requests as records and their client over a real pipe,
// and proxy lookup answers rebuilt server by server; with what each
// refuses.

#include <stdint.h>
#include <string.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/host_port_pair.h"
#include "net/base/proxy_server.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/oblivious_http_request.wirram.h"
#include "services/network/public/wirram/proxy_lookup_client.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;
using RequestData = test::RecordData<ObliviousHttpRequestDataView, ObliviousHttpRequest>;

// Fills the five parts a request can't do without and leaves the body, trust token and padding
// parts null. Tests start from this valid record and add or null one thing at a time, so a refusal
// can be traced to that change.
ObliviousHttpRequestPtr Request() {
  auto request = ObliviousHttpRequest::New();
  request->relay_url = url::wirram::Url::New("https://relay.test/");
  // The highest 32-bit value, so a hash code narrowed or capped on its way through the record
  // would show in the round trip.
  request->traffic_annotation = TrafficAnnotationTag::New(0xFFFFFFFFu);
  // The length is passed because the second byte is zero: built from the bare literal, the string
  // would stop after one byte instead of holding three.
  request->key_config = std::string("\x01\x00\x20", 3);
  request->resource_url = url::wirram::Url::New("https://gateway.test/resource");
  request->method = "POST";
  return request;
}

// The payload's bytes from `offset` on.
const uint8_t* At(const wirra::Message& message, size_t offset) {
  return static_cast<const uint8_t*>(message.payload()) + offset;
}

// Reads the raw 64-bit pointer field at `offset`. Zero stands for null, and any other value is a
// distance counted from the field itself. The copy through memcpy avoids reading the bytes through
// a pointer of another type.
uint64_t PointerAt(const wirra::Message& message, size_t offset) {
  uint64_t value;
  memcpy(&value, At(message, offset), sizeof(value));
  return value;
}

TEST(ObliviousHttpTest, RequestsRoundTripWithAndWithoutTheirOptionalParts) {
  ObliviousHttpRequestPtr bare = Request();
  wirra::Message message = test::WriteRecord<ObliviousHttpRequestDataView>(*bare);
  ASSERT_TRUE(test::ValidateRecord<RequestData>(message));
  // The optional pointers follow an 8-byte header and five required pointers of 8 bytes each: 8 +
  // 5 * 8 = 48, then 56 and 64 for the trust token and padding parts.
  EXPECT_EQ(PointerAt(message, 48), 0u);
  EXPECT_EQ(PointerAt(message, 56), 0u);
  EXPECT_EQ(PointerAt(message, 64), 0u);
  // The same record receives both reads. After the first its optional parts are null, so what the
  // second read finds in them must come from the second message.
  ObliviousHttpRequest out;
  ASSERT_TRUE(test::ReadRecord<ObliviousHttpRequestDataView>(message, &out));
  EXPECT_EQ(out.relay_url->url, "https://relay.test/");
  EXPECT_EQ(out.resource_url->url, "https://gateway.test/resource");
  EXPECT_EQ(out.key_config, bare->key_config);
  EXPECT_EQ(out.method, "POST");
  EXPECT_EQ(out.traffic_annotation->unique_id_hash_code, 0xFFFFFFFFu);
  EXPECT_FALSE(out.request_body);
  EXPECT_FALSE(out.trust_token_params);
  EXPECT_FALSE(out.padding_params);

  ObliviousHttpRequestPtr full = Request();
  full->request_body = ObliviousHttpRequestBody::New("", "");
  full->trust_token_params = TrustTokenParams::New();
  full->trust_token_params->type = TrustTokenOperationType::kSigning;
  full->trust_token_params->custom_key_commitment = "commitment";
  // Only one of the two flags is set, so a mix-up between them would be caught both in the raw
  // bytes and in the record read back.
  full->padding_params = ObliviousHttpPaddingParameters::New(false, 300, true);
  message = test::WriteRecord<ObliviousHttpRequestDataView>(*full);
  ASSERT_TRUE(test::ValidateRecord<RequestData>(message));
  // An empty body is present, unlike an absent one.
  EXPECT_NE(PointerAt(message, 48), 0u);
  // A stored pointer is relative to its own position, so the padding record starts at offset 64
  // plus the value held there.
  const uint8_t* padding = At(message, 64) + PointerAt(message, 64);
  // The flags share the first byte after the record's 8-byte header. The exponential flag takes
  // bit 0 and is false, the power-of-two flag takes bit 1 and is true, which gives 0x02.
  EXPECT_EQ(padding[8], 0x02);
  // The mean is a little-endian 16-bit value at byte 10. 300 is 0x012C, so the bytes are 0x2C and
  // 0x01, and 44 | 1 << 8 gives 300 again.
  EXPECT_EQ(padding[10] | padding[11] << 8, 300);
  ASSERT_TRUE(test::ReadRecord<ObliviousHttpRequestDataView>(message, &out));
  ASSERT_TRUE(out.request_body);
  EXPECT_EQ(out.request_body->content, "");
  EXPECT_EQ(out.request_body->content_type, "");
  ASSERT_TRUE(out.padding_params);
  EXPECT_EQ(out.padding_params->exponential_mean, 300);
  EXPECT_TRUE(out.padding_params->pad_to_next_power_of_two);
  EXPECT_FALSE(out.padding_params->add_exponential_pad);
  ASSERT_TRUE(out.trust_token_params);
  EXPECT_EQ(out.trust_token_params->type, TrustTokenOperationType::kSigning);
  EXPECT_EQ(out.trust_token_params->custom_key_commitment, "commitment");
}

// Each case writes a complete request, nulls one pointer in the written bytes and expects
// validation to fail with the null pointer error. The edit has to be made on the bytes, after
// writing, so that it is the validator that meets the null.
TEST(ObliviousHttpTest, RequestsMissingARequiredFieldAreRefused) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*edit)(RequestData*);
  } cases[] = {
      {"relay url", [](RequestData* d) { d->relay_url.Set(nullptr); }},
      {"traffic annotation", [](RequestData* d) { d->traffic_annotation.Set(nullptr); }},
      {"key config", [](RequestData* d) { d->key_config.Set(nullptr); }},
      {"resource url", [](RequestData* d) { d->resource_url.Set(nullptr); }},
      {"method", [](RequestData* d) { d->method.Set(nullptr); }},
      {"body content", [](RequestData* d) { d->request_body.Get()->content.Set(nullptr); }},
      {"body content type",
       [](RequestData* d) { d->request_body.Get()->content_type.Set(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObliviousHttpRequestPtr request = Request();
    // The last two cases reach through the body pointer to null a string inside it, so the body
    // must be present. It also shows that validation follows an optional record once it is there.
    request->request_body = ObliviousHttpRequestBody::New("a=1", "text/plain");
    wirra::Message message = test::WriteRecord<ObliviousHttpRequestDataView>(*request);
    c.edit(test::EditRecord<RequestData>(message));
    // A new capture for each case keeps an error code reported by an earlier case from satisfying
    // this one.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(test::ValidateRecord<RequestData>(message));
    EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
}

// Equal bodies must hash alike from the same seed, while swapping the two strings must change the
// result. A hash that combined them without regard to order would fail here.
TEST(ObliviousHttpTest, BodyHashFoldsContentBeforeContentType) {
  const auto body = ObliviousHttpRequestBody::New("a", "b");
  EXPECT_EQ(body->Hash(7), ObliviousHttpRequestBody::New("a", "b")->Hash(7));
  EXPECT_NE(body->Hash(7), ObliviousHttpRequestBody::New("b", "a")->Hash(7));
  // The mean is 0 on both sides and one flag is set on each, so the hashes can differ only through
  // which flag it is.
  EXPECT_NE(ObliviousHttpPaddingParameters::New(true, 0, false)->Hash(7),
            ObliviousHttpPaddingParameters::New(false, 0, true)->Hash(7));
}

// Keeps every outcome in order of arrival, with the response still optional so that a test can
// tell null from an empty string.
class Client : public ObliviousHttpClient {
 public:
  void OnCompleted(const std::optional<std::string>& response, int32_t net_error) override {
    outcomes.emplace_back(response, net_error);
  }
  std::vector<std::pair<std::optional<std::string>, int32_t>> outcomes;
};

// The two vectors grow together: entry i of both comes from the same call.
class ProxyClient : public ProxyLookupClient {
 public:
  void OnProxyLookupComplete(int32_t net_error, const std::optional<net::ProxyInfo>& info) override {
    errors.push_back(net_error);
    infos.push_back(info);
  }
  std::vector<int32_t> errors;
  std::vector<std::optional<net::ProxyInfo>> infos;
};

// Supplies the task environment the pipe tests run their messages on. As a fixture member it
// outlives the remotes and receivers that are locals of a test body.
class PipeTest : public testing::Test {
 protected:
  void Run() { task_environment_.RunUntilIdle(); }
  base::test::TaskEnvironment task_environment_;
};

TEST_F(PipeTest, OutcomesKeepAnAbsentResponseApartFromAnEmptyOne) {
  Client client;
  wirra::Remote<ObliviousHttpClient> remote;
  // The receiver holds a plain pointer to the client, so the client is declared first and
  // destroyed last.
  wirra::Receiver<ObliviousHttpClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  remote->OnCompleted(std::nullopt, -2);
  remote->OnCompleted(std::string(), 0);
  remote->OnCompleted(std::string("HTTP/1.1 200\r\n\r\nbody"), 0);
  // Results are checked after the pending tasks have run, since the calls above are delivered
  // through the pipe and not made directly on the client.
  Run();
  ASSERT_EQ(client.outcomes.size(), 3u);
  EXPECT_EQ(client.outcomes[0], std::pair(std::optional<std::string>(), -2));
  EXPECT_EQ(client.outcomes[1], std::pair(std::optional<std::string>(""), 0));
  EXPECT_EQ(client.outcomes[2].first, "HTTP/1.1 200\r\n\r\nbody");
}

TEST_F(PipeTest, ProxyListsArriveInOrder) {
  ProxyClient client;
  wirra::Remote<ProxyLookupClient> remote;
  wirra::Receiver<ProxyLookupClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  net::ProxyList list;
  list.AddProxyServer(net::ProxyServer(net::ProxyServer::SCHEME_HTTPS, net::HostPortPair("p1.test", 443)));
  list.AddProxyServer(net::ProxyServer(net::ProxyServer::SCHEME_SOCKS5, net::HostPortPair("p2.test", 1080)));
  // A direct entry names no host or port, so the list also covers a server without an address, in
  // last place.
  list.AddProxyServer(net::ProxyServer::Direct());
  net::ProxyInfo info;
  info.UseProxyList(list);
  remote->OnProxyLookupComplete(0, info);
  remote->OnProxyLookupComplete(-130, std::nullopt);
  Run();
  ASSERT_EQ(client.infos.size(), 2u);
  EXPECT_EQ(client.errors, (std::vector<int32_t>{0, -130}));
  ASSERT_TRUE(client.infos[0]);
  // List equality takes order into account, so the same three servers rebuilt in another order
  // would fail.
  EXPECT_EQ(client.infos[0]->proxy_list(), list);
  EXPECT_FALSE(client.infos[1]);

  wirra::Message none = wirra::test::CaptureMessage<ProxyLookupClient>(
      [](auto& proxy) { proxy.OnProxyLookupComplete(-130, std::nullopt); });
  // In the parameters the error code sits at byte 8, after the header, and is padded to 16, where
  // the pointer to the proxy info begins. An absent info is a zero there.
  EXPECT_EQ(PointerAt(none, 16), 0u);
}

// Damages a valid lookup message in one place for each case, then dispatches it as a receiver
// would, expecting both the refusal and its exact error code.
TEST(ProxyLookupTest, UnknownSchemesAndMissingHostsAreRefused) {
  using Params = internal::ProxyLookupClient_OnProxyLookupComplete_Params_Data;
  // Builds a new message on each call, because an edit alters the one it is given. Its single
  // server is the element that at(0) reaches in the cases below.
  auto lookup = [] {
    return wirra::test::CaptureMessage<ProxyLookupClient>([](auto& proxy) {
      net::ProxyList list;
      list.AddProxyServer(net::ProxyServer(net::ProxyServer::SCHEME_HTTP, net::HostPortPair("p.test", 80)));
      net::ProxyInfo info;
      info.UseProxyList(list);
      proxy.OnProxyLookupComplete(0, info);
    });
  };
  const struct {
    const char* name;
    void (*edit)(Params*);
    ValidationError code;
  } cases[] = {
      {"scheme out of range",
       [](Params* p) { p->proxy_info.Get()->proxy_servers.Get()->at(0).Get()->scheme = 7; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null host", [](Params* p) { p->proxy_info.Get()->proxy_servers.Get()->at(0).Get()->host.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null server list", [](Params* p) { p->proxy_info.Get()->proxy_servers.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  // One client serves all the cases, so a single check after the loop covers them all.
  ProxyClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = wirra::test::Edit<Params>(lookup(), c.edit);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<ProxyLookupClient>(&client, message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
  // Refusal must come before the handler: a message that was reported as bad but still delivered
  // would have left an error code here.
  EXPECT_TRUE(client.errors.empty());
}

}  // namespace
}  // namespace network::wirram
