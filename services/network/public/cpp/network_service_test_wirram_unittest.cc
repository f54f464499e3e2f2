// The network service's test controls over a real pipe: rules, simulated
// changes, a real DER certificate for the mock verifier, DNS-over-HTTPS
// settings and the values read back, through the remote and the async
// waiter; then the requests and replies that validation refuses.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/path_service.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "net/cert/cert_verifier.h"
#include "net/cert/x509_certificate.h"
#include "net/dns/dns_over_https_config.h"
#include "services/network/public/wirram/network_service_test.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;
using Level = base::MemoryPressureListener::MemoryPressureLevel;

// Keeps what it is told and answers with the values set on it.
class ServiceTest : public NetworkServiceTest {
 public:
  void AddRules(std::vector<RulePtr> list, AddRulesCallback cb) override {
    // State is stored before the reply is sent. The blocking waiter returns once the reply has
    // arrived, so a test can read these fields straight after a waiter call without pumping the
    // loop; the setters below keep the same order.
    rules = std::move(list);
    std::move(cb).Run();
  }
  void SimulateNetworkChange(ConnectionType type, SimulateNetworkChangeCallback cb) override {
    connection_type = type;
    std::move(cb).Run();
  }
  void SimulateNetworkQualityChange(net::EffectiveConnectionType type,
                                    SimulateNetworkQualityChangeCallback cb) override {
    quality = type;
    std::move(cb).Run();
  }
  void ForceNetworkQualityEstimatorReportWifiAsSlow2G(
      ForceNetworkQualityEstimatorReportWifiAsSlow2GCallback cb) override {
    std::move(cb).Run();
  }
  // The four hook methods and Log append to one list, so the list shows the order of calls across
  // all of them.
  void TriggerTestHook() override { hooks.push_back("hook"); }
  void MockCertVerifierSetDefaultResult(int32_t result, MockCertVerifierSetDefaultResultCallback cb) override {
    default_result = result;
    std::move(cb).Run();
  }
  void MockCertVerifierAddResultForCertAndHost(scoped_refptr<net::X509Certificate> c, const std::string& h,
                                               const net::CertVerifyResult& r, int32_t code,
                                               MockCertVerifierAddResultForCertAndHostCallback cb) override {
    // The certificate reference is moved in, while the host and the result arrive as const
    // references and are copied, so all of them remain available after the call returns.
    cert = std::move(c);
    host = h;
    verify_result = r;
    result_code = code;
    std::move(cb).Run();
  }
  void SetRequireCT(NetworkServiceTest_RequireCT value, SetRequireCTCallback cb) override {
    require_ct = value;
    std::move(cb).Run();
  }
  void SetTransportSecurityStateSource(uint16_t p, SetTransportSecurityStateSourceCallback cb) override {
    port = p;
    std::move(cb).Run();
  }
  void SetAllowNetworkAccessToHostResolutions(SetAllowNetworkAccessToHostResolutionsCallback cb) override {
    std::move(cb).Run();
  }
  void ReplaceSystemDnsConfig(ReplaceSystemDnsConfigCallback cb) override { std::move(cb).Run(); }
  void SetTestDohConfig(net::SecureDnsMode mode, const net::DnsOverHttpsConfig& config,
                        SetTestDohConfigCallback cb) override {
    secure_dns_mode = mode;
    doh_config = config;
    std::move(cb).Run();
  }
  void TriggerTestHookWithText(const std::string& text) override { hooks.push_back(text); }
  void TriggerOtherTestHook() override { hooks.push_back("other"); }
  void GetLatestMemoryPressureLevel(GetLatestMemoryPressureLevelCallback cb) override {
    // A fixed answer other than the NONE level, so a reply that lost its value would not pass for
    // it.
    std::move(cb).Run(Level::MEMORY_PRESSURE_LEVEL_CRITICAL);
  }
  void GetPeerToPeerConnectionsCountChange(GetPeerToPeerConnectionsCountChangeCallback cb) override {
    // Negative on purpose of the check: the caller has to get -3 back, which shows that the sign
    // survives the trip.
    std::move(cb).Run(-3);
  }
  void GetEnvironmentVariableValue(const std::string& name, GetEnvironmentVariableValueCallback cb) override {
    // Knows a single name. HOME gives /home/test, and other names give an empty string.
    std::move(cb).Run(name == "HOME" ? "/home/test" : "");
  }
  void Log(const std::string& message, LogCallback cb) override {
    hooks.push_back(message);
    std::move(cb).Run();
  }
  void TriggerOtherTestHookWithText(const std::string& text) override { hooks.push_back(text); }
  void SetSCTAuditingRetryDelay(std::optional<base::TimeDelta> delay,
                                SetSCTAuditingRetryDelayCallback cb) override {
    // Appends the optional itself, so a call without a delay leaves an empty entry rather than a
    // zero one or none.
    delays.push_back(delay);
    std::move(cb).Run();
  }
  void OpenFile(const base::FilePath& path, OpenFileCallback cb) override {
    std::move(cb).Run(!path.empty());
  }
  void EnumerateFiles(const base::FilePath&, wirra::PendingRemote<HttpCacheBackendFileOperationsFactory> f,
                      EnumerateFilesCallback cb) override {
    factory_valid = f.is_valid();
    std::move(cb).Run({}, false);
  }
  void CreateSimpleCache(wirra::PendingRemote<HttpCacheBackendFileOperationsFactory>, const base::FilePath&,
                         bool, CreateSimpleCacheCallback cb) override {
    std::move(cb).Run({});
  }
  void MakeRequestToServer(TransferableSocketPtr, const net::IPEndPoint&, MakeRequestToServerCallback cb) override {
    std::move(cb).Run(false);
  }
  void ResolveOwnHostnameWithSystemDns(ResolveOwnHostnameWithSystemDnsCallback cb) override {
    net::AddressList list;
    list.push_back(net::IPEndPoint(net::IPAddress(127, 0, 0, 1), 0));
    std::move(cb).Run(list, 0, 0);
  }

  std::vector<RulePtr> rules;
  // Starts empty, as do the other optional fields, so a test can tell a method that never ran from
  // one that was called with the first enumerator.
  std::optional<ConnectionType> connection_type;
  std::optional<net::EffectiveConnectionType> quality;
  std::vector<std::string> hooks;
  int32_t default_result = 0;
  scoped_refptr<net::X509Certificate> cert;
  std::string host;
  net::CertVerifyResult verify_result;
  int32_t result_code = 0;
  std::optional<NetworkServiceTest_RequireCT> require_ct;
  uint16_t port = 0;
  std::optional<net::SecureDnsMode> secure_dns_mode;
  net::DnsOverHttpsConfig doh_config;
  std::vector<std::optional<base::TimeDelta>> delays;
  bool factory_valid = true;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions can only be used in functions
// returning void. When the file cannot be read the test is marked failed, with the path in the
// message, and goes on with whatever der holds.
std::string ReadTestCertificate() {
  const base::FilePath path = base::PathService::CheckedGet(base::DIR_SRC_TEST_DATA_ROOT)
                                  .AppendASCII("services/network/public/cpp/cert_verifier/test_data/leaf.der");
  std::string der;
  EXPECT_TRUE(base::ReadFileToString(path, &der)) << path.value();
  return der;
}

class NetworkServiceTestTest : public testing::Test {
 protected:
  // remote_ creates the pipe and hands its other end to receiver_, which forwards calls to
  // service_. Members are initialized in declaration order, so service_ and remote_ must stay
  // declared before receiver_.
  NetworkServiceTestTest() : receiver_(&service_, remote_.BindNewPipeAndPassReceiver()) {}
  // Needed after calls that have no reply: nothing else tells the test that they have been
  // delivered.
  void Run() { task_environment_.RunUntilIdle(); }

  // Declared first so that it exists before the pipe ends are bound and is destroyed after them,
  // as members are torn down in reverse order.
  base::test::TaskEnvironment task_environment_;
  ServiceTest service_;
  wirra::Remote<NetworkServiceTest> remote_;
  wirra::Receiver<NetworkServiceTest> receiver_;
};

TEST_F(NetworkServiceTestTest, ControlsReachTheServiceWhole) {
  std::vector<RulePtr> rules;
  // The second alias is an empty string, which must arrive as an element of its own and not be
  // dropped. The next rule covers the other edge, a list with no aliases.
  rules.push_back(Rule::New(ResolverType::kResolverTypeIPLiteral, "*.test", "127.0.0.1", 4,
                            std::vector<std::string>{"alias.test", ""}));
  rules.push_back(Rule::New(ResolverType::kResolverTypeFailTimeout, "slow.test", "", 0,
                            std::vector<std::string>{}));
  // Turns each call with a callback into one that blocks until the reply is in, over the same
  // remote_ that the plain calls further down use.
  NetworkServiceTestAsyncWaiter waiter(remote_.get());
  waiter.AddRules(std::move(rules));
  ASSERT_EQ(service_.rules.size(), 2u);
  EXPECT_EQ(service_.rules[0]->resolver_type, ResolverType::kResolverTypeIPLiteral);
  EXPECT_EQ(service_.rules[0]->replacement, "127.0.0.1");
  EXPECT_EQ(service_.rules[0]->host_resolver_flags, 4);
  EXPECT_EQ(service_.rules[0]->dns_aliases, (std::vector<std::string>{"alias.test", ""}));
  EXPECT_TRUE(service_.rules[1]->dns_aliases.empty());

  waiter.SimulateNetworkChange(ConnectionType::CONNECTION_5G);
  waiter.SimulateNetworkQualityChange(net::EFFECTIVE_CONNECTION_TYPE_2G);
  EXPECT_EQ(service_.connection_type, ConnectionType::CONNECTION_5G);
  EXPECT_EQ(service_.quality, net::EFFECTIVE_CONNECTION_TYPE_2G);

  const std::string der = ReadTestCertificate();
  // Fills a nested record with a certificate, a status and one 32-byte hash, so that the call
  // below carries a certificate twice: once as its own argument and once inside the result.
  net::CertVerifyResult result;
  result.verified_cert = net::X509Certificate::CreateFromDER(der);
  result.cert_status = 0x4;
  result.public_key_hashes = {std::string(32, 'h')};
  waiter.MockCertVerifierAddResultForCertAndHost(net::X509Certificate::CreateFromDER(der), "leaf.test",
                                                 result, -202);
  ASSERT_TRUE(service_.cert);
  // Compares DER bytes because the certificate that arrives is rebuilt from the message and is not
  // the object that was sent. The ASSERT before it guards the dereference.
  EXPECT_EQ(service_.cert->der(), der);
  EXPECT_EQ(service_.host, "leaf.test");
  ASSERT_TRUE(service_.verify_result.verified_cert);
  EXPECT_EQ(service_.verify_result.verified_cert->der(), der);
  EXPECT_EQ(service_.verify_result.cert_status, 0x4u);
  EXPECT_EQ(service_.verify_result.public_key_hashes, result.public_key_hashes);
  EXPECT_EQ(service_.result_code, -202);

  // Two server templates in one space-separated string, one with the dns variable and one without,
  // so both forms have to survive. FromString returns an optional, which is checked before it is
  // dereferenced.
  const std::optional<net::DnsOverHttpsConfig> doh =
      net::DnsOverHttpsConfig::FromString("https://dns.test/dns-query{?dns} https://doh.test/q");
  ASSERT_TRUE(doh);
  waiter.SetTestDohConfig(net::SecureDnsMode::kSecure, *doh);
  EXPECT_EQ(service_.secure_dns_mode, net::SecureDnsMode::kSecure);
  EXPECT_EQ(service_.doh_config, *doh);

  waiter.SetRequireCT(NetworkServiceTest_RequireCT::REQUIRE);
  // The number does not fit in one byte, so both bytes of the 16-bit field have to arrive.
  waiter.SetTransportSecurityStateSource(8443);
  EXPECT_EQ(service_.require_ct, NetworkServiceTest_RequireCT::REQUIRE);
  EXPECT_EQ(service_.port, 8443);

  // An absent delay stays absent rather than becoming zero.
  waiter.SetSCTAuditingRetryDelay(std::nullopt);
  // The second call gives the list a present value next to the absent one, and the comparison
  // checks the two in order.
  waiter.SetSCTAuditingRetryDelay(base::Seconds(3));
  EXPECT_EQ(service_.delays, (std::vector<std::optional<base::TimeDelta>>{std::nullopt, base::Seconds(3)}));

  // These calls have no reply, so they return before the service has seen them. They share one
  // pipe, which keeps their order, and the list is complete only after Run.
  remote_->TriggerTestHook();
  remote_->TriggerTestHookWithText("text");
  remote_->TriggerOtherTestHook();
  remote_->TriggerOtherTestHookWithText("more");
  Run();
  EXPECT_EQ(service_.hooks, (std::vector<std::string>{"hook", "text", "other", "more"}));
}

TEST_F(NetworkServiceTestTest, RepliesCarryTheirValues) {
  NetworkServiceTestAsyncWaiter waiter(remote_.get());
  EXPECT_EQ(waiter.GetLatestMemoryPressureLevel(), Level::MEMORY_PRESSURE_LEVEL_CRITICAL);
  EXPECT_EQ(waiter.GetPeerToPeerConnectionsCountChange(), -3);
  EXPECT_EQ(waiter.GetEnvironmentVariableValue("HOME"), "/home/test");

  net::AddressList addresses;
  // Starting from -1 makes a 0 afterwards show that the waiter wrote the out-parameter.
  int32_t os_error = -1, net_error = -1;
  waiter.ResolveOwnHostnameWithSystemDns(&addresses, &os_error, &net_error);
  // Ends the test if the list has another size, because front() on an empty list would be invalid.
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_EQ(addresses.front().address(), net::IPAddress(127, 0, 0, 1));
  EXPECT_EQ(os_error, 0);

  // No cache is a valid answer, and so is an empty enumeration.
  wirra::PendingRemote<HttpCacheBackendFileOperationsFactory> factory;
  // Creating the pipe makes factory a valid handle, which the request requires; the case named "no
  // factory" in the next test shows the refusal without one. Only the reply may carry an invalid
  // remote.
  auto factory_receiver = factory.InitWithNewPipeAndPassReceiver();
  EXPECT_FALSE(waiter.CreateSimpleCache(std::move(factory), base::FilePath(FILE_PATH_LITERAL("/cache")), true).is_valid());

  // On the interface itself the blocking forms send nothing.
  ServiceTest* direct = &service_;
  int32_t count = 0;
  // The cast to the interface is needed because the callback form overridden in ServiceTest hides
  // the base class's blocking overload of the same name. That base version returns false.
  EXPECT_FALSE(static_cast<NetworkServiceTest*>(direct)->GetPeerToPeerConnectionsCountChange(&count));
}

// Requests with a value no writer produces, refused before they reach the
// service.
TEST_F(NetworkServiceTestTest, RequestsRefusedWithTheirCodes) {
  // Each lambda builds a fresh, well-formed message, so every case that uses one differs from a
  // valid request by a single edit.
  auto rules = [] {
    return wirra::test::CaptureMessage<NetworkServiceTest>([](auto& proxy) {
      std::vector<RulePtr> list;
      // One rule with one alias is the least that works here, as the edits below reach into
      // element 0 of both lists.
      list.push_back(Rule::New(ResolverType::kResolverTypeSystem, "a.test", "b.test", 0,
                               std::vector<std::string>{"c.test"}));
      proxy.AddRules(std::move(list), base::DoNothing());
    });
  };
  auto doh = [] {
    return wirra::test::CaptureMessage<NetworkServiceTest>([](auto& proxy) {
      proxy.SetTestDohConfig(net::SecureDnsMode::kAutomatic,
                             *net::DnsOverHttpsConfig::FromString("https://dns.test/q"), base::DoNothing());
    });
  };
  auto cert = [] {
    return wirra::test::CaptureMessage<NetworkServiceTest>([](auto& proxy) {
      // Reads the file on each call, once for each of the two certificate cases. The default
      // result has no certificate of its own, so the edits concern the outer arguments only.
      const std::string der = ReadTestCertificate();
      proxy.MockCertVerifierAddResultForCertAndHost(net::X509Certificate::CreateFromDER(der), "h.test",
                                                    net::CertVerifyResult(), 0, base::DoNothing());
    });
  };
  using AddRules = internal::NetworkServiceTest_AddRules_Params_Data;
  using Change = internal::NetworkServiceTest_SimulateNetworkChange_Params_Data;
  using RequireCT = internal::NetworkServiceTest_SetRequireCT_Params_Data;
  using Doh = internal::NetworkServiceTest_SetTestDohConfig_Params_Data;
  using Cert = internal::NetworkServiceTest_MockCertVerifierAddResultForCertAndHost_Params_Data;
  // Pairs each altered message with the code its refusal must report. The messages are finished
  // while the array is built, before any of them is dispatched.
  struct {
    const char* name;
    wirra::Message message;
    ValidationError code;
  } cases[] = {
      {"resolver type 5",
       wirra::test::Edit<AddRules>(rules(), [](AddRules* p) { p->rules.Get()->at(0).Get()->resolver_type = 5; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null alias",
       wirra::test::Edit<AddRules>(rules(),
                                   [](AddRules* p) { p->rules.Get()->at(0).Get()->dns_aliases.Get()->at(0).Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null rule",
       wirra::test::Edit<AddRules>(rules(), [](AddRules* p) { p->rules.Get()->at(0).Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"connection type 9",
       wirra::test::Edit<Change>(wirra::test::CaptureMessage<NetworkServiceTest>([](auto& proxy) {
                                   // The value passed here only makes the message well formed; the
                                   // edit then replaces it with 9, which the validator does not
                                   // know.
                                   proxy.SimulateNetworkChange(ConnectionType::CONNECTION_5G, base::DoNothing());
                                 }),
                                 [](Change* p) { p->connection_type = 9; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"require CT 2",
       wirra::test::Edit<RequireCT>(wirra::test::CaptureMessage<NetworkServiceTest>([](auto& proxy) {
                                      proxy.SetRequireCT(NetworkServiceTest_RequireCT::DEFAULT, base::DoNothing());
                                    }),
                                    [](RequireCT* p) { p->require_ct = 2; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"secure DNS mode 3", wirra::test::Edit<Doh>(doh(), [](Doh* p) { p->secure_dns_mode = 3; }),
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null DNS-over-HTTPS config", wirra::test::Edit<Doh>(doh(), [](Doh* p) { p->doh_config.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null host", wirra::test::Edit<Cert>(cert(), [](Cert* p) { p->host.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null certificate", wirra::test::Edit<Cert>(cert(), [](Cert* p) { p->cert.Set(nullptr); }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"no factory", wirra::test::CaptureMessage<NetworkServiceTest>([](auto& proxy) {
         // The one case without an edit: the empty braces make an invalid remote, the proxy still
         // writes the message, and the refusal comes on the receiving side.
         proxy.CreateSimpleCache({}, base::FilePath(FILE_PATH_LITERAL("/c")), false, base::DoNothing());
       }),
       ValidationError::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
  };
  // The trace names the failing case in the output, and the capture is created anew in each round
  // so that last_code() belongs to the message just dispatched.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::test::ScopedValidationReportCapture capture;
    // Dispatches straight to service_ and not through remote_, so the fixture's pipe plays no part
    // in a refusal.
    EXPECT_FALSE(wirra::test::Dispatch<NetworkServiceTest>(&service_, c.message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
  // The fields still hold their initial values, which shows that no refused request got as far as
  // its method. The fixture is new for each test, so nothing set by another test can be left in
  // them.
  EXPECT_TRUE(service_.rules.empty());
  EXPECT_FALSE(service_.connection_type);
  EXPECT_FALSE(service_.require_ct);
  EXPECT_FALSE(service_.secure_dns_mode);
  EXPECT_FALSE(service_.cert);
}

// Replies a peer could forge, refused before a callback runs.
TEST_F(NetworkServiceTestTest, RepliesRefusedWithTheirCodes) {
  // Captures a request, lets service_ answer it, and returns that reply. The edits thus start from
  // a reply the service really produced, with just one field changed.
  auto reply = [this](auto send) {
    wirra::Message request = wirra::test::CaptureMessage<NetworkServiceTest>(send);
    return wirra::test::DispatchForReply<NetworkServiceTest>(&service_, request);
  };
  using Level3 = internal::NetworkServiceTest_GetLatestMemoryPressureLevel_ResponseParams_Data;
  using Resolve = internal::NetworkServiceTest_ResolveOwnHostnameWithSystemDns_ResponseParams_Data;
  // The service answered with the critical level; the edit overwrites it with 3, which is no known
  // level.
  wirra::Message level = wirra::test::Edit<Level3>(
      reply([](auto& proxy) { proxy.GetLatestMemoryPressureLevel(base::DoNothing()); }),
      [](Level3* p) { p->level = 3; });
  wirra::Message resolve = wirra::test::Edit<Resolve>(
      reply([](auto& proxy) { proxy.ResolveOwnHostnameWithSystemDns(base::DoNothing()); }),
      [](Resolve* p) { p->address_list.Set(nullptr); });
  // Holds pointers so that the messages stay in the locals above, which must outlive the loop.
  const std::pair<wirra::Message*, ValidationError> cases[] = {
      {&level, ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {&resolve, ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER}};
  for (const auto& [message, code] : cases) {
    // Confirms that the edited message is still marked as a response, so the refusal below is
    // about its content and not its kind.
    ASSERT_TRUE(message->has_flag(wirra::kMessageIsResponse));
    wirra::test::ScopedValidationReportCapture capture;
    // The validator is run by itself, with no callback waiting, so only its verdict and the
    // reported code are tested.
    NetworkServiceTest::ResponseValidator_ validator;
    EXPECT_FALSE(validator.Accept(message));
    EXPECT_EQ(capture.last_code(), code);
  }
}

}  // namespace
}  // namespace network::wirram
