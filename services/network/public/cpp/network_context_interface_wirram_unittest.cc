// The network context over real pipes: every method of the interface
// reaches its implementation, the synchronous forms block until their reply,
// the parameters carry their defaults and a sender that leaves the required
// verifier parameters null is told so; the URL loader factory passes its
// loads through unchanged.

#include <stdint.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/bind.h"
#include "base/test/mock_log.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "net/base/auth.h"
#include "net/base/host_port_pair.h"
#include "net/base/ip_endpoint.h"
#include "net/base/network_anonymization_key.h"
#include "net/base/network_isolation_key.h"
#include "services/network/public/cpp/record_validation.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/network_context_test_support.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/wirram/network_context.wirram.h"
#include "services/network/public/wirram/url_loader_factory.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using ::network::wirram::test::AnyReceiver;
using ::network::wirram::test::AnyRemote;
using ::network::wirram::test::Counted;
using ::network::test::EditRecord;
using ::network::test::ReadRecord;
using ::network::test::ValidateRecord;
using ::network::test::WriteRecord;

// Serves the tests that need no second thread. Most write a record into a message, run the
// validator over it, then change single fields in the written bytes and validate again, which
// yields states the native types would not produce. The proxy and URL loader factory tests use it
// too, with both ends on the test thread.
class NetworkContextParamsTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(NetworkContextParamsTest, DefaultsAndTheirFlagBytes) {
  NetworkContextParams params;
  EXPECT_EQ(params.sct_auditing_mode, SCTAuditingMode::kDisabled);
  EXPECT_EQ(params.http_cache_max_size, 0);
  EXPECT_FALSE(params.cert_verifier_params || params.ct_policy || params.file_paths ||
               params.http_cache_directory || params.reporting_delivery_interval ||
               params.http_auth_static_network_context_params);
  // The verifier parameters are required, so without this line the validation below would end in a
  // null pointer error.
  params.cert_verifier_params = CertVerifierParams::New();
  wirra::Message message = WriteRecord<NetworkContextParamsDataView>(params);
  // True by default: brotli, referrers, preconnect, referrer-policy check,
  // encrypted cookies, HTTP cache; the PAC quick check; the preflight
  // conformance. Everything else is false.
  const uint8_t* bytes = message.payload();
  // 0x9f is 1001 1111, so bits 0 to 4 and bit 7 are set: the six flags named first. 0x02 and 0x20
  // add one flag each in the next two bytes, eight true flags in all.
  EXPECT_EQ(bytes[24], 0x9f);
  EXPECT_EQ(bytes[25], 0x02);
  EXPECT_EQ(bytes[26], 0x20);
  // An absent cache directory leaves its sixteen union bytes zero.
  EXPECT_EQ(std::vector<uint8_t>(bytes + 56, bytes + 72), std::vector<uint8_t>(16, 0));
  ASSERT_EQ(::network::test::FirstValidationCode<internal::NetworkContextParams_Data>(message), wi::VALIDATION_ERROR_NONE);
  NetworkContextParams read;
  ASSERT_TRUE(ReadRecord<NetworkContextParamsDataView>(message, &read));
  EXPECT_TRUE(read.enable_brotli && read.acam_preflight_spec_conformant);
  EXPECT_FALSE(read.http_cache_directory);
  EXPECT_TRUE(read.cert_verifier_params);

  // The mode is closed at 2, and is tested before the verifier parameters.
  auto* data = EditRecord<internal::NetworkContextParams_Data>(message);
  // The wire field is a plain integer, so the edit can store values that the enum type does not
  // have. 2 is the highest one accepted.
  data->sct_auditing_mode = 2;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::NetworkContextParams_Data>(message), wi::VALIDATION_ERROR_NONE);
  // The message now has two faults at once, an unknown mode and a null pointer. Getting the enum
  // code back is what proves the order of the checks.
  data->sct_auditing_mode = 3;
  data->cert_verifier_params.offset = 0;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::NetworkContextParams_Data>(message),
            wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST_F(NetworkContextParamsTest, SenderIsToldOfMissingVerifierParams) {
  // The capture has to exist before the record is written, because the report is logged during the
  // write.
  base::test::ScopedLogCapture log;
  NetworkContextParams params;
  wirra::Message message = WriteRecord<NetworkContextParamsDataView>(params);
  EXPECT_TRUE(
      log.Contains("network.wirram.NetworkContextParams.cert_verifier_params is "
                   "required but was left null"));
  std::string text;
  // The write still produces a message; it is the validator that refuses it, with the field's
  // number in the text.
  EXPECT_EQ(::network::test::FirstValidationCode<internal::NetworkContextParams_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 33");

  // Set, nothing is reported.
  log.Clear();
  // Clearing the log first matters: the earlier report would otherwise still be found by the check
  // below.
  params.cert_verifier_params = CertVerifierParams::New();
  message = WriteRecord<NetworkContextParamsDataView>(params);
  EXPECT_FALSE(log.Contains("left null"));
}

TEST_F(NetworkContextParamsTest, SmallerParameterRecords) {
  // Three flags in the low bits of byte 16; missing tunnel headers name field 5.
  CustomProxyConfig proxy(net::ProxyConfig::ProxyRules(), true, true, true,
                          HttpRequestHeaders::New());
  wirra::Message message = WriteRecord<CustomProxyConfigDataView>(proxy);
  EXPECT_EQ(message.payload()[16], 0x07);
  ASSERT_EQ(::network::test::FirstValidationCode<internal::CustomProxyConfig_Data>(message), wi::VALIDATION_ERROR_NONE);
  // An offset of zero is how a null pointer looks on the wire, so the edit removes the headers
  // without writing the record again.
  EditRecord<internal::CustomProxyConfig_Data>(message)->connect_tunnel_headers.offset = 0;
  std::string text;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::CustomProxyConfig_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 5");

  // Default credentials are allowed by default; 2 is refused.
  message =
      WriteRecord<HttpAuthStaticNetworkContextParamsDataView>(HttpAuthStaticNetworkContextParams());
  // The pointer refers to the bytes of the current message and has to be fetched again after each
  // new write to that variable.
  auto* auth = EditRecord<internal::HttpAuthStaticNetworkContextParams_Data>(message);
  EXPECT_EQ(auth->allow_default_credentials, 1);
  auth->allow_default_credentials = 2;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::HttpAuthStaticNetworkContextParams_Data>(message),
            wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  // File paths with only the directory read back with every path absent; a
  // null directory names field 1.
  NetworkContextFilePaths paths;
  paths.data_directory = ::network::TransferableDirectory(base::FilePath(FILE_PATH_LITERAL("/data/ctx")));
  message = WriteRecord<NetworkContextFilePathsDataView>(paths);
  ASSERT_EQ(::network::test::FirstValidationCode<internal::NetworkContextFilePaths_Data>(message), wi::VALIDATION_ERROR_NONE);
  NetworkContextFilePaths read;
  // The target starts with stale values on purpose. With a fresh record the checks below would
  // pass even if reading left absent fields untouched.
  read.cookie_database_name = base::FilePath(FILE_PATH_LITERAL("stale"));
  read.trigger_migration = true;
  ASSERT_TRUE(ReadRecord<NetworkContextFilePathsDataView>(message, &read));
  EXPECT_EQ(read.data_directory.path(), base::FilePath(FILE_PATH_LITERAL("/data/ctx")));
  EXPECT_FALSE(read.cookie_database_name || read.unsandboxed_data_path || read.trigger_migration);
  // The directory is marked null by a size of zero, where the pointer fields in the other cases
  // use an offset of zero.
  EditRecord<internal::NetworkContextFilePaths_Data>(message)->data_directory.size = 0;
  EXPECT_EQ(::network::test::FirstValidationCode<internal::NetworkContextFilePaths_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 1");
}

TEST_F(NetworkContextParamsTest, FactoryParamsWriteEveryFlagAndMoveTheirEndpointsOut) {
  URLLoaderFactoryParams params;
  params.isolation_info = IsolationInfo::New();
  // Eight flags fill exactly one byte, so with all of them true byte 12 must read 0xff. A flag
  // stored elsewhere would leave a zero bit there.
  for (bool* flag : {&params.is_corb_enabled, &params.ignore_isolated_world_origin,
                     &params.unsafe_non_webby_initiator, &params.disable_web_security,
                     &params.disable_secure_dns, &params.is_trusted,
                     &params.automatically_assign_isolation_info,
                     &params.provide_loading_state_updates}) {
    *flag = true;
  }
  params.cookie_observer = AnyRemote<CookieAccessObserver>();
  params.header_client = AnyRemote<TrustedURLLoaderHeaderClient>();
  // Writing changes its argument: the two endpoints are moved into the message's handles, so the
  // same params could not be written a second time with them.
  wirra::Message message = WriteRecord<URLLoaderFactoryParamsDataView>(params);
  EXPECT_EQ(message.payload()[12], 0xff);
  // No override and no client security state: null pointers at 48 and 56.
  auto* data = EditRecord<internal::URLLoaderFactoryParams_Data>(message);
  EXPECT_TRUE(data->factory_override.is_null());
  EXPECT_TRUE(data->client_security_state.is_null());
  EXPECT_EQ(offsetof(internal::URLLoaderFactoryParams_Data, factory_override), 48u);
  EXPECT_EQ(offsetof(internal::URLLoaderFactoryParams_Data, client_security_state), 56u);
  // The endpoints went into the message; the native record keeps none.
  EXPECT_FALSE(params.cookie_observer.is_valid());
  EXPECT_FALSE(params.header_client.is_valid());
  // One handle for the cookie observer and one for the header client; endpoints that were left
  // unset add none.
  EXPECT_EQ(message.handles().size(), 2u);
}

TEST_F(NetworkContextParamsTest, URLLoaderFactoryParamsAndOverride) {
  URLLoaderFactoryParams params;
  params.isolation_info = IsolationInfo::New();
  wirra::Message message = WriteRecord<URLLoaderFactoryParamsDataView>(params);
  auto* data = EditRecord<internal::URLLoaderFactoryParams_Data>(message);
  EXPECT_EQ(data->process_id, -1);
  // Two of the flags are true by default, which gives 0x03 here where the test above, with all
  // eight set, gets 0xff.
  EXPECT_EQ(message.payload()[12], 0x03);
  EXPECT_EQ(data->trust_token_redemption_policy, 1);
  // Every optional observer invalid passes.
  ASSERT_EQ(::network::test::FirstValidationCode<internal::URLLoaderFactoryParams_Data>(message), wi::VALIDATION_ERROR_NONE);
  struct Case {
    int32_t policy;
    bool null_tag;
    wi::ValidationError code;
    // Null means that the case checks the code alone and leaves the text unchecked.
    const char* text;
  } cases[] = {
      {2, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr},
      {-1, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr},
      {0, true, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 21"},
  };
  // All cases edit the same message, so the good offset is kept and put back for each case that
  // does not want a null tag. The last case also returns the policy to 0, a valid value, so that
  // the null tag is the fault reported.
  const uint64_t tag = data->debug_tag.offset;
  for (const Case& c : cases) {
    data->trust_token_redemption_policy = c.policy;
    data->debug_tag.offset = c.null_tag ? 0 : tag;
    std::string text;
    EXPECT_EQ(::network::test::FirstValidationCode<internal::URLLoaderFactoryParams_Data>(message, &text), c.code) << c.policy;
    if (c.text) {
      EXPECT_EQ(text, c.text);
    }
  }

  // An override needs its overriding factory, not the overridden receiver.
  URLLoaderFactoryOverride with(AnyRemote<URLLoaderFactory>(), {}, true);
  message = WriteRecord<URLLoaderFactoryOverrideDataView>(with);
  EXPECT_EQ(message.payload()[20], 0x01);
  EXPECT_EQ(::network::test::FirstValidationCode<internal::URLLoaderFactoryOverride_Data>(message), wi::VALIDATION_ERROR_NONE);
  message = WriteRecord<URLLoaderFactoryOverrideDataView>(URLLoaderFactoryOverride());
  EXPECT_EQ(::network::test::FirstValidationCode<internal::URLLoaderFactoryOverride_Data>(message),
            wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
}

// Runs the implementation on a thread of its own while the remote stays on the test thread. That
// split is what lets the blocking calls work: the test thread can stand still until the other
// thread has dispatched the call and replied. Tests look at context_ after a blocking call has
// returned, when the earlier calls on the pipe have been handled.
class NetworkContextTest : public testing::Test {
 protected:
  // The thread must run before Bind, which posts to it and waits for the task to finish.
  void SetUp() override {
    ASSERT_TRUE(impl_thread_.Start());
    Bind();
  }
  // The pipe is made on the test thread and its receiving end is handed to the implementation
  // thread, where the receiver is built and will dispatch. remote_ must be unbound at this point,
  // so a test that binds again resets it first.
  void Bind() {
    RunOnImpl(base::BindOnce(
        [](NetworkContextTest* self, wirra::PendingReceiver<NetworkContext> receiver) {
          self->receiver_.emplace(&self->context_, std::move(receiver));
        },
        this, remote_.BindNewPipeAndPassReceiver()));
  }
  // The receiver is destroyed on the thread it was bound on, before the fixture's members go away
  // on the test thread.
  void TearDown() override { Unbind(); }
  void Unbind() {
    RunOnImpl(base::BindOnce([](NetworkContextTest* self) { self->receiver_.reset(); }, this));
  }
  // Waits until the task has run, which is why the raw pointers to the fixture and to the event on
  // this stack stay valid for it. Calling it from the implementation thread would wait forever,
  // since the task could not start.
  void RunOnImpl(base::OnceClosure task) {
    base::WaitableEvent done;
    impl_thread_.task_runner()->PostTask(
        FROM_HERE, std::move(task).Then(
                       base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
    done.Wait();
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedRunLoopTimeout timeout_{FROM_HERE, base::Minutes(1)};
  base::Thread impl_thread_{"network context"};
  // Declared before receiver_, which holds a pointer to it, so it is destroyed after the receiver.
  test::RecordingNetworkContext context_;
  // Optional so that it can be built and destroyed on the implementation thread, and built again
  // for each new pipe.
  std::optional<wirra::Receiver<NetworkContext>> receiver_;
  wirra::Remote<NetworkContext> remote_;
};

TEST_F(NetworkContextTest, EveryMethodReachesTheImplementation) {
  const GURL url("https://a.example/path");
  const url::Origin origin = url::Origin::Create(url);
  int replies = 0;
  NetworkContext* c = remote_.get();
  const std::vector<std::pair<int, std::function<void()>>> table =
      test::EveryMethodCall(c, &replies);

  std::vector<int> expected;
  // The numbers are noted in the order the calls are sent, so the comparison below checks order
  // and repeats as well as which methods arrived.
  for (const auto& [method, send] : table) {
    send();
    expected.push_back(method);
  }
  // The blocking forms return once their reply arrived; by then every call
  // before them has been dispatched.
  EXPECT_TRUE(c->EnableStaticKeyPinningForTesting());
  EXPECT_TRUE(c->AddDomainReliabilityContextForTesting(origin, url));
  EXPECT_TRUE(c->ForceDomainReliabilityUploadsForTesting());
  // The methods 60, 62 and 63 are the three blocking calls just made, in that order. They are
  // added on top of the table's own entries.
  for (int method : {60, 62, 63})
    expected.push_back(method);
  EXPECT_EQ(context_.calls(), expected);
  // Replies come from another thread, so the loop may be idle while some are still on their way.
  // It is run again until 33 have been counted, at most 100 times, so a lost reply fails the check
  // below instead of hanging.
  for (int i = 0; i < 100 && replies < 33; ++i)
    base::RunLoop().RunUntilIdle();
  EXPECT_EQ(replies, 33);
  // A refused message would have closed the pipe, so a live connection shows that the validator
  // accepted every call.
  EXPECT_TRUE(remote_.is_connected());

  // An implementation that keeps the default blocking form sends nothing.
  EXPECT_FALSE(static_cast<NetworkContext&>(context_).ForceDomainReliabilityUploadsForTesting());
}

TEST_F(NetworkContextTest, ValidatorRefusesClosedEnumsAndMissingRecords) {
  // Each bad call is refused before dispatch and closes the pipe, so every
  // case runs on a fresh pipe.
  const url::Origin origin = url::Origin::Create(GURL("https://a.example"));
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and get the proxy and the
    // origin as arguments.
    void (*send)(NetworkContext*, const url::Origin&);
    wi::ValidationError code;
  } cases[] = {
      {"role 2",
       [](NetworkContext* c, const url::Origin& o) {
         // The cast puts a value outside the enum into the call; the proxy writes it as it is, and
         // the refusal happens at the receiving end.
         c->CreateRestrictedCookieManager(AnyReceiver<RestrictedCookieManager>(),
                                          static_cast<RestrictedCookieManagerRole>(2), o,
                                          IsolationInfo::New(), {});
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"clear mode 2",
       [](NetworkContext* c, const url::Origin&) {
         c->ClearDomainReliability(nullptr,
                                   static_cast<NetworkContext::DomainReliabilityClearMode>(2),
                                   base::DoNothing());
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"mode 3",
       [](NetworkContext* c, const url::Origin&) {
         c->SetSCTAuditingMode(static_cast<SCTAuditingMode>(3));
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"no factory params",
       [](NetworkContext* c, const url::Origin&) {
         c->CreateURLLoaderFactory(AnyReceiver<URLLoaderFactory>(), nullptr);
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"no socket receiver",
       [](NetworkContext* c, const url::Origin&) {
         // The empty braces stand for an invalid socket receiver; the annotation is supplied so
         // that the handle is the fault found.
         c->CreateTCPBoundSocket(net::IPEndPoint(), TrafficAnnotationTag::New(1u), {},
                                 base::DoNothing());
       },
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
      {"no ct policy", [](NetworkContext* c, const url::Origin&) { c->SetCTPolicy(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      // An absent element of an array whose elements are required is
      // written as a null pointer, never a crash, and refused.
      {"absent second header",
       [](NetworkContext* c, const url::Origin& o) {
         // The first header is valid, so the refusal shows that the check goes through the
         // elements and does not stop at the first.
         std::vector<HttpHeaderPtr> headers;
         headers.push_back(HttpHeader::New("a", "b"));
         headers.push_back(nullptr);
         c->CreateWebSocket(GURL("wss://a.example/"), {}, net::SiteForCookies(),
                            IsolationInfo::New(), std::move(headers), 3, o, 0,
                            TrafficAnnotationTag::New(1u), AnyRemote<WebSocketHandshakeClient>(),
                            {}, {}, {}, std::nullopt);
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"absent pattern",
       [](NetworkContext* c, const url::Origin& o) {
         std::vector<CorsOriginPatternPtr> allow;
         allow.push_back(nullptr);
         c->SetCorsOriginAccessListsForOrigin(o, std::move(allow), {}, base::DoNothing());
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The order matters: the old receiver goes on its own thread, then the remote is reset, and
    // only then can Bind make a new pipe from it.
    Unbind();
    remote_.reset();
    Bind();
    // A new capture for each case, set up before the bad call, so that last_code cannot be left
    // over from the case before.
    wirra::test::ScopedValidationReportCapture capture;
    k.send(remote_.get(), origin);
    // A call after the bad one never arrives.
    remote_->Signal2();
    // The call gets no reply and returns false once the pipe has closed. It therefore also waits
    // for the refusal, so the checks below do not run too early.
    EXPECT_FALSE(remote_->ForceDomainReliabilityUploadsForTesting());
    EXPECT_EQ(capture.last_code(), k.code);
    // context_ is shared by all cases and never cleared, so it has to stay empty through the whole
    // loop.
    EXPECT_TRUE(context_.calls().empty());
  }
}

TEST_F(NetworkContextTest, ArraysAboveTheLimitRefuseTheMessageAtTheSender) {
  // The element limit lowered to 16: arrays, strings and maps of 17
  // elements stand for those above the real limits of their widths.
  wi::ScopedArrayWriteLimitForTesting limit(16);
  base::test::ScopedLogCapture log;
  const std::vector<std::string> sixteen(16, "h"), seventeen(17, "h");
  base::flat_map<std::string, std::string> seventeen_endpoints;
  // The keys run from 'a' to 'q', 17 different ones, since equal keys would merge and bring the
  // map back under the limit.
  for (char k = 'a'; k < 'a' + 17; ++k)
    seventeen_endpoints[std::string(1, k)] = "u";
  const url::Origin origin = url::Origin::Create(GURL("https://a.b"));
  NetworkContext* c = remote_.get();

  // Builds a policy whose host list alone decides the outcome, 17 entries for the refused call and
  // 16 for the accepted one.
  auto policy = [](const std::vector<std::string>& hosts) {
    auto p = CTPolicy::New();
    p->excluded_spkis = hosts;
    return p;
  };
  c->SetCTPolicy(policy(seventeen));  // nested in a record
  c->SetText28("12345678901234567");  // a string is an array of bytes
  c->SetReportingEndpoints(base::UnguessableToken::Create(), origin, IsolationInfo::New(),
                           seventeen_endpoints);
  // A blocking call whose message is refused returns false at once.
  EXPECT_FALSE(c->AddDomainReliabilityContextForTesting(origin, GURL("https://a.b/1234567")));
  EXPECT_TRUE(log.Contains("not sent: an array of 17 elements is above the limit of 16"));
  // Nothing was sent, so the pipe stays up; at the limit a call goes through.
  c->SetCTPolicy(policy(sixteen));
  c->SetText28("1234567890123456");
  EXPECT_TRUE(c->AddDomainReliabilityContextForTesting(origin, GURL("https://a.b")));
  // Just the three calls made within the limit arrive: 31 for the policy, 28 for the text and 62
  // for the blocking call. That one comes last, so the two before it have been dispatched when it
  // returns.
  EXPECT_EQ(context_.calls(), (std::vector<int>{31, 28, 62}));
  EXPECT_TRUE(remote_.is_connected());
}

// Keeps what a proxy sends.
class Capture : public wirra::MessageReceiverWithResponder {
 public:
  // Takes the message over and leaves the caller's one moved from. Returning true tells the proxy
  // that it was accepted.
  bool Accept(wirra::Message* message) override {
    messages.push_back(std::move(*message));
    return true;
  }
  // The responder is dropped when this returns, so no reply is ever given to a call captured here.
  bool AcceptWithResponder(wirra::Message* message,
                           std::unique_ptr<wirra::MessageReceiver>) override {
    return Accept(message);
  }
  std::vector<wirra::Message> messages;
};

// Works without a pipe, so that the bytes can be changed between writing and dispatch. A native
// map cannot hold the same key twice, which leaves an edit on the wire as the way to get a
// repeated name.
TEST_F(NetworkContextParamsTest, RepeatedEndpointNameKeepsTheFirst) {
  Capture capture;
  NetworkContextProxy proxy(&capture);
  proxy.SetReportingEndpoints(base::UnguessableToken::Create(),
                              url::Origin::Create(GURL("https://a.example")), IsolationInfo::New(),
                              {{"a", "first"}, {"b", "second"}});
  ASSERT_EQ(capture.messages.size(), 1u);
  wirra::Message& message = capture.messages[0];
  // Rename key "b" (a one-byte string record) to "a" on the wire.
  const uint8_t key_b[] = {9, 0, 0, 0, 1, 0, 0, 0, 'b'};
  uint8_t* payload = message.mutable_payload();
  uint8_t* end = payload + message.payload_num_bytes();
  uint8_t* at = std::search(payload, end, std::begin(key_b), std::end(key_b));
  // Without a match the search returns the end of the payload, and the write below would land
  // outside it.
  ASSERT_NE(at, end);
  // The pattern is nine bytes long with the character at index 8. Sizes and offsets stay as they
  // were, so just the key changes.
  at[8] = 'a';
  NetworkContextRequestValidator validator;
  // A repeated key is not a validation error. It is resolved later, when dispatch builds the map:
  // of a/first and a/second the entry a/first stays.
  ASSERT_TRUE(validator.Accept(&message));
  test::RecordingNetworkContext context;
  ASSERT_TRUE(NetworkContextStubDispatch::Accept(&context, &message));
  EXPECT_EQ(context.endpoints(), (base::flat_map<std::string, std::string>{{"a", "first"}}));
}

// Records what arrives instead of loading anything, so a test can compare the values received with
// those sent.
class Factory : public URLLoaderFactory {
 public:
  void StartLoader(wirra::PendingReceiver<URLLoader> loader,
                   int32_t request_id,
                   uint32_t options,
                   ResourceRequest request,
                   wirra::PendingRemote<URLLoaderClient> loader_client,
                   const TrafficAnnotationTagPtr& traffic_annotation) override {
    EXPECT_TRUE(loader.is_valid() && loader_client.is_valid());
    // The annotation is read without a null check. This relies on the validator, which refuses a
    // load without one before the call gets here.
    starts.push_back({request_id, options, request.url, traffic_annotation->unique_id_hash_code});
  }
  void Clone(wirra::PendingReceiver<URLLoaderFactory> receiver) override {
    // The receiver is kept but never bound, which is enough to show that a valid endpoint came
    // through.
    clones.push_back(std::move(receiver));
  }
  struct Start {
    int32_t request_id;
    uint32_t options;
    GURL url;
    uint32_t annotation;
    // Compares all four fields, so one EXPECT_EQ over the vector covers the number of loads and
    // their content.
    bool operator==(const Start&) const = default;
  };
  std::vector<Start> starts;
  std::vector<wirra::PendingReceiver<URLLoaderFactory>> clones;
};

TEST_F(NetworkContextParamsTest, URLLoaderFactoryPassesLoadsThroughUnchanged) {
  Factory factory;
  wirra::Remote<URLLoaderFactory> remote;
  wirra::Receiver<URLLoaderFactory> receiver(&factory, remote.BindNewPipeAndPassReceiver());
  ResourceRequest request;
  request.url = GURL("https://a.example/load");
  request.method = "GET";
  // The id is negative and the options have all 32 bits set, so a lost sign or a cut-off value
  // would show in the comparison below.
  remote->StartLoader(AnyReceiver<URLLoader>(), -9, 0xffffffffu, std::move(request),
                      AnyRemote<URLLoaderClient>(), TrafficAnnotationTag::New(0x8badf00du));
  wirra::Remote<URLLoaderFactory> clone;
  remote->Clone(clone.BindNewPipeAndPassReceiver());
  // Both ends live on this thread, so nothing is dispatched until the loop runs.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(factory.starts, (std::vector<Factory::Start>{
                                {-9, 0xffffffffu, GURL("https://a.example/load"), 0x8badf00du}}));
  ASSERT_EQ(factory.clones.size(), 1u);
  EXPECT_TRUE(factory.clones[0].is_valid());

  // A load without its annotation is refused before the stub runs.
  wirra::test::ScopedValidationReportCapture capture;
  ResourceRequest second;
  second.url = GURL("https://a.example/second");
  remote->StartLoader(AnyReceiver<URLLoader>(), 1, 0, std::move(second),
                      AnyRemote<URLLoaderClient>(), nullptr);
  task_environment_.RunUntilIdle();
  // The count is still 1, that of the first load: the second was stopped before it could reach
  // StartLoader.
  EXPECT_EQ(factory.starts.size(), 1u);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

}  // namespace
}  // namespace network::wirram
