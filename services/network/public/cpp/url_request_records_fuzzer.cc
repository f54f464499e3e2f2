// Wire bytes of one URL request record (chosen by the first byte),
// validated as a receiver would and, when valid, read into the request
// types. Neither step may read outside the message or fail a check,
// whatever the bytes.
#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/cpp/url_request_wirram_traits.h"
#include "services/network/public/wirram/trust_token_access_observer.wirram.h"
#include "services/network/public/wirram/url_request.wirram.h"

namespace {

template <typename View, typename T>
void Check(wirra::Message& message) {
  network::test::CheckRecord<View, T>(message);
}

using Checker = void (*)(wirra::Message&);
constexpr Checker kCheckers[] = {
    &Check<network::wirram::URLRequestDataView, network::ResourceRequest>,
    &Check<network::wirram::URLRequestBodyDataView, scoped_refptr<network::ResourceRequestBody>>,
    &Check<network::wirram::HttpRequestHeadersDataView, net::HttpRequestHeaders>,
    &Check<network::wirram::NetLogSourceDataView, net::NetLogSource>,
    &Check<network::wirram::TrustedUrlRequestParamsDataView,
           network::ResourceRequest::TrustedParams>,
    &Check<network::wirram::TrustTokenParamsDataView, network::wirram::TrustTokenParams>,
    &Check<network::wirram::TrustTokenKeyCommitmentResultDataView,
           network::wirram::TrustTokenKeyCommitmentResult>,
    &Check<network::wirram::TrustTokenAccessDetailsDataView,
           network::wirram::TrustTokenAccessDetails>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordFuzzInput(kCheckers, std::size(kCheckers), data, size);
}
