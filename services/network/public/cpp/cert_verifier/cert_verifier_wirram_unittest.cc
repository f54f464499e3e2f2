// The certificate verifier service over real pipes, with real DER
// certificates (test_data/, made by make_certificates.sh): configuration
// with a CRL set and trust anchors, a verification and its result. Then what
// the readers refuse, and what a refusal leaves in the crash keys.

#include <stdint.h>
#include <string.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/debug/crash_logging.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/cert/cert_verifier.h"
#include "net/cert/crl_set.h"
#include "services/network/public/cpp/crash_keys.h"
#include "services/network/public/wirram/cert_verifier.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace cert_verifier::wirram {
namespace {

using wirra::internal::ValidationError;

// A file that cannot be read is recorded as a test failure but does not stop the caller. In the
// fixture the certificate parser then refuses the empty string and the ASSERT in SetUp ends the
// test.
std::string ReadTestCertificate(const char* name) {
  base::FilePath path = base::PathService::CheckedGet(base::DIR_SRC_TEST_DATA_ROOT)
                            .AppendASCII("services/network/public/cpp/cert_verifier/test_data")
                            .AppendASCII(name);
  std::string der;
  EXPECT_TRUE(base::ReadFileToString(path, &der)) << path.value();
  return der;
}

// The serial number in the leaf, and the issuer hash the CRL set files it
// under.
const std::string kLeafSerial("\x12\x34", 2);
// The value is arbitrary. It only has to be the same here and in the sets that are meant to revoke
// the leaf, because Verifier looks the serial up under this constant.
const std::string kRootHash(32, '\x5a');

// Each status is a bit of its own, so one result can carry several faults. The tests compare the
// whole word, which also shows that no other fault was set.
constexpr uint32_t kCertStatusRevoked = 1 << 6;
constexpr uint32_t kCertStatusAuthorityInvalid = 1 << 2;
constexpr uint32_t kCertStatusCommonNameInvalid = 1 << 0;

// Verifies against its configuration: the host must be the leaf's, the
// leaf must come with or be anchored by a configured root, and the leaf's
// serial must not be revoked.
class Verifier : public CertVerifierService {
 public:
  // Both endpoints are dropped on return; the tests need only the count to know whether the call
  // was delivered.
  void SetURLLoaderFactory(wirra::PendingRemote<wirra::UntypedInterface> factory,
                           wirra::PendingRemote<URLLoaderFactoryConnector>) override {
    ++factories;
  }
  void VerifyCertificate(const net::CertVerifier::RequestParams& params, uint32_t type,
                         uint32_t id, base::TimeTicks start,
                         wirra::PendingRemote<CertVerifierRequest> request) override {
    // Keeps a copy of what arrived, so a test can compare each field after the call has returned.
    requests.push_back(params);
    net::CertVerifyResult result;
    result.verified_cert = params.certificate();
    if (params.hostname() != "www.example.test")
      result.cert_status |= kCertStatusCommonNameInvalid;
    // Looks only at whether the list is empty. That is enough to show that the configuration
    // arrived, without building a chain.
    if (config.additional_trust_anchors.empty())
      result.cert_status |= kCertStatusAuthorityInvalid;
    // The CRL set is optional, so the pointer is tested before the lookup.
    if (config.crl_set && config.crl_set->IsRevoked(kRootHash, kLeafSerial))
      result.cert_status |= kCertStatusRevoked;
    result.public_key_hashes = {std::string(32, '\x01')};
    // The remote is local and closes its end of the pipe on return, after the report has been
    // sent.
    wirra::Remote<CertVerifierRequest> remote(std::move(request));
    // One fault bit or more gives -200, and a clear status gives 0. A revoked leaf, for example,
    // has status 1 << 6, which is 64, and so reports -200.
    remote->ReportResult(result, result.cert_status ? -200 : 0);
  }
  void UpdateConfig(const net::CertVerifier::Config& new_config) override {
    // Replaces the configuration as a whole, so nothing from an earlier update stays behind. The
    // last step of the first test relies on this when it clears the CRL set and the anchors.
    config = new_config;
    ++updates;
  }

  int factories = 0;
  int updates = 0;
  net::CertVerifier::Config config;
  std::vector<net::CertVerifier::RequestParams> requests;
};

// Collects the replies to one verification. The two vectors grow together, so the same index in
// both belongs to the same report.
class Request : public CertVerifierRequest {
 public:
  void ReportResult(const net::CertVerifyResult& result, int32_t error_code) override {
    results.push_back(result);
    errors.push_back(error_code);
  }
  std::vector<net::CertVerifyResult> results;
  std::vector<int32_t> errors;
};

// Puts a Verifier behind a real pipe. A call on remote_ is handled when the task loop runs, so a
// test calls Run, or Verify which does so itself, before it looks at verifier_.
class CertVerifierTest : public testing::Test {
 protected:
  void SetUp() override {
    leaf_ = net::X509Certificate::CreateFromDER(ReadTestCertificate("leaf.der"));
    root_ = net::X509Certificate::CreateFromDER(ReadTestCertificate("root_ca.der"));
    // Stops here when a certificate did not load, so the test body does not run with null
    // pointers.
    ASSERT_TRUE(leaf_ && root_);
    receiver_.emplace(&verifier_, remote_.BindNewPipeAndPassReceiver());
  }
  void Run() { task_environment_.RunUntilIdle(); }

  // Verifies through the pipe; the result that came back.
  std::optional<std::pair<net::CertVerifyResult, int32_t>> Verify(const std::string& host) {
    Request request;
    wirra::PendingRemote<CertVerifierRequest> pending;
    // The receiver points at the local request, so both have to stay in place until Run has
    // delivered the report.
    wirra::Receiver<CertVerifierRequest> receiver(&request, pending.InitWithNewPipeAndPassReceiver());
    // The SCT list starts with a zero byte and is given its length explicitly, so a transport that
    // stopped at the first zero would lose it and fail the comparison in the test.
    remote_->VerifyCertificate(
        net::CertVerifier::RequestParams(leaf_, host, 3, "", std::string("\x00\x01", 2)), 1, 2,
        base::TimeTicks(), std::move(pending));
    Run();
    // No report gives nullopt, so that a lost reply shows as a test failure and not as a read past
    // the end of an empty vector.
    if (request.results.empty())
      return std::nullopt;
    return std::pair(request.results[0], request.errors[0]);
  }

  // Builds the set by serializing and then parsing, because the traits send the unparsed bytes
  // that a parsed set keeps. The sequence number 7 is checked again on the far side.
  static scoped_refptr<net::CRLSet> CrlSet(std::map<std::string, std::set<std::string>> revoked) {
    scoped_refptr<net::CRLSet> set;
    EXPECT_TRUE(net::CRLSet::ParseAndStoreUnparsedData(net::CRLSet::Serialize(7, revoked), &set));
    return set;
  }

  // Declared first so that it exists before the pipe ends are bound and outlives them. Members are
  // destroyed in reverse, so receiver_ also goes before the verifier_ it points to.
  base::test::TaskEnvironment task_environment_;
  scoped_refptr<net::X509Certificate> leaf_, root_;
  Verifier verifier_;
  wirra::Remote<CertVerifierService> remote_;
  std::optional<wirra::Receiver<CertVerifierService>> receiver_;
};

TEST_F(CertVerifierTest, ConfigurationAndVerificationsCrossThePipe) {
  // Before any configuration: no anchor.
  auto result = Verify("www.example.test");
  ASSERT_TRUE(result);
  // The host matches and there is no CRL set yet, so the missing anchor is the only fault left.
  EXPECT_EQ(result->first.cert_status, kCertStatusAuthorityInvalid);
  ASSERT_EQ(verifier_.requests.size(), 1u);
  EXPECT_TRUE(verifier_.requests[0].certificate()->EqualsIncludingChain(*leaf_));
  EXPECT_EQ(verifier_.requests[0].flags(), 3);
  EXPECT_EQ(verifier_.requests[0].ocsp_response(), "");
  EXPECT_EQ(verifier_.requests[0].sct_list(), std::string("\x00\x01", 2));
  EXPECT_TRUE(result->first.verified_cert->EqualsIncludingChain(*leaf_));

  net::CertVerifier::Config config;
  config.enable_rev_checking = true;
  config.disable_symantec_enforcement = true;
  config.additional_trust_anchors = {root_};
  // Files the leaf's serial under a different issuer hash. The set therefore crosses the pipe with
  // content but does not revoke the leaf yet.
  config.crl_set = CrlSet({{std::string(32, '\x01'), {kLeafSerial}}});
  remote_->UpdateConfig(config);
  Run();
  EXPECT_TRUE(verifier_.config.enable_rev_checking);
  // Left at its default by the sender, so a true value here would mean that two flags were mixed
  // up on the way.
  EXPECT_FALSE(verifier_.config.require_rev_checking_local_anchors);
  EXPECT_TRUE(verifier_.config.disable_symantec_enforcement);
  ASSERT_EQ(verifier_.config.additional_trust_anchors.size(), 1u);
  // The anchor is rebuilt on the receiving side as another object, so the bytes are compared and
  // not the pointers.
  EXPECT_EQ(verifier_.config.additional_trust_anchors[0]->der(), root_->der());
  ASSERT_TRUE(verifier_.config.crl_set);
  EXPECT_EQ(verifier_.config.crl_set->sequence(), 7u);
  EXPECT_EQ(verifier_.config.crl_set->unparsed_crl_set(), config.crl_set->unparsed_crl_set());

  result = Verify("www.example.test");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->first.cert_status, 0u);
  EXPECT_EQ(result->second, 0);
  // The anchor is still configured and the serial is not revoked under its own issuer, so only the
  // host name can be at fault.
  result = Verify("other.example.test");
  EXPECT_EQ(result->first.cert_status, kCertStatusCommonNameInvalid);

  // The leaf revoked under its issuer.
  config.crl_set = CrlSet({{kRootHash, {kLeafSerial, std::string("\x01", 1)}}});
  // No Run is needed before Verify: both calls use the same pipe, which keeps their order, so the
  // new configuration is in place when the request arrives.
  remote_->UpdateConfig(config);
  result = Verify("www.example.test");
  EXPECT_EQ(result->first.cert_status, kCertStatusRevoked);
  EXPECT_EQ(result->second, -200);

  // No CRL set travels as an empty buffer and arrives as none.
  config.crl_set = nullptr;
  config.additional_trust_anchors.clear();
  remote_->UpdateConfig(config);
  Run();
  // One update for each UpdateConfig call above: the first set, the revoking set, and none.
  EXPECT_EQ(verifier_.updates, 3);
  EXPECT_FALSE(verifier_.config.crl_set);
  EXPECT_TRUE(verifier_.config.additional_trust_anchors.empty());
}

TEST_F(CertVerifierTest, ConfigurationsRefusedWithTheirCodes) {
  using Params = internal::CertVerifierService_UpdateConfig_Params_Data;
  // Each case edits a configuration that carries a valid CRL set.
  net::CertVerifier::Config config;
  config.additional_trust_anchors = {root_};
  config.crl_set = CrlSet({{kRootHash, {kLeafSerial}}});
  // Finds the CRL bytes inside the message and returns their start and length. It reads the
  // union's byte array member, so it holds only while the set travels in that form.
  auto crl_bytes = [](Params* p) {
    auto* array = p->config.Get()->crl_set.data.f_bytes.Get();
    return std::pair(array->storage(), array->size());
  };
  // The expected code tells which stage refused the message: a failed deserialization comes from a
  // Read, a null pointer code from the validation that precedes it.
  struct Case {
    const char* name;
    std::function<void(Params*)> edit;
    ValidationError code;
  } cases[] = {
      // Revocation must not fail open: a CRL set that does not parse refuses
      // the whole configuration rather than arriving as "no CRL set".
      {"CRL set with a bad magic",
       [&](Params* p) { crl_bytes(p).first[0] = 'X'; },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"CRL set with a zero-length serial",
       [&](Params* p) {
         // The set ends with its only serial, the two bytes 12 34, at size - 2 and size - 1. The
         // byte at size - 3 is the length in front of them.
         auto [data, size] = crl_bytes(p);
         data[size - 3] = 0;
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"trust anchor that is not DER",
       [](Params* p) {
         // The flag and the length take four bytes each, so the DER starts at index 8. Its first
         // byte is the tag 0x30 for a SEQUENCE, and 0x31 turns that into a SET.
         auto* pickle = p->config.Get()->additional_trust_anchors.Get()->at(0).Get()->data.Get();
         // After the presence flag and the string's length comes the DER.
         pickle->storage()[8] = 0x31;
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"null CRL set union", [](Params* p) { p->config.Get()->crl_set.size = 0; },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null trust anchors",
       [](Params* p) { p->config.Get()->additional_trust_anchors.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new verifier for each case, so that zero updates at the end speaks for this message alone.
    Verifier verifier;
    // The message is captured again for each case, so one edit does not carry over into the next.
    wirra::Message message = wirra::test::Edit<Params>(
        wirra::test::CaptureMessage<CertVerifierService>(
            [&](auto& proxy) { proxy.UpdateConfig(config); }),
        c.edit);
    // Has to exist before Dispatch, since it records the errors reported during its lifetime.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<CertVerifierService>(&verifier, message));
    EXPECT_EQ(capture.last_code(), c.code);
    EXPECT_EQ(verifier.updates, 0);
  }
}

TEST_F(CertVerifierTest, RefusedRequestNamesTheFieldAndKeepsNoBytes) {
  using Params = internal::CertVerifierService_VerifyCertificate_Params_Data;
  // Captures a request as a message without delivering it, so that it can be edited first.
  auto verify = [&](const std::string& host) {
    // Nothing calls this endpoint. It gives the message a valid handle, so that a refusal can only
    // come from the field under test.
    wirra::Remote<CertVerifierRequest> unused;
    return wirra::test::CaptureMessage<CertVerifierService>([&](auto& proxy) {
      proxy.VerifyCertificate(
          net::CertVerifier::RequestParams(leaf_, host, 0, "ocsp", "sct"), 0, 0,
          base::TimeTicks(),
          wirra::PendingRemote<CertVerifierRequest>(unused.BindNewPipeAndPassReceiver().PassPipe(),
                                                    0));
    });
  };
  // Removes values left by earlier tests in the process, so the key read below was set by this
  // dispatch.
  base::debug::ClearAllCrashKeysForTesting();
  Verifier verifier;
  // Index 9 skips the eight bytes in front of the DER and then its tag. The exclusive or changes
  // the length byte whatever value it held.
  wirra::Message message = wirra::test::Edit<Params>(verify("private.example.test"), [](Params* p) {
    // The DER's outer length, so the certificate no longer parses.
    p->params.Get()->certificate.Get()->data.Get()->storage()[9] ^= 0x01;
  });
  {
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<CertVerifierService>(&verifier, message));
    EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  }
  // The parameters are read before the method is called, so a refused request does not reach the
  // verifier.
  EXPECT_TRUE(verifier.requests.empty());
  // An exact match: the key holds the field name and nothing of the host name or the certificate.
  EXPECT_EQ(base::debug::GetCrashKeyValue(network::debug::kDeserializationCrashKey), "certificate");

  // A null host name is the validator's, with its field number.
  message = wirra::test::Edit<Params>(verify("a.test"),
                                      [](Params* p) { p->params.Get()->hostname.Set(nullptr); });
  // Stays in scope to the end of the test, so it also serves the factory case. last_code gives the
  // most recent error.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<CertVerifierService>(&verifier, message));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);

  // An unbound factory remote is refused; an unbound connector is not.
  using FactoryParams = internal::CertVerifierService_SetURLLoaderFactory_Params_Data;
  // Binds the factory to a new pipe and leaves the connector unbound, so the unedited message
  // already covers the second half of the rule.
  auto set_factory = [] {
    wirra::PendingRemote<wirra::UntypedInterface> factory;
    auto factory_receiver = factory.InitWithNewPipeAndPassReceiver();
    return wirra::test::CaptureMessage<CertVerifierService>([&](auto& proxy) {
      proxy.SetURLLoaderFactory(std::move(factory), wirra::PendingRemote<URLLoaderFactoryConnector>());
    });
  };
  message = set_factory();
  EXPECT_TRUE(wirra::test::Dispatch<CertVerifierService>(&verifier, message));
  EXPECT_EQ(verifier.factories, 1);
  // Handles travel as indexes into the message's handle list, and UINT32_MAX marks the absence of
  // one.
  message = wirra::test::Edit<FactoryParams>(
      set_factory(), [](FactoryParams* p) { p->url_loader_factory.handle.value = UINT32_MAX; });
  EXPECT_FALSE(wirra::test::Dispatch<CertVerifierService>(&verifier, message));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
  // Still 1 from the accepted message, so the refused call was not delivered.
  EXPECT_EQ(verifier.factories, 1);
}

// Calls the two parsers directly, with no pipe between, so a wrong answer here points to the
// parser and not to the traits.
TEST(CertificateAndCrlSetParsing, MalformedInputIsRefused) {
  const std::string leaf = ReadTestCertificate("leaf.der");
  // DER allows one encoding for each length. The last entry writes the length 3 as 81 03 where 03
  // would do, and so is refused although the length itself is right.
  const struct {
    const char* name;
    std::string der;
    bool accepted;
  } certificates[] = {
      {"real leaf", leaf, true},
      {"real root", ReadTestCertificate("root_ca.der"), true},
      {"truncated", leaf.substr(0, leaf.size() - 1), false},
      {"trailing byte", leaf + '\0', false},
      {"not a sequence", "\x31" + leaf.substr(1), false},
      {"empty", "", false},
      {"long form for a short length", std::string("\x30\x81\x03\x30\x00\x03", 6), false},
  };
  for (const auto& c : certificates) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<bool>(net::X509Certificate::CreateFromDER(c.der)), c.accepted);
  }
  // The leaf is good here, but the intermediate lacks its first byte. One bad certificate in the
  // chain refuses the whole.
  EXPECT_FALSE(net::X509Certificate::CreateFromDER(leaf, {leaf.substr(1)}));

  const std::string valid = net::CRLSet::Serialize(3, {{kRootHash, {kLeafSerial}}});
  std::string huge_count = valid;
  // Whichever byte of the count this is, 0xff makes it at least 255, while the data holds one
  // issuer.
  huge_count[8] = '\xff';  // issuer count
  // A set with no issuers is valid and differs from empty input, which has not even a header.
  const struct {
    const char* name;
    std::string bytes;
    bool accepted;
  } sets[] = {
      {"valid", valid, true},
      {"no issuers", net::CRLSet::Serialize(1, {}), true},
      {"bad magic", "XRL1" + valid.substr(4), false},
      {"truncated", valid.substr(0, valid.size() - 1), false},
      {"trailing byte", valid + 'x', false},
      {"issuer count beyond the data", huge_count, false},
      {"serial longer than 20 bytes", net::CRLSet::Serialize(1, {{kRootHash, {std::string(21, 'a')}}}),
       false},
      {"empty", "", false},
  };
  for (const auto& c : sets) {
    SCOPED_TRACE(c.name);
    // Starts null for each case, so a non-null pointer afterwards was stored by this parse.
    scoped_refptr<net::CRLSet> set;
    EXPECT_EQ(net::CRLSet::ParseAndStoreUnparsedData(c.bytes, &set), c.accepted);
    // A refusal must leave the output null, so that a caller cannot take up a half-read set.
    EXPECT_EQ(static_cast<bool>(set), c.accepted);
  }
  scoped_refptr<net::CRLSet> set;
  ASSERT_TRUE(net::CRLSet::ParseAndStoreUnparsedData(valid, &set));
  EXPECT_TRUE(set->IsRevoked(kRootHash, kLeafSerial));
  // The first byte of the revoked serial 12 34 is not a match; serials are compared whole.
  EXPECT_FALSE(set->IsRevoked(kRootHash, "\x12"));
  // The same serial under another issuer is not revoked, since serials are unique only within one
  // issuer.
  EXPECT_FALSE(set->IsRevoked(std::string(32, 'b'), kLeafSerial));
}

}  // namespace
}  // namespace cert_verifier::wirram
