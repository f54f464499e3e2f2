// Wire bytes of one security-policy record (chosen by the first byte):
// embedder and opener policies, client security states, CORS error
// statuses, content security policies and their violation reports, the
// opener policy's reporter record, validated as a receiver would and, when
// valid, read; or the parameters of an opener policy report, dispatched to
// a reporter. Neither step may read outside the message or fail a check,
// whatever the bytes.
#include <iterator>
#include <string>

#include "base/check.h"
#include "services/network/public/cpp/client_security_state_wirram_traits.h"
#include "services/network/public/cpp/cors_error_status_wirram_traits.h"
#include "services/network/public/cpp/cross_origin_policies_wirram_traits.h"
#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/wirram/client_security_state.wirram.h"
#include "services/network/public/wirram/content_security_policy.wirram.h"
#include "services/network/public/wirram/cors.wirram.h"
#include "services/network/public/wirram/cross_origin_opener_policy.wirram.h"

namespace {

namespace wire = ::network::wirram;
using network::test::CheckRecord;

constexpr network::test::RecordChecker kCheckers[] = {
    &CheckRecord<wire::CrossOriginEmbedderPolicyDataView, network::CrossOriginEmbedderPolicy>,
    &CheckRecord<wire::CrossOriginOpenerPolicyDataView, network::CrossOriginOpenerPolicy>,
    &CheckRecord<wire::ClientSecurityStateDataView, network::ClientSecurityState>,
    &CheckRecord<wire::CorsErrorStatusDataView, network::CorsErrorStatus>,
    &CheckRecord<wire::ContentSecurityPolicyDataView, wire::ContentSecurityPolicy>,
    &CheckRecord<wire::CSPViolationDataView, wire::CSPViolation>,
    &CheckRecord<wire::CrossOriginOpenerPolicyReporterParamsDataView,
                 wire::CrossOriginOpenerPolicyReporterParams>,
};

class NullReporter : public wire::CrossOriginOpenerPolicyReporter {
 public:
  void ReportAccess(wire::CoopAccessReportType, const std::string&,
                    wire::SourceLocationPtr source_location, const std::string&) override {
    CHECK(source_location);
  }
};

constexpr network::test::FuzzRequest kRequests[] = {
    {wire::internal::kCrossOriginOpenerPolicyReporter_ReportAccess_Name, false,
     &network::test::DispatchRequest<wire::CrossOriginOpenerPolicyReporter, NullReporter>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordAndRequestFuzzInput(kCheckers, std::size(kCheckers), kRequests,
                                                     std::size(kRequests), data, size);
}
