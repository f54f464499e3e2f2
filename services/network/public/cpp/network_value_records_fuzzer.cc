// Wire bytes of one network value record or of the parameters of one
// request of the accept-CH observer or the first-party-sets access delegate
// (chosen by the first byte), validated as a receiver would and, when valid,
// read into the network library's and the content-settings types (addresses,
// keys and origins included) or dispatched to a receiver. Neither step may
// read outside the message or fail a check, whatever the bytes.
#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <utility>
#include <vector>

#include "base/check.h"
#include "components/content_settings/content_settings.h"
#include "content_settings/wirram/content_settings.wirram.h"
#include "content_settings/wirram/content_settings_wirram_traits.h"
#include "net/base/network_anonymization_key.h"
#include "net/base/network_isolation_key.h"
#include "net/cert/digitally_signed.h"
#include "net/cookies/site_for_cookies.h"
#include "net/first_party_sets/global_first_party_sets.h"
#include "net/dns/host_resolver_endpoint_result.h"
#include "services/network/public/cpp/digitally_signed_wirram_traits.h"
#include "services/network/public/cpp/first_party_sets_wirram_traits.h"
#include "services/network/public/cpp/ip_address_wirram_traits.h"
#include "services/network/public/cpp/isolation_keys_wirram_traits.h"
#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/cpp/site_for_cookies_wirram_traits.h"
#include "services/network/public/wirram/accept_ch_frame_observer.wirram.h"
#include "services/network/public/wirram/address_list.wirram.h"
#include "services/network/public/wirram/cors_origin_pattern.wirram.h"
#include "services/network/public/wirram/digitally_signed.wirram.h"
#include "services/network/public/wirram/first_party_sets_access_delegate.wirram.h"
#include "services/network/public/wirram/first_party_sets.wirram.h"
#include "services/network/public/wirram/host_resolver_endpoint_result.wirram.h"
#include "services/network/public/wirram/key_pinning.wirram.h"
#include "services/network/public/wirram/network_anonymization_key.wirram.h"
#include "services/network/public/wirram/network_interface.wirram.h"
#include "services/network/public/wirram/network_isolation_key.wirram.h"
#include "services/network/public/wirram/no_vary_search.wirram.h"
#include "services/network/public/wirram/schemeful_site.wirram.h"
#include "services/network/public/wirram/site_for_cookies.wirram.h"
#include "url/origin.h"
#include "url/wirram/origin.wirram.h"
#include "url/wirram/origin_wirram_traits.h"

namespace {

// Adapts the shared record check to one plain function signature. The view and the result type are
// fixed as template arguments, so records of unrelated types can sit side by side in the table of
// function pointers below.
template <typename View, typename T>
void Check(wirra::Message& message) {
  network::test::CheckRecord<View, T>(message);
}

using Checker = void (*)(wirra::Message&);
// The position in this table is the number a seed's first byte carries, so inserting or moving an
// entry changes the meaning of existing seeds. Counting from 0, the anonymization key is 13 and
// the origin is 16. With 17 entries here, the first request below is number 17. Append at the end,
// and shift the request numbers in the seed writer when you do.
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
    &Check<network::wirram::NetworkAnonymizationKeyDataView, net::NetworkAnonymizationKey>,
    &Check<network::wirram::NetworkIsolationKeyDataView, net::NetworkIsolationKey>,
    &Check<network::wirram::IPEndPointDataView, net::IPEndPoint>,
    &Check<url::wirram::OriginDataView, url::Origin>,
};

namespace nw = ::network::wirram;

// Answers each hint frame at once, from inside the call. The reply depends on both arguments, so
// the decoded origin and the hint list are each used.
class NullObserver : public nw::AcceptCHFrameObserver {
 public:
  void OnAcceptCHFrameReceived(const url::Origin& origin,
                               const std::vector<nw::WebClientHintsType>& hints,
                               OnAcceptCHFrameReceivedCallback callback) override {
    std::move(callback).Run(origin.opaque() ? -1 : static_cast<int32_t>(hints.size()));
  }
  // The pending receiver is taken by value and left unnamed, so it is destroyed when the call ends
  // and no second observer gets bound.
  void AddReceiver(wirra::PendingReceiver<nw::AcceptCHFrameObserver>) override {}
};

class NullDelegate : public nw::FirstPartySetsAccessDelegate {
 public:
  // A null update must have been refused by validation before dispatch. If one got this far, the
  // CHECK would stop the fuzzer and so report the gap.
  void ApplyUpdate(nw::FirstPartySetsDelegateUpdatePtr update) override { CHECK(update); }
  void SetEnabled(bool) override {}
};

// Numbered on from the record table: 17 is the hint frame, 18 AddReceiver, 19 ApplyUpdate and 20
// SetEnabled. The flag is true for the hint frame, the one method here that takes a reply
// callback. Each entry's dispatcher must name the interface its method belongs to, paired with the
// matching implementation above.
constexpr network::test::FuzzRequest kRequests[] = {
    {nw::internal::kAcceptCHFrameObserver_OnAcceptCHFrameReceived_Name, true,
     &network::test::DispatchRequest<nw::AcceptCHFrameObserver, NullObserver>},
    {nw::internal::kAcceptCHFrameObserver_AddReceiver_Name, false,
     &network::test::DispatchRequest<nw::AcceptCHFrameObserver, NullObserver>},
    {nw::internal::kFirstPartySetsAccessDelegate_ApplyUpdate_Name, false,
     &network::test::DispatchRequest<nw::FirstPartySetsAccessDelegate, NullDelegate>},
    {nw::internal::kFirstPartySetsAccessDelegate_SetEnabled_Name, false,
     &network::test::DispatchRequest<nw::FirstPartySetsAccessDelegate, NullDelegate>},
};

}  // namespace

// Passes both tables with their sizes taken by std::size, so a new entry is reachable without
// changing a count here. The order of the two tables is what gives records the low numbers and
// requests the ones after them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordAndRequestFuzzInput(kCheckers, std::size(kCheckers), kRequests,
                                                     std::size(kRequests), data, size);
}
