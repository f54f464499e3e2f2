// Wire bytes of one network value record (chosen by the first byte),
// validated as a receiver would and, when valid, read into the network
// library's and the content-settings types (addresses included). Neither step may read outside
// the message or fail a check, whatever the bytes.
#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "components/content_settings/content_settings.h"
#include "content_settings/wirram/content_settings.wirram.h"
#include "content_settings/wirram/content_settings_wirram_traits.h"
#include "net/cert/digitally_signed.h"
#include "net/cookies/site_for_cookies.h"
#include "net/first_party_sets/global_first_party_sets.h"
#include "net/dns/host_resolver_endpoint_result.h"
#include "services/network/public/cpp/digitally_signed_wirram_traits.h"
#include "services/network/public/cpp/first_party_sets_wirram_traits.h"
#include "services/network/public/cpp/ip_address_wirram_traits.h"
#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/cpp/site_for_cookies_wirram_traits.h"
#include "services/network/public/wirram/address_list.wirram.h"
#include "services/network/public/wirram/cors_origin_pattern.wirram.h"
#include "services/network/public/wirram/digitally_signed.wirram.h"
#include "services/network/public/wirram/first_party_sets_access_delegate.wirram.h"
#include "services/network/public/wirram/first_party_sets.wirram.h"
#include "services/network/public/wirram/host_resolver_endpoint_result.wirram.h"
#include "services/network/public/wirram/key_pinning.wirram.h"
#include "services/network/public/wirram/network_interface.wirram.h"
#include "services/network/public/wirram/no_vary_search.wirram.h"
#include "services/network/public/wirram/schemeful_site.wirram.h"
#include "services/network/public/wirram/site_for_cookies.wirram.h"

namespace {

template <typename View, typename T>
void Check(wirra::Message& message) {
  network::test::CheckRecord<View, T>(message);
}

using Checker = void (*)(wirra::Message&);
constexpr Checker kCheckers[] = {
    &Check<network::wirram::SchemefulSiteDataView, net::SchemefulSite>,
    &Check<network::wirram::SiteForCookiesDataView, net::SiteForCookies>,
    &Check<network::wirram::GlobalFirstPartySetsDataView, net::GlobalFirstPartySets>,
    &Check<network::wirram::FirstPartySetsCacheFilterDataView, net::FirstPartySetsCacheFilter>,
    &Check<content_settings::wirram::RendererContentSettingRulesDataView,
           RendererContentSettingRules>,
    &Check<network::wirram::AddressListDataView, net::AddressList>,
    &Check<network::wirram::HostResolverEndpointResultDataView, net::HostResolverEndpointResult>,
    &Check<network::wirram::CorsOriginAccessPatternsDataView,
           network::wirram::CorsOriginAccessPatterns>,
    &Check<network::wirram::PinListDataView, network::wirram::PinList>,
    &Check<network::wirram::DigitallySignedDataView, net::ct::DigitallySigned>,
    &Check<network::wirram::FirstPartySetsDelegateUpdateDataView,
           network::wirram::FirstPartySetsDelegateUpdate>,
    &Check<network::wirram::NetworkInterfaceDataView, network::wirram::NetworkInterface>,
    &Check<network::wirram::NoVarySearchDataView, network::wirram::NoVarySearch>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordFuzzInput(kCheckers, std::size(kCheckers), data, size);
}
