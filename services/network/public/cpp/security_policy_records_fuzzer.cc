// Wire bytes of one security-policy record (chosen by the first byte):
// embedder and opener policies, client security states, CORS error
// statuses, content security policies and their violation reports,
// validated as a receiver would and, when valid, read. Neither step may
// read outside the message or fail a check, whatever the bytes.
#include <iterator>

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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordFuzzInput(kCheckers, std::size(kCheckers), data, size);
}
