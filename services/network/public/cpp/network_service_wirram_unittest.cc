// The network service's control interface over a real pipe: a network
// context created with its parameters, DNS settings with DNS-over-HTTPS
// templates, a net log file, lists and bytes, and the replies; then the
// requests and replies that validation refuses.

#include <stdint.h>
#include <string.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "net/dns/dns_over_https_config.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/wirram/network_service.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;

// Keeps what it is given; answers with the values set on it.
class Service : public NetworkService {
 public:
  // Only the fact of the call is kept. The calls list stays in order of arrival, and the tests use
  // it both for order and to show that nothing arrived.
  void SetServiceParams(NetworkServiceParamsPtr) override { calls.push_back("SetServiceParams"); }
  // Takes over the file handle, so it stays open for the test to write through after the call has
  // ended.
  void StartNetLogToFile(base::File file, net::NetLogCaptureMode mode, base::Value::Dict values) override {
    net_log_file = std::move(file);
    capture_mode = mode;
    net_log_values = std::move(values);
  }
  // The overrides with empty bodies take no reply callback, so doing nothing in them leaves no
  // caller waiting.
  void AttachEndpointPair(wirra::PendingRemote<wirra::UntypedInterface>,
                          wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void AttachFile(base::File) override {}
  // Only the validity of the receiver is recorded. It is never bound, and it is destroyed when the
  // call ends, so the context's remote has nothing behind it.
  void CreateNetworkContext(wirra::PendingReceiver<NetworkContext> context, NetworkContextParamsPtr p) override {
    context_valid = context.is_valid();
    context_params = std::move(p);
  }
  // The two flags are stored in argument order, so a test that sends different values can tell if
  // they were exchanged.
  void ConfigureDns(bool first, net::SecureDnsMode mode, const net::DnsOverHttpsConfig& config,
                    bool second) override {
    dns_flags = {first, second};
    secure_dns_mode = mode;
    doh_config = config;
  }
  void SignalFirst() override { calls.push_back("SignalFirst"); }
  // Records the library name instead of the method's, so one entry shows both that the call came
  // and what it carried. The params are dereferenced unchecked, so they must not be null.
  void SetGssapiLibraryParams(GssapiLibraryParamsPtr p) override { calls.push_back(p->gssapi_library_name); }
  void SetHttpAuthPreferences(HttpAuthPreferencesPtr) override {}
  // Keeps the origins and drops the key they came with.
  void SetOriginsForKey(int32_t, const std::vector<url::Origin>& list) override { origins = list; }
  void SetFirstInteger(int32_t) override {}
  void BindFirstReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void BindSecondReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void BindThirdReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  // The options value chooses the answer: 0 gives no list at all, a value above 1 gives a list
  // with one interface, and the rest, such as 1, give an empty list.
  void GetNetworkList(int32_t options, GetNetworkListCallback cb) override {
    if (options == 0) {
      std::move(cb).Run(std::nullopt);
      return;
    }
    std::vector<NetworkInterfacePtr> list;
    if (options > 1) {
      list.push_back(NetworkInterface::New("eth0", "Ethernet", 2, ConnectionType::CONNECTION_ETHERNET,
                                           net::IPAddress(192, 168, 1, 20), 24, 0,
                                           std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    }
    std::move(cb).Run(std::move(list));
  }
  // The span is only a view of the caller's bytes, so they are copied before the reply is sent.
  void UpdateCRLSet(base::span<const uint8_t> bytes, UpdateCRLSetCallback cb) override {
    crl_set.assign(bytes.begin(), bytes.end());
    std::move(cb).Run();
  }
  void SignalSecond() override {}
  void SetByteString(const std::string&) override {}
  void NotifyMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel) override {
    calls.push_back("NotifyMemoryPressure");
  }
  void SetSecondInteger(int32_t) override {}
  void SetEnvironment(std::vector<EnvironmentVariablePtr> list) override { environment = std::move(list); }
  // The commitments are ignored, but the callback is still run so that a caller waiting for the
  // reply gets one.
  void SetTrustTokenKeyCommitments(const std::string&, SetTrustTokenKeyCommitmentsCallback cb) override {
    std::move(cb).Run();
  }
  void SignalThird() override {}
  void ConfigureSCTAuditing(SCTAuditingConfigurationPtr) override {}
  void UpdateCtLogList(std::vector<CtLogEntryPtr>, base::Time, UpdateCtLogListCallback cb) override {
    std::move(cb).Run();
  }
  void UpdateCtKnownPopularSCTs(const std::vector<std::vector<uint8_t>>& hashes,
                                UpdateCtKnownPopularSCTsCallback cb) override {
    sct_hashes = hashes;
    std::move(cb).Run();
  }
  void SetCtEnforcementEnabled(bool enabled, SetCtEnforcementEnabledCallback cb) override {
    ct_enforcement = enabled;
    std::move(cb).Run();
  }
  void UpdatePinList(PinListPtr, base::Time) override {}
  void BindFourthReceiver(wirra::PendingReceiver<wirra::UntypedInterface>) override {}
  void SetGlobalFirstPartySets(const net::GlobalFirstPartySets&) override {}
  void SetUint16List(const std::vector<uint16_t>& values) override { uint16s = values; }
  // Keeps a reference to the headers and replies with default parsed headers. The reply is never
  // null here, so a test that needs a null one has to edit the reply message.
  void ParseHeaders(const GURL& url, scoped_refptr<net::HttpResponseHeaders> headers,
                    ParseHeadersCallback cb) override {
    parsed_url = url;
    parsed = headers;
    std::move(cb).Run(ParsedHeaders::New());
  }

  // Holds method names, except for the GSSAPI call, which leaves its library name.
  std::vector<std::string> calls;
  base::File net_log_file;
  // Optional, like the other settings the tests read back, so that a call that never came differs
  // from one that carried the lowest value.
  std::optional<net::NetLogCaptureMode> capture_mode;
  base::Value::Dict net_log_values;
  bool context_valid = false;
  NetworkContextParamsPtr context_params;
  std::optional<std::pair<bool, bool>> dns_flags;
  std::optional<net::SecureDnsMode> secure_dns_mode;
  net::DnsOverHttpsConfig doh_config;
  std::vector<url::Origin> origins;
  std::vector<uint8_t> crl_set;
  std::vector<EnvironmentVariablePtr> environment;
  std::vector<std::vector<uint8_t>> sct_hashes;
  std::optional<bool> ct_enforcement;
  std::vector<uint16_t> uint16s;
  GURL parsed_url;
  scoped_refptr<net::HttpResponseHeaders> parsed;
};

class NetworkServiceTest : public testing::Test {
 protected:
  // Members are initialized in the order they are declared, so the service and the remote already
  // exist when the receiver is connected to both.
  NetworkServiceTest() : receiver_(&service_, remote_.BindNewPipeAndPassReceiver()) {}
  void Run() { task_environment_.RunUntilIdle(); }

  // Declared first so that it is there before the pipe ends are bound and is destroyed only after
  // they are gone.
  base::test::TaskEnvironment task_environment_;
  Service service_;
  wirra::Remote<NetworkService> remote_;
  wirra::Receiver<NetworkService> receiver_;
};

// Gives the message body as bytes, for checks on the wire layout. The struct header takes the
// first 8, so the first field is at offset 8.
const uint8_t* Payload(const wirra::Message& message) {
  return static_cast<const uint8_t*>(message.payload());
}

TEST_F(NetworkServiceTest, ControlsReachTheServiceWhole) {
  auto params = NetworkContextParams::New();
  params->user_agent = "agent/1.0";
  // Required even when left at its defaults: a request whose context params lack it is refused by
  // validation.
  params->cert_verifier_params = CertVerifierParams::New();
  wirra::Remote<NetworkContext> context;
  remote_->CreateNetworkContext(context.BindNewPipeAndPassReceiver(), std::move(params));

  // One template has the dns variable and the other does not, so the comparison further down
  // covers both forms.
  const std::optional<net::DnsOverHttpsConfig> doh =
      net::DnsOverHttpsConfig::FromString("https://dns.test/dns-query{?dns} https://doh.test/q");
  ASSERT_TRUE(doh);
  // The flags differ on purpose, so that exchanging them would show.
  remote_->ConfigureDns(true, net::SecureDnsMode::kAutomatic, *doh, false);

  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Creating the file requires that it not exist yet, which the new directory ensures. Write
  // access is needed for the write through the service's handle below.
  base::File file(dir.GetPath().AppendASCII("net-log.json"), base::File::FLAG_CREATE | base::File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  base::Value::Dict values;
  values.Set("client", "test");
  // From here the service's copy is the only usable handle, as the local file has been moved from.
  remote_->StartNetLogToFile(std::move(file), net::NetLogCaptureMode::kEverything, std::move(values));

  const std::vector<uint8_t> crl = {0x30, 0x03, 0x02, 0x01, 0x07};
  bool crl_done = false;
  // The callback gets a raw pointer to a local, which works because Run() delivers the reply
  // before this test returns.
  remote_->UpdateCRLSet(crl, base::BindOnce([](bool* done) { *done = true; }, &crl_done));
  std::vector<EnvironmentVariablePtr> environment;
  environment.push_back(EnvironmentVariable::New("KRB5_CONFIG", "/etc/krb5.conf"));
  remote_->SetEnvironment(std::move(environment));
  // The second hash is empty, to check that an empty inner list is neither dropped nor merged with
  // its neighbour.
  remote_->UpdateCtKnownPopularSCTs({{1, 2, 3}, {}}, base::DoNothing());
  remote_->SetCtEnforcementEnabled(true, base::DoNothing());
  remote_->SetUint16List({443, 8443});
  remote_->SetOriginsForKey(1, {url::Origin::Create(GURL("https://a.test"))});
  remote_->SetGssapiLibraryParams(GssapiLibraryParams::New("libgssapi.so.2"));
  remote_->SignalFirst();
  // Everything sent above is still on its way until this runs; the service has seen none of it.
  Run();

  EXPECT_TRUE(service_.context_valid);
  // Stops the test before the params are dereferenced if the call did not arrive.
  ASSERT_TRUE(service_.context_params);
  EXPECT_EQ(service_.context_params->user_agent, "agent/1.0");
  EXPECT_EQ(service_.dns_flags, std::pair(true, false));
  EXPECT_EQ(service_.secure_dns_mode, net::SecureDnsMode::kAutomatic);
  EXPECT_EQ(service_.doh_config, *doh);
  // The file that arrived is the one opened here.
  ASSERT_TRUE(service_.net_log_file.IsValid());
  // Writing two bytes shows that the handle is still open with write access after crossing the
  // pipe.
  EXPECT_EQ(service_.net_log_file.WriteAtCurrentPos("{}", 2), 2);
  EXPECT_EQ(service_.capture_mode, net::NetLogCaptureMode::kEverything);
  EXPECT_EQ(*service_.net_log_values.FindString("client"), "test");
  EXPECT_EQ(service_.crl_set, crl);
  EXPECT_TRUE(crl_done);
  ASSERT_EQ(service_.environment.size(), 1u);
  EXPECT_EQ(service_.environment[0]->value, "/etc/krb5.conf");
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(service_.sct_hashes, (std::vector<std::vector<uint8_t>>{{1, 2, 3}, {}}));
  EXPECT_EQ(service_.ct_enforcement, true);
  EXPECT_EQ(service_.uint16s, (std::vector<uint16_t>{443, 8443}));
  ASSERT_EQ(service_.origins.size(), 1u);
  EXPECT_EQ(service_.origins[0].host(), "a.test");
  // The library name comes first because that call was sent first; calls on one pipe arrive in
  // order.
  EXPECT_EQ(service_.calls, (std::vector<std::string>{"libgssapi.so.2", "SignalFirst"}));
}

TEST_F(NetworkServiceTest, RepliesCarryTheirValues) {
  // Each waiter call returns with the reply in hand, so this test needs no Run().
  NetworkServiceAsyncWaiter waiter(remote_.get());
  // An absent list stays absent; an empty one is empty.
  EXPECT_FALSE(waiter.GetNetworkList(0));
  // With options 1 the service replies with a list that is present but holds nothing, which must
  // not turn into an absent one.
  std::optional<std::vector<NetworkInterfacePtr>> empty = waiter.GetNetworkList(1);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  std::optional<std::vector<NetworkInterfacePtr>> one = waiter.GetNetworkList(2);
  // Checks presence and size together, so indexing the first element below is valid.
  ASSERT_TRUE(one && one->size() == 1u);
  EXPECT_EQ((*one)[0]->name, "eth0");
  EXPECT_EQ((*one)[0]->address, net::IPAddress(192, 168, 1, 20));
  EXPECT_EQ((*one)[0]->mac_address, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));

  auto headers = net::HttpResponseHeaders::TryParse("HTTP/1.1 200 OK\nContent-Type: text/html\n");
  ASSERT_TRUE(headers);
  ParsedHeadersPtr parsed = waiter.ParseHeaders(GURL("https://a.test/page"), headers);
  EXPECT_TRUE(parsed);
  EXPECT_EQ(service_.parsed_url, GURL("https://a.test/page"));
  ASSERT_TRUE(service_.parsed);
  EXPECT_EQ(service_.parsed->response_code(), 200);
  // Header names are matched without regard to case, so the lower-case name finds the header sent
  // as Content-Type.
  EXPECT_EQ(service_.parsed->GetHeader("content-type"), "text/html");
}

TEST_F(NetworkServiceTest, WireFormsOfFlagsAndLists) {
  auto dns = wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
    proxy.ConfigureDns(true, net::SecureDnsMode::kSecure, net::DnsOverHttpsConfig(), true);
  });
  // Both flags share the byte after the struct header, one bit each, so two true values give 1 + 2
  // = 3.
  EXPECT_EQ(Payload(dns)[8], 3);
  for (bool enabled : {false, true}) {
    auto ct = wirra::test::CaptureMessage<NetworkService>(
        [enabled](auto& proxy) { proxy.SetCtEnforcementEnabled(enabled, base::DoNothing()); });
    // A single flag uses the lowest bit of that byte, and the other bits stay zero.
    EXPECT_EQ(Payload(ct)[8], enabled ? 1 : 0);
  }
  // An empty environment is a zero-length array, not a null pointer.
  auto environment = wirra::test::CaptureMessage<NetworkService>(
      [](auto& proxy) { proxy.SetEnvironment(std::vector<EnvironmentVariablePtr>()); });
  uint64_t offset;
  // A pointer is written as a 64-bit offset counted from its own position, with 0 for null. It is
  // copied out, not read through a cast pointer, which avoids any question of alignment.
  memcpy(&offset, Payload(environment) + 8, sizeof(offset));
  ASSERT_NE(offset, 0u);
  uint32_t count;
  // The pointer is at byte 8, the array starts at 8 + offset, and its element count follows a
  // 4-byte size. With an offset of 8, the array would start at 16 and the count would be at 20.
  memcpy(&count, Payload(environment) + 8 + offset + 4, sizeof(count));
  EXPECT_EQ(count, 0u);
  // An invalid file travels as a null pointer.
  auto log = wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
    proxy.StartNetLogToFile(base::File(), net::NetLogCaptureMode::kDefault, base::Value::Dict());
  });
  // The file is the first field of this request, so its pointer is also at byte 8.
  memcpy(&offset, Payload(log) + 8, sizeof(offset));
  EXPECT_EQ(offset, 0u);
}

// Requests with values no writer should produce, refused before they reach
// the service.
TEST_F(NetworkServiceTest, RequestsRefusedWithTheirCodes) {
  using Dns = internal::NetworkService_ConfigureDns_Params_Data;
  using Environment = internal::NetworkService_SetEnvironment_Params_Data;
  using Context = internal::NetworkService_CreateNetworkContext_Params_Data;
  using Memory = internal::NetworkService_NotifyMemoryPressure_Params_Data;
  using Log = internal::NetworkService_StartNetLogToFile_Params_Data;
  // A request that is valid as written, so the edit in each case is the only reason to refuse it.
  auto dns = [] {
    return wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
      proxy.ConfigureDns(false, net::SecureDnsMode::kOff, net::DnsOverHttpsConfig(), false);
    });
  };
  auto context = [] {
    return wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
      auto params = NetworkContextParams::New();
      // Set so that the context request passes validation until a case takes a part of it away.
      params->cert_verifier_params = CertVerifierParams::New();
      wirra::PendingRemote<NetworkContext> remote;
      proxy.CreateNetworkContext(remote.InitWithNewPipeAndPassReceiver(), std::move(params));
    });
  };
  auto short_struct = [] {
    wirra::Message message = wirra::test::CaptureMessage<NetworkService>(
        [](auto& proxy) { proxy.SetEnvironment(std::vector<EnvironmentVariablePtr>()); });
    // Eight bytes cover only the header itself, so the struct claims to have no room for its
    // environment pointer.
    reinterpret_cast<wirra::internal::StructHeader*>(message.mutable_payload())->num_bytes = 8;
    return message;
  };
  struct {
    const char* name;
    wirra::Message message;
    ValidationError code;
  } cases[] = {
      {"secure DNS mode 3", wirra::test::Edit<Dns>(dns(), [](Dns* p) { p->secure_dns_mode = 3; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null DNS-over-HTTPS config", wirra::test::Edit<Dns>(dns(), [](Dns* p) { p->dns_over_https_config.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null environment",
       wirra::test::Edit<Environment>(wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
                                        proxy.SetEnvironment(std::vector<EnvironmentVariablePtr>());
                                      }),
                                      [](Environment* p) { p->environment.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null context params", wirra::test::Edit<Context>(context(), [](Context* p) { p->params.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"context params without verifier params",
       wirra::test::Edit<Context>(context(), [](Context* p) { p->params.Get()->cert_verifier_params.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"memory pressure level 3",
       wirra::test::Edit<Memory>(wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
                                   // The level is valid when sent, and the edit then overwrites it
                                   // with 3.
                                   proxy.NotifyMemoryPressure(
                                       base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE);
                                 }),
                                 [](Memory* p) { p->level = 3; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"no net log file", wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
         // Needs no edit, since an invalid file is already written as a null pointer.
         proxy.StartNetLogToFile(base::File(), net::NetLogCaptureMode::kDefault, base::Value::Dict());
       }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"capture mode 3",
       wirra::test::Edit<Log>(wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
                                // A file that really opens is used here, because an invalid one
                                // would be refused for its null pointer and the capture mode would
                                // not be what is tested.
                                proxy.StartNetLogToFile(
                                    base::File(base::FilePath(FILE_PATH_LITERAL("/dev/null")),
                                               base::File::FLAG_OPEN | base::File::FLAG_READ),
                                    net::NetLogCaptureMode::kDefault, base::Value::Dict());
                              }),
                              [](Log* p) { p->capture_mode = 3; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"struct shorter than its size", short_struct(), ValidationError::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the code of the previous one from satisfying this check.
    wirra::test::ScopedValidationReportCapture capture;
    // Dispatched straight to the service object and not through the fixture's remote, so a refusal
    // leaves the fixture's own pipe out of it.
    EXPECT_FALSE(wirra::test::Dispatch<NetworkService>(&service_, c.message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
  // Each of these would have been set by a request that got through: the DNS mode by ConfigureDns,
  // the params by CreateNetworkContext and the capture mode by StartNetLogToFile.
  EXPECT_FALSE(service_.secure_dns_mode);
  EXPECT_FALSE(service_.context_params);
  EXPECT_FALSE(service_.capture_mode);
  // A memory pressure call that arrived would have left its name here.
  EXPECT_TRUE(service_.calls.empty());
}

// A peer's reply without its parsed headers is refused, and no callback runs.
TEST_F(NetworkServiceTest, ParsedHeadersReplyWithoutHeadersIsRefused) {
  using Reply = internal::NetworkService_ParseHeaders_ResponseParams_Data;
  // The request itself is valid, so the service handles it and produces a proper reply; only that
  // reply is then edited.
  wirra::Message request = wirra::test::CaptureMessage<NetworkService>([](auto& proxy) {
    proxy.ParseHeaders(GURL("https://a.test/"), net::HttpResponseHeaders::TryParse("HTTP/1.1 204\n"),
                       base::DoNothing());
  });
  wirra::Message reply = wirra::test::Edit<Reply>(
      wirra::test::DispatchForReply<NetworkService>(&service_, request),
      [](Reply* p) { p->parsed_headers.Set(nullptr); });
  // Confirms that the message is marked as a response, so that the refusal below concerns its
  // contents and not its kind.
  ASSERT_TRUE(reply.has_flag(wirra::kMessageIsResponse));
  wirra::test::ScopedValidationReportCapture capture;
  // The response validator is run by itself with no proxy behind it, so what it returns is purely
  // its own verdict on the edited reply.
  NetworkService::ResponseValidator_ validator;
  EXPECT_FALSE(validator.Accept(&reply));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

}  // namespace
}  // namespace network::wirram
