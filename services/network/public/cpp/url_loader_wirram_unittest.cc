// The URL loader, its client, the proxy resolver's client, the network
// change client and web transport over real pipes: what arrives, and what
// the receiving side refuses before any implementation runs.

#include <stdint.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/mock_log.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/proxy_string_util.h"
#include "net/proxy_resolution/proxy_config_with_annotation.h"
#include "services/network/public/cpp/record_validation.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/network_change_manager.wirram.h"
#include "services/network/public/wirram/proxy_config_with_annotation.wirram.h"
#include "services/network/public/wirram/proxy_resolver.wirram.h"
#include "services/network/public/wirram/proxy_resolver_win.wirram.h"
#include "services/network/public/wirram/url_loader.wirram.h"
#include "services/network/public/wirram/url_loader_network_service_observer.wirram.h"
#include "services/network/public/wirram/web_transport.wirram.h"
#include "services/network/public/wirram/websocket.wirram.h"
#include "tressle/public/common/tokens/tokens.h"
#include "tressle/public/wirram/tokens.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/data_pipe.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using network::test::EditRecord;
using network::test::ReadRecord;
using network::test::ValidateRecord;
using network::test::WriteRecord;

// Records the calls that arrive. The sub-priority is dropped, so tests can check only the main
// priority.
class Loader : public URLLoader {
 public:
  void ApplyRequestChanges(const std::vector<std::string>&, HttpRequestHeadersPtr,
                           HttpRequestHeadersPtr, url::wirram::UrlPtr) override {}
  void SetPriority(net::RequestPriority priority, int32_t sub_priority) override {
    priorities.push_back(priority);
  }
  // Both signals raise the same counter, so it tells how many arrived but not which.
  void SignalFirst() override { ++signals; }
  void SignalSecond() override { ++signals; }

  std::vector<net::RequestPriority> priorities;
  int signals = 0;
};

// Keeps what each call delivered for the test to compare after the queue has drained. Calls that
// can repeat are counted or appended, while the others keep only the latest value.
class Client : public URLLoaderClient {
 public:
  void OnReceiveEarlyHints(EarlyHintsPtr hints) override { early_hints = std::move(hints); }
  void OnReceiveResponse(URLResponseHeadPtr head, wirra::ScopedDataPipeConsumerHandle body,
                         std::optional<wirra_base::BigBuffer> metadata) override {
    ++responses;
    had_body = body.is_valid();
    had_metadata = metadata.has_value();
  }
  void OnReceiveRedirect(const net::RedirectInfo& info, URLResponseHeadPtr head) override {
    redirect = info;
  }
  void OnUploadProgress(int64_t position, int64_t total, OnUploadProgressCallback done) override {
    progress = {position, total};
    // Sends the reply that sets the flag on the calling side, proving the way back as well.
    std::move(done).Run();
  }
  void OnTransferSizeUpdated(int32_t size_delta) override { size_deltas.push_back(size_delta); }
  void OnComplete(const network::URLLoaderCompletionStatus& s) override { status = s; }

  EarlyHintsPtr early_hints;
  int responses = 0;
  // This flag and the next start as true, so finding them false proves that a response came
  // without a body or metadata.
  bool had_body = true;
  bool had_metadata = true;
  std::optional<net::RedirectInfo> redirect;
  std::optional<std::pair<int64_t, int64_t>> progress;
  std::vector<int32_t> size_deltas;
  std::optional<network::URLLoaderCompletionStatus> status;
};

// Builds a new head on each call, because a head is moved into the message that carries it and
// cannot be sent twice.
URLResponseHeadPtr MinimalHead() {
  auto head = URLResponseHead::New();
  head->headers = net::HttpResponseHeaders::TryParse("HTTP/1.1 200 OK");
  head->web_bundle_url = url::wirram::Url::New("");
  return head;
}

// Uses a fixed time two seconds past the zero tick. The constructor that takes an error code would
// stamp the current time instead and make the value differ from run to run.
network::URLLoaderCompletionStatus Status() {
  network::URLLoaderCompletionStatus status;
  status.error_code = -3;
  status.completion_time = base::TimeTicks() + base::Seconds(2);
  return status;
}

class UrlLoaderTest : public testing::Test {
 protected:
  // Lives in the fixture, so it exists before a test body binds its pipes and outlasts them.
  base::test::TaskEnvironment task_environment_;
};

TEST_F(UrlLoaderTest, PrioritiesOutsideTheRangeAreRefused) {
  Loader loader;
  wirra::Remote<URLLoader> remote;
  wirra::Receiver<URLLoader> receiver(&loader, remote.BindNewPipeAndPassReceiver());
  remote->SetPriority(net::HIGHEST, 3);
  remote->SignalFirst();
  remote->SignalSecond();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(loader.priorities, std::vector<net::RequestPriority>{net::HIGHEST});
  EXPECT_EQ(loader.signals, 2);

  // Started after the good calls, so the code it holds comes from the bad priority.
  wirra::test::ScopedValidationReportCapture capture;
  // The cast gives a number the enum does not name. The sender passes it on, and the receiving
  // side refuses it.
  remote->SetPriority(static_cast<net::RequestPriority>(6), 0);
  task_environment_.RunUntilIdle();
  // Still one entry: SetPriority did not run for the refused message.
  EXPECT_EQ(loader.priorities.size(), 1u);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST_F(UrlLoaderTest, ClientHearsEveryStepOfALoad) {
  Client client;
  wirra::Remote<URLLoaderClient> remote;
  wirra::Receiver<URLLoaderClient> receiver(&client, remote.BindNewPipeAndPassReceiver());

  auto hints = EarlyHints::New(ParsedHeaders::New(), ReferrerPolicy::kStrictOrigin,
                               IPAddressSpace::kUnknown);
  remote->OnReceiveEarlyHints(std::move(hints));
  // An invalid pipe handle and an empty optional stand for no body and no metadata, and must
  // arrive as such.
  remote->OnReceiveResponse(MinimalHead(), wirra::ScopedDataPipeConsumerHandle(), std::nullopt);
  net::RedirectInfo info;
  info.status_code = 307;
  info.new_method = "POST";
  info.new_url = GURL("https://b.test/next");
  remote->OnReceiveRedirect(info, MinimalHead());
  bool progressed = false;
  // A total of 2^40 does not fit in 32 bits, so a narrowed field would show up in the comparison
  // below.
  remote->OnUploadProgress(10, (int64_t{1} << 40),
                           base::BindOnce([](bool* done) { *done = true; }, &progressed));
  // Size changes are signed, and a negative one has to keep its sign.
  remote->OnTransferSizeUpdated(-5);
  network::URLLoaderCompletionStatus status = Status();
  status.trust_token_operation_status =
      TrustTokenOperationStatus::kOperationSuccessfullyFulfilledLocally;
  status.blocked_by_response_reason = BlockedByResponseReason::kCorpNotSameSite;
  status.should_collapse_initiator = true;
  status.pervasive_payload_requested = true;
  status.ssl_info = net::SSLInfo{.cert_status = 4};
  // Present but holding defaults, which must not arrive as absent.
  status.cors_error_status.emplace();
  status.proxy_server =
      net::ProxyServer(net::ProxyServer::SCHEME_HTTPS, net::HostPortPair("p.test", 443));
  status.resolve_error_info = net::ResolveErrorInfo(-105, true);
  remote->OnComplete(status);
  // One drain delivers all the calls queued above, and also the reply to the upload progress.
  task_environment_.RunUntilIdle();

  ASSERT_TRUE(client.early_hints);
  EXPECT_EQ(client.early_hints->referrer_policy, ReferrerPolicy::kStrictOrigin);
  EXPECT_EQ(client.responses, 1);
  EXPECT_FALSE(client.had_body);
  EXPECT_FALSE(client.had_metadata);
  EXPECT_EQ(client.redirect, info);
  EXPECT_TRUE(progressed);
  EXPECT_EQ(client.progress, std::make_pair(int64_t{10}, int64_t{1} << 40));
  EXPECT_EQ(client.size_deltas, std::vector<int32_t>{-5});
  // The defaulted equality covers every field at once, including those left at their defaults
  // here.
  EXPECT_EQ(client.status, status);
}

TEST_F(UrlLoaderTest, CompletionStatusBadCases) {
  using Data = internal::URLLoaderCompletionStatus_Data;
  // Each edit breaks one field of a valid record, and the code tells a bad number from a missing
  // part.
  struct Case {
    const char* name;
    void (*edit)(Data*);
    wi::ValidationError code;
  } const cases[] = {
      {"trust token status 11", [](Data* d) { d->trust_token_operation_status = 11; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"blocked reason 5", [](Data* d) { d->blocked_by_response_reason.Get()->reason = 5; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"no completion time", [](Data* d) { d->completion_time.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"no proxy server", [](Data* d) { d->proxy_server.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"no resolve error info", [](Data* d) { d->resolve_error_info.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    network::URLLoaderCompletionStatus status = Status();
    // Set for every case because the "blocked reason 5" edit follows the pointer to this wrapper,
    // which must not be null.
    status.blocked_by_response_reason = BlockedByResponseReason::kCorpNotSameOrigin;
    wirra::Message message = WriteRecord<URLLoaderCompletionStatusDataView>(status);
    // The untouched record has to pass first; otherwise the refusal below could have another cause
    // than the edit.
    ASSERT_TRUE(ValidateRecord<Data>(message));
    c.edit(EditRecord<Data>(message));
    // A new capture for each case keeps the code of an earlier case from satisfying this one.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(ValidateRecord<Data>(message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
}

// A document's referrer policy that the receiver does not know is the
// default policy; the address space stays strict.
TEST_F(UrlLoaderTest, EarlyHintsReadUnknownReferrerPoliciesAsTheDefault) {
  using Data = internal::EarlyHints_Data;
  // Pairs the number put on the wire with the policy expected from it. The numbers 0 and 8 are
  // read as known policies, while 9, 1000 and -1 fall outside and become the default.
  struct Case {
    int32_t wire;
    ReferrerPolicy read;
  } const cases[] = {{8, ReferrerPolicy::kStrictOrigin},
                     {0, ReferrerPolicy::kAlways},
                     {9, ReferrerPolicy::kDefault},
                     {1000, ReferrerPolicy::kDefault},
                     {-1, ReferrerPolicy::kDefault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire);
    // Starts from kAlways, so a result of kDefault can come only from the conversion and not from
    // the value first written.
    EarlyHints hints(ParsedHeaders::New(), ReferrerPolicy::kAlways, IPAddressSpace::kLocal);
    wirra::Message message = WriteRecord<EarlyHintsDataView>(hints);
    EditRecord<Data>(message)->referrer_policy = c.wire;
    // Validation lets the unknown numbers through; turning them into the default is left to the
    // read.
    ASSERT_TRUE(ValidateRecord<Data>(message));
    EarlyHints got;
    ASSERT_TRUE((ReadRecord<EarlyHintsDataView>(message, &got)));
    EXPECT_EQ(got.referrer_policy, c.read);
  }
  EarlyHints hints(ParsedHeaders::New(), ReferrerPolicy::kAlways, IPAddressSpace::kLocal);
  wirra::Message message = WriteRecord<EarlyHintsDataView>(hints);
  // The strict counterpart: an unknown address space already fails validation and has no fallback.
  EditRecord<Data>(message)->ip_address_space = 4;
  EXPECT_FALSE(ValidateRecord<Data>(message));
}

// Keeps the proxy list of each result and ignores the error number and the remaining calls.
class ResolverClient : public proxy_resolver::wirram::ProxyResolverRequestClient {
 public:
  void ReportResult(int32_t error, const net::ProxyInfo& info) override {
    results.push_back(info.proxy_list());
  }
  void Alert(const std::string&) override {}
  void OnError(int32_t, const std::string&) override {}
  void ResolveDns(const std::string&, proxy_resolver::wirram::HostResolveOperation,
                  const net::NetworkAnonymizationKey&,
                  wirra::PendingRemote<proxy_resolver::wirram::HostResolverRequestClient>) override {}
  std::vector<net::ProxyList> results;
};

// Invalid and direct servers name no host or port: one that does is not
// delivered, and the message is refused as unreadable.
TEST_F(UrlLoaderTest, ProxyServersConvertAndDirectOnesCarryNoHost) {
  ResolverClient client;
  wirra::Remote<proxy_resolver::wirram::ProxyResolverRequestClient> remote;
  wirra::Receiver<proxy_resolver::wirram::ProxyResolverRequestClient> receiver(
      &client, remote.BindNewPipeAndPassReceiver());
  net::ProxyList list;
  list.AddProxyServer(net::ProxyServer::Direct());
  list.AddProxyServer(
      net::ProxyServer(net::ProxyServer::SCHEME_SOCKS5, net::HostPortPair("s.test", 1080)));
  list.AddProxyServer(net::ProxyServer(net::ProxyServer::SCHEME_QUIC, net::HostPortPair("", 0)));
  net::ProxyInfo info;
  info.UseProxyList(list);
  remote->ReportResult(0, info);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client.results.size(), 1u);
  // List equality also checks the order, which matters because proxies are listed in the order
  // they were added.
  EXPECT_EQ(client.results[0], list);

  using Server = proxy_resolver::wirram::internal::ProxyServer_Data;
  // The flag names the stage that refuses. Port 80 is a sound number, so "direct with port" passes
  // validation and fails in the reader; scheme 7 is no known scheme and fails validation.
  struct Case {
    const char* name;
    void (*edit)(Server*);
    bool validates;
  } const cases[] = {
      {"direct with port", [](Server* s) { s->port = 80; }, true},
      {"scheme 7", [](Server* s) { s->scheme = 7; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::ProxyServer direct = net::ProxyServer::Direct();
    wirra::Message message = WriteRecord<proxy_resolver::wirram::ProxyServerDataView>(direct);
    c.edit(EditRecord<Server>(message));
    ASSERT_EQ(ValidateRecord<Server>(message), c.validates);
    // Only a record that passed validation may be read, so the reader is not tried on the unknown
    // scheme.
    if (c.validates) {
      net::ProxyServer got;
      EXPECT_FALSE((ReadRecord<proxy_resolver::wirram::ProxyServerDataView>(message, &got)));
    }
  }
}

// Both calls append to one list, so its order shows that the initial type came before the change.
class ChangeClient : public NetworkChangeManagerClient {
 public:
  void OnInitialConnectionType(ConnectionType type) override { types.push_back(type); }
  void OnNetworkChanged(ConnectionType type) override { types.push_back(type); }
  std::vector<ConnectionType> types;
};

TEST_F(UrlLoaderTest, ConnectionTypesPastTheLastAreRefused) {
  ChangeClient client;
  wirra::Remote<NetworkChangeManagerClient> remote;
  wirra::Receiver<NetworkChangeManagerClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  remote->OnInitialConnectionType(ConnectionType::CONNECTION_WIFI);
  remote->OnNetworkChanged(ConnectionType::CONNECTION_5G);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client.types, (std::vector<ConnectionType>{ConnectionType::CONNECTION_WIFI,
                                                       ConnectionType::CONNECTION_5G}));
  wirra::test::ScopedValidationReportCapture capture;
  // A number past the last known connection type, sent on a pipe that has just carried two good
  // ones.
  remote->OnNetworkChanged(static_cast<ConnectionType>(9));
  task_environment_.RunUntilIdle();
  // The count stays at two, so the client never saw the refused type.
  EXPECT_EQ(client.types.size(), 2u);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST_F(UrlLoaderTest, WebTransportRecordsNeedTheirStrings) {
  // Each function writes a complete record, clears one required string and returns the verdict of
  // validation, so false is the wanted result.
  struct Case {
    const char* name;
    bool (*run)();
  } const cases[] = {
      {"close info without reason",
       [] {
         WebTransportCloseInfo info(7, "bye");
         wirra::Message m = WriteRecord<WebTransportCloseInfoDataView>(info);
         EditRecord<internal::WebTransportCloseInfo_Data>(m)->reason.Set(nullptr);
         return ValidateRecord<internal::WebTransportCloseInfo_Data>(m);
       }},
      {"fingerprint without fingerprint",
       [] {
         WebTransportCertificateFingerprint f("sha-256", "ab:cd");
         wirra::Message m = WriteRecord<WebTransportCertificateFingerprintDataView>(f);
         EditRecord<internal::WebTransportCertificateFingerprint_Data>(m)->fingerprint.Set(nullptr);
         return ValidateRecord<internal::WebTransportCertificateFingerprint_Data>(m);
       }},
      {"error without details",
       [] {
         WebTransportError e(-1, 2, "x", true);
         wirra::Message m = WriteRecord<WebTransportErrorDataView>(e);
         EditRecord<internal::WebTransportError_Data>(m)->details.Set(nullptr);
         return ValidateRecord<internal::WebTransportError_Data>(m);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to exist before run is called, because validation happens inside it.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(c.run());
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
}

// Answers every challenge with whatever the test has stored in credentials, and notes the realm
// and response code it saw.
class Authenticator : public WebSocketAuthenticationHandler {
 public:
  void OnAuthRequired(const net::AuthChallengeInfo& info,
                      scoped_refptr<net::HttpResponseHeaders> headers,
                      const net::IPEndPoint& endpoint, OnAuthRequiredCallback callback) override {
    realms.push_back(info.realm);
    // Records 0 when no headers came, so missing headers cannot pass for a real code.
    codes.push_back(headers ? headers->response_code() : 0);
    std::move(callback).Run(credentials);
  }
  // Left empty, the reply carries no credentials.
  std::optional<net::AuthCredentials> credentials;
  std::vector<std::string> realms;
  std::vector<int> codes;
};

// Keeps the type and length of each announced message; the other calls do nothing.
class Socket : public WebSocket {
 public:
  void SendMessage(WebSocketMessageType type, uint64_t data_length) override {
    sent.emplace_back(type, data_length);
  }
  void Signal() override {}
  void Close(uint16_t code, const std::string& reason) override {}
  std::vector<std::pair<WebSocketMessageType, uint64_t>> sent;
};

TEST_F(UrlLoaderTest, WebSocketCredentialsAndMessageTypes) {
  Authenticator auth;
  wirra::Remote<WebSocketAuthenticationHandler> remote;
  wirra::Receiver<WebSocketAuthenticationHandler> receiver(&auth,
                                                           remote.BindNewPipeAndPassReceiver());
  net::AuthChallengeInfo challenge;
  challenge.realm = "r";
  const auto headers = net::HttpResponseHeaders::TryParse("HTTP/1.1 401 Unauthorized");
  std::vector<std::optional<net::AuthCredentials>> replies;
  // Sends one challenge and drains the queue, so each call adds its reply before returning. The
  // callback points at replies, which is declared first and therefore outlives it.
  auto ask = [&] {
    remote->OnAuthRequired(challenge, headers, net::IPEndPoint(net::IPAddress(10, 0, 0, 1), 80),
                           base::BindOnce(
                               [](std::vector<std::optional<net::AuthCredentials>>* out,
                                  const std::optional<net::AuthCredentials>& c) {
                                 out->push_back(c);
                               },
                               &replies));
    task_environment_.RunUntilIdle();
  };
  // Asked once before any credentials are set and once after, so replies holds an empty answer
  // followed by a filled one.
  ask();
  // The letter outside ASCII checks that the password survives the crossing as 16-bit text.
  auth.credentials = net::AuthCredentials(u"user", u"p\u00e4ss");
  ask();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_FALSE(replies[0]);
  EXPECT_EQ(replies[1], auth.credentials);
  EXPECT_EQ(auth.codes, (std::vector<int>{401, 401}));

  Socket socket;
  wirra::Remote<WebSocket> socket_remote;
  wirra::Receiver<WebSocket> socket_receiver(&socket, socket_remote.BindNewPipeAndPassReceiver());
  // A length of 2^33, or 8589934592, needs more than 32 bits.
  socket_remote->SendMessage(WebSocketMessageType::BINARY, uint64_t{1} << 33);
  task_environment_.RunUntilIdle();
  wirra::test::ScopedValidationReportCapture capture;
  // The cast gives a message type the enum does not name.
  socket_remote->SendMessage(static_cast<WebSocketMessageType>(3), 1);
  task_environment_.RunUntilIdle();
  // Only the first message got through, so the refused one did not reach SendMessage.
  ASSERT_EQ(socket.sent.size(), 1u);
  EXPECT_EQ(socket.sent[0].second, uint64_t{1} << 33);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST_F(UrlLoaderTest, WebSocketHandshakeRecordsNeedTheirStrings) {
  WebSocketHandshakeResponse response;
  response.url = url::wirram::Url::New("wss://a.test/");
  response.http_version = net::HttpVersion(1, 1);
  response.headers.push_back(HttpHeader::New("Upgrade", "websocket"));
  wirra::Message message = WriteRecord<WebSocketHandshakeResponseDataView>(response);
  // Proves the record good before extensions is cleared.
  ASSERT_TRUE(ValidateRecord<internal::WebSocketHandshakeResponse_Data>(message));
  EditRecord<internal::WebSocketHandshakeResponse_Data>(message)->extensions.Set(nullptr);
  {
    // The inner block ends this capture before the second half of the test starts its own.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(ValidateRecord<internal::WebSocketHandshakeResponse_Data>(message));
    // Looks into the report's text as well as at the verdict; a failure prints that text.
    EXPECT_NE(capture.last_text().find("9"), std::string::npos) << capture.last_text();
  }

  WebSocketHandshakeRequest request;
  request.url = url::wirram::Url::New("wss://a.test/");
  request.headers.push_back(HttpHeader::New("Origin", "https://a.test"));
  message = WriteRecord<WebSocketHandshakeRequestDataView>(request);
  // Walks to the first header and clears its value, so the fault sits in a nested record and
  // validation must descend through the array to find it.
  EditRecord<internal::WebSocketHandshakeRequest_Data>(message)
      ->headers.Get()
      ->at(0)
      .Get()
      ->value.Set(nullptr);
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(ValidateRecord<internal::WebSocketHandshakeRequest_Data>(message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("2"), std::string::npos) << capture.last_text();
}

// The rendering engine's tokens: a union takes its members in order; a tag
// past the last or a member without its token is refused.
TEST_F(UrlLoaderTest, TokenUnionsRefuseUnknownTagsAndMissingTokens) {
  using tressle::wirram::ExecutionContextToken;
  using Data = tressle::wirram::internal::ExecutionContextToken_Data;
  // Deserialize gives an optional; the dereference relies on 3 and 4 making a token that is not
  // empty.
  const base::UnguessableToken value = *base::UnguessableToken::Deserialize(3, 4);
  // The "valid" case is the control: it shows that the hand-built message passes when nothing is
  // edited.
  struct Case {
    const char* name;
    void (*edit)(Data*);
    wi::ValidationError code;
  } const cases[] = {
      {"valid", [](Data*) {}, wi::VALIDATION_ERROR_NONE},
      {"tag 9", [](Data* d) { d->tag = 9; }, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
      {"no token", [](Data* d) { d->data.f_shadow_realm_token.Get()->value.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto token = ExecutionContextToken::NewShadowRealmToken(tressle::ShadowRealmToken(value));
    // The union is written straight into a bare message, without a method call around it.
    wirra::Message message(0, 0, 0, 0, nullptr);
    wi::MessageFragment<Data> fragment(message);
    fragment.Allocate();
    wi::Serializer<tressle::wirram::ExecutionContextTokenDataView, ExecutionContextToken>::Serialize(
        *token, fragment, true);
    // The union was the first thing allocated in the message, so the payload starts with it and
    // the cast finds it.
    c.edit(reinterpret_cast<Data*>(message.mutable_payload()));
    // Started after the edit and before validation, so for the valid case it must still hold no
    // error.
    wirra::test::ScopedValidationReportCapture capture;
    wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                  "tressle.wirram");
    // Validation should succeed exactly when the case expects no error.
    EXPECT_EQ(Data::Validate(message.payload(), &context, true),
              c.code == wi::VALIDATION_ERROR_NONE);
    EXPECT_EQ(capture.last_code(), c.code);
  }
}

// The unions hold typed tokens; a typed token is never empty, so a union
// member whose token is all zero is refused by the reader.
TEST_F(UrlLoaderTest, TokenUnionsHoldTypedTokensThatAreNeverEmpty) {
  using tressle::wirram::ExecutionContextToken;
  using tressle::wirram::ExecutionContextTokenDataView;
  using Data = tressle::wirram::internal::ExecutionContextToken_Data;
  // Writes a shadow-realm token, zeroed on the wire when `zero`, and reads
  // it back.
  auto read_back = [](const base::UnguessableToken& value, bool zero,
                      wirra::StructPtr<ExecutionContextToken>* out) {
    // Written from a real token in both modes, since a typed token cannot be made empty on this
    // side; only the wire copy can be zeroed.
    auto token = ExecutionContextToken::NewShadowRealmToken(tressle::ShadowRealmToken(value));
    wirra::Message message(0, 0, 0, 0, nullptr);
    wi::MessageFragment<Data> fragment(message);
    fragment.Allocate();
    wi::Serializer<ExecutionContextTokenDataView, ExecutionContextToken>::Serialize(*token, fragment,
                                                                                    true);
    auto* data = reinterpret_cast<Data*>(message.mutable_payload());
    if (zero) {
      // Clears both halves of the stored token, while the pointer to it stays set. That separates
      // this case from the missing token of the test above.
      auto* wire = data->data.f_shadow_realm_token.Get()->value.Get();
      wire->high = 0;
      wire->low = 0;
    }
    // Reads without validating first, so a refusal here is the reader's own.
    return wi::ReadUnion<ExecutionContextTokenDataView>(data, out, &message);
  };
  const base::UnguessableToken value = *base::UnguessableToken::Deserialize(3, 4);
  wirra::StructPtr<ExecutionContextToken> read;
  ASSERT_TRUE(read_back(value, false, &read));
  ASSERT_TRUE(read->is_shadow_realm_token());
  EXPECT_EQ(read->get_shadow_realm_token(), tressle::ShadowRealmToken(value));
  EXPECT_EQ(read->which(), ExecutionContextToken::Tag::kShadowRealmToken);

  // Refused, the output keeps what it held.
  EXPECT_FALSE(read_back(*base::UnguessableToken::Deserialize(5, 6), true, &read));
  // Still the token made from 3 and 4 by the first read.
  ASSERT_TRUE(read->is_shadow_realm_token());
  EXPECT_EQ(read->get_shadow_realm_token(), tressle::ShadowRealmToken(value));
}

// Collects the configurations in order of arrival, and answers a flush at once.
class ConfigClient : public ProxyConfigClient {
 public:
  void OnProxyConfigReceived(const net::ProxyConfigWithAnnotation& config) override {
    configs.push_back(config);
  }
  void FlushProxyConfig(FlushProxyConfigCallback done) override { std::move(done).Run(); }
  std::vector<net::ProxyConfigWithAnnotation> configs;
};

// Turns proxy URIs into a list in the given order.
net::ProxyList Proxies(std::initializer_list<const char*> uris) {
  net::ProxyList list;
  for (const char* uri : uris)
    list.AddProxyServer(net::ProxyUriToProxyServer(uri));
  return list;
}

// A configuration with every field set travels whole over a pipe; a list
// holding an invalid proxy is refused at the sender.
TEST_F(UrlLoaderTest, ProxyConfigurationsArriveWhole) {
  ConfigClient client;
  wirra::Remote<ProxyConfigClient> remote;
  wirra::Receiver<ProxyConfigClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  net::ProxyConfig config;
  config.set_auto_detect(true);
  config.set_from_system(true);
  config.set_pac_url(GURL("https://a.test/proxy.pac"));
  config.set_pac_mandatory(true);
  net::ProxyConfig::ProxyRules& rules = config.proxy_rules();
  ASSERT_TRUE(rules.bypass_rules.AddRuleFromString("*.local.test"));
  ASSERT_TRUE(rules.bypass_rules.AddRuleFromString("<local>"));
  rules.reverse_bypass = true;
  // The type selects the per-scheme lists, yet single_proxies is filled too: every list has to
  // cross, whichever one the type uses.
  rules.type = net::ProxyConfig::ProxyRules::Type::PROXY_LIST_PER_SCHEME;
  rules.single_proxies = Proxies({"direct://"});
  // The lists differ in length, scheme and kind of host, with an IPv6 literal among them, so
  // swapped or shortened lists would not compare equal.
  rules.proxies_for_http = Proxies({"http://p.test:8080", "socks5://[::1]:1080"});
  rules.proxies_for_https = Proxies({"https://p.test:443", "quic://q.test:443", "direct://"});
  rules.proxies_for_ftp = Proxies({"socks4://10.0.0.1:1080"});
  // The top bit is set, making the id 2147483649, too large for a signed 32-bit number.
  const net::ProxyConfigWithAnnotation sent(config, net::NetworkTrafficAnnotationTag{0x80000001u});
  remote->OnProxyConfigReceived(sent);
  // The default annotation (every bit set) arrives as it is.
  remote->OnProxyConfigReceived(net::ProxyConfigWithAnnotation());
  bool flushed = false;
  // Shares the pipe with the two configurations, so its reply shows the client went on answering
  // after them.
  remote->FlushProxyConfig(base::BindOnce([](bool* done) { *done = true; }, &flushed));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client.configs.size(), 2u);
  EXPECT_EQ(client.configs[0], sent);
  EXPECT_EQ(client.configs[1].traffic_annotation().unique_id_hash_code, 0xffffffffu);
  EXPECT_TRUE(flushed);

  // Captures the log, since the refusal happens before sending and shows up there.
  base::test::ScopedLogCapture log;
  net::ProxyConfig invalid;
  // A default-constructed ProxyServer is invalid, and it is placed in the fallback list, which the
  // good configuration left empty.
  invalid.proxy_rules().fallback_proxies.AddProxyServer(net::ProxyServer());
  remote->OnProxyConfigReceived(net::ProxyConfigWithAnnotation(invalid, {}));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(log.Contains("a proxy list holds an invalid proxy server"));
  EXPECT_EQ(client.configs.size(), 2u);
  // Nothing bad went over the pipe, so refusing at the sender leaves the connection usable.
  EXPECT_TRUE(remote.is_connected());
}

// The wire form is the text of each proxy and rule; the reader refuses
// text that is not one, rule types past the last and a script that is not
// a URL.
TEST_F(UrlLoaderTest, ProxyConfigurationReadersRefuseWhatTheyCannotHold) {
  using View = ProxyConfigWithAnnotationDataView;
  using Data = internal::ProxyConfigWithAnnotation_Data;
  net::ProxyConfig config;
  config.set_auto_detect(true);
  config.set_from_system(true);
  config.set_pac_mandatory(true);
  ASSERT_TRUE(config.proxy_rules().bypass_rules.AddRuleFromString("a.test"));
  config.proxy_rules().type = net::ProxyConfig::ProxyRules::Type::PROXY_LIST;
  config.proxy_rules().single_proxies = Proxies({"https://p.test:443"});
  const net::ProxyConfigWithAnnotation value(config, {7u});
  // Shortcut from the outer record through its configuration to the proxy rules.
  auto rules_of = [](Data* d) { return d->value.Get()->proxy_rules.Get(); };
  // Gives the characters of the first string for editing in place, so its length and the layout of
  // the message stay as they were.
  auto first_char = [](auto* strings) { return strings->at(0).Get()->storage(); };

  wirra::Message message = WriteRecord<View>(value);
  auto* data = EditRecord<Data>(message);
  // The three flags set above share one byte, a bit for each: 1 + 2 + 4 = 7.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(data->value.Get())[8], 0x07);
  const auto* proxies = rules_of(data)->single_proxies.Get()->proxies.Get();
  ASSERT_EQ(proxies->size(), 1u);
  // Built from pointer and size, because a wire string need not end in a zero byte.
  EXPECT_EQ(std::string(proxies->at(0).Get()->storage(), proxies->at(0).Get()->size()),
            "https://p.test:443");
  net::ProxyConfigWithAnnotation read;
  ASSERT_TRUE(ReadRecord<View>(message, &read));
  EXPECT_EQ(read, value);

  // One number past the last rule type and one below the first; the message is written anew for
  // each, so no edit carries over.
  for (int32_t type : {3, -1}) {
    message = WriteRecord<View>(value);
    rules_of(EditRecord<Data>(message))->type = type;
    EXPECT_EQ(::network::test::FirstValidationCode<Data>(message),
              wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE) << type;
  }
  // Text that is not a proxy, a rule that holds a space.
  message = WriteRecord<View>(value);
  first_char(rules_of(EditRecord<Data>(message))->single_proxies.Get()->proxies.Get())[0] = 'f';
  ASSERT_TRUE(ValidateRecord<Data>(message));
  EXPECT_FALSE(ReadRecord<View>(message, &read));
  message = WriteRecord<View>(value);
  // Changes the rule "a.test" to "a test".
  first_char(rules_of(EditRecord<Data>(message))->bypass_rules.Get()->rules.Get())[1] = ' ';
  EXPECT_FALSE(ReadRecord<View>(message, &read));

  // The good case for a script URL, which the value above left unset.
  net::ProxyConfig with_script;
  with_script.set_pac_url(GURL("https://a.test/p.pac"));
  message = WriteRecord<View>(net::ProxyConfigWithAnnotation(with_script, {}));
  ASSERT_TRUE(ReadRecord<View>(message, &read));
  EXPECT_EQ(read.value().pac_url(), GURL("https://a.test/p.pac"));
  // The annotation is required, so clearing it fails validation; the text then says which field
  // was null.
  EditRecord<Data>(message)->traffic_annotation.Set(nullptr);
  std::string text;
  EXPECT_EQ(::network::test::FirstValidationCode<Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 2");
}

// Replies to every request with an empty list, the status set by the test and the fixed error -7.
class SystemResolver : public proxy_resolver_win::wirram::WindowsSystemProxyResolver {
 public:
  void GetProxyForUrl(url::wirram::UrlPtr url, GetProxyForUrlCallback callback) override {
    std::move(callback).Run(net::ProxyList(), status, -7);
  }
  proxy_resolver_win::wirram::WinHttpStatus status{};
};

TEST_F(UrlLoaderTest, SystemResolverStatusesPastTheLastAreRefused) {
  using proxy_resolver_win::wirram::WinHttpStatus;
  SystemResolver resolver;
  wirra::Remote<proxy_resolver_win::wirram::WindowsSystemProxyResolver> remote;
  wirra::Receiver<proxy_resolver_win::wirram::WindowsSystemProxyResolver> receiver(
      &resolver, remote.BindNewPipeAndPassReceiver());
  std::vector<std::pair<WinHttpStatus, int32_t>> replies;
  // Sends one request and drains the queue; replies grows only if the answer was accepted.
  auto ask = [&] {
    remote->GetProxyForUrl(url::wirram::Url::New("https://a.test/"),
                           base::BindOnce(
                               [](std::vector<std::pair<WinHttpStatus, int32_t>>* out,
                                  const net::ProxyList&, WinHttpStatus status, int32_t error) {
                                 out->emplace_back(status, error);
                               },
                               &replies));
    task_environment_.RunUntilIdle();
  };
  resolver.status = WinHttpStatus::kEmptyProxyList;
  ask();
  wirra::test::ScopedValidationReportCapture capture;
  // This time the bad number travels in the reply, so the calling side is the one that refuses it.
  resolver.status = static_cast<WinHttpStatus>(12);
  ask();
  // The second callback did not run, so just the first answer is there.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], std::make_pair(WinHttpStatus::kEmptyProxyList, -7));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

// Stands in for signing by reversing the input, and returns the algorithm in the place of the
// error number. The reply thus shows that both arguments arrived.
class Key : public SSLPrivateKey {
 public:
  void Sign(uint16_t algorithm, const std::vector<uint8_t>& input, SignCallback callback) override {
    std::vector<uint8_t> signature(input.rbegin(), input.rend());
    std::move(callback).Run(algorithm, signature);
  }
};

// Keeps every certificate, a null one included, and binds the key that came with it so the test
// can call it.
class CertResponder : public ClientCertificateResponder {
 public:
  void SelectCertificate(scoped_refptr<net::X509Certificate> certificate, const std::string& label,
                         const std::vector<uint16_t>& preferences,
                         wirra::PendingRemote<SSLPrivateKey> key) override {
    certificates.push_back(certificate);
    // The parameter hides the member of the same name, hence this->.
    this->key.Bind(std::move(key));
  }
  void SignalFirst() override {}
  void SignalSecond() override {}
  std::vector<scoped_refptr<net::X509Certificate>> certificates;
  wirra::Remote<SSLPrivateKey> key;
};

// A certificate crosses with its key, and the key signs through the pipe;
// no certificate (going on without one) arrives as none.
TEST_F(UrlLoaderTest, ClientCertificateAndKeyCross) {
  CertResponder responder;
  wirra::Remote<ClientCertificateResponder> remote;
  wirra::Receiver<ClientCertificateResponder> receiver(&responder,
                                                       remote.BindNewPipeAndPassReceiver());
  Key key;
  wirra::Receiver<SSLPrivateKey> key_receiver(&key);
  // The smallest shapes of a certificate: three non-empty parts.
  const std::string leaf("\x30\x0b\x30\x02\x05\x00\x30\x02\x05\x00\x03\x01\x00", 13);
  // The length is spelled out because the bytes contain zeros, at which a plain C string would
  // end. The last byte differs from the leaf's, which keeps the two apart.
  const std::string intermediate("\x30\x0b\x30\x02\x05\x00\x30\x02\x05\x00\x03\x01\x01", 13);
  scoped_refptr<net::X509Certificate> certificate =
      net::X509Certificate::CreateFromDER(leaf, {intermediate});
  ASSERT_TRUE(certificate);
  // The key itself stays on this side; only the remote end of its pipe is sent along with the
  // certificate.
  remote->SelectCertificate(certificate, "label", {0x0804, 0x0403},
                            key_receiver.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(responder.certificates.size(), 1u);
  EXPECT_EQ(responder.certificates[0]->der(), leaf);
  ASSERT_EQ(responder.certificates[0]->intermediates().size(), 1u);

  std::optional<std::pair<int32_t, std::vector<uint8_t>>> signed_reply;
  // Runs against the direction of the first call: the responder holds the remote, and the Key
  // object above does the signing.
  responder.key->Sign(7, {1, 2, 3},
                      base::BindOnce(
                          [](std::optional<std::pair<int32_t, std::vector<uint8_t>>>* out,
                             int32_t error, const std::vector<uint8_t>& signature) {
                            *out = std::make_pair(error, signature);
                          },
                          &signed_reply));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(signed_reply);
  // The algorithm sent, 7, comes back as the first value of the reply.
  EXPECT_EQ(signed_reply->first, 7);
  EXPECT_EQ(signed_reply->second, (std::vector<uint8_t>{3, 2, 1}));

  // The first key receiver is still bound to its pipe, so the second selection gets a key and
  // receiver of its own.
  Key other;
  wirra::Receiver<SSLPrivateKey> other_receiver(&other);
  remote->SelectCertificate(nullptr, "", {}, other_receiver.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(responder.certificates.size(), 2u);
  // The call itself arrived, as the count shows, with a null certificate.
  EXPECT_FALSE(responder.certificates[1]);
}

}  // namespace
}  // namespace network::wirram
