// Wire bytes of one URL response, loader or connection record (chosen by
// the first byte), validated as a receiver would and, when valid, read
// into its in-memory type, the legacy pickles included. Neither step may
// read outside the message or fail a check, whatever the bytes.
#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "services/network/public/cpp/load_timing_info_wirram_traits.h"
#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/cpp/url_loader_completion_status_wirram_traits.h"
#include "services/network/public/wirram/early_hints.wirram.h"
#include "services/network/public/wirram/proxy_resolver.wirram.h"
#include "services/network/public/wirram/url_loader_completion_status.wirram.h"
#include "services/network/public/wirram/url_response_head.wirram.h"
#include "services/network/public/wirram/web_transport.wirram.h"
#include "services/network/public/wirram/websocket.wirram.h"

namespace {

namespace nw = ::network::wirram;

template <typename View, typename T>
void Check(wirra::Message& message) {
  network::test::CheckRecord<View, T>(message);
}

using Checker = void (*)(wirra::Message&);
constexpr Checker kCheckers[] = {
    &Check<nw::URLResponseHeadDataView, nw::URLResponseHead>,
    &Check<nw::ParsedHeadersDataView, nw::ParsedHeaders>,
    &Check<nw::LinkHeaderDataView, nw::LinkHeader>,
    &Check<nw::LoadTimingInfoDataView, net::LoadTimingInfo>,
    &Check<nw::EarlyHintsDataView, nw::EarlyHints>,
    &Check<nw::URLLoaderCompletionStatusDataView, network::URLLoaderCompletionStatus>,
    &Check<proxy_resolver::wirram::ProxyServerDataView, net::ProxyServer>,
    &Check<proxy_resolver::wirram::ProxyInfoDataView, net::ProxyInfo>,
    &Check<nw::WebSocketHandshakeResponseDataView, nw::WebSocketHandshakeResponse>,
    &Check<nw::WebSocketHandshakeRequestDataView, nw::WebSocketHandshakeRequest>,
    &Check<nw::WebTransportErrorDataView, nw::WebTransportError>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordFuzzInput(kCheckers, std::size(kCheckers), data, size);
}
