// Writes the seeds that the value and security-policy record fuzzers gain
// with the keys, addresses and origins and with the requests of the
// accept-CH observer, the first-party-sets access delegate and the opener
// policy reporter: the first byte chooses the record checker or request (its
// index in the fuzzer's tables), the rest is the payload as the writers and
// proxies produce it. Into NETWORK_VALUE_SEED_DIR; run by hand when the
// modules or the fuzzers' tables change.

#include <stdint.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "gtest/gtest.h"
#include "net/base/ip_endpoint.h"
#include "net/base/network_anonymization_key.h"
#include "net/base/network_isolation_key.h"
#include "net/base/schemeful_site.h"
#include "services/network/public/cpp/ip_address_wirram_traits.h"
#include "services/network/public/cpp/isolation_keys_wirram_traits.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/accept_ch_frame_observer.wirram.h"
#include "services/network/public/wirram/cross_origin_opener_policy.wirram.h"
#include "services/network/public/wirram/first_party_sets_access_delegate.wirram.h"
#include "services/network/public/wirram/ip_endpoint.wirram.h"
#include "services/network/public/wirram/network_anonymization_key.wirram.h"
#include "services/network/public/wirram/network_isolation_key.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "url/wirram/origin.wirram.h"
#include "url/wirram/origin_wirram_traits.h"
#include "wirra/public/cpp/test/message_capture.h"

namespace network::wirram {
namespace {

void WriteSeed(const std::string& path, uint8_t choice, const wirra::Message& message) {
  std::ofstream out(path, std::ios::binary);
  out.put(static_cast<char>(choice));
  out.write(reinterpret_cast<const char*>(message.payload()),
            static_cast<std::streamsize>(message.payload_num_bytes()));
}

template <typename Interface, typename Send>
void WriteRequestSeed(const std::string& path, uint8_t choice, Send send) {
  wirra::test::MessageCapture capture;
  typename Interface::Proxy_ proxy(&capture);
  send(proxy);
  ASSERT_EQ(capture.messages.size(), 1u);
  WriteSeed(path, choice, capture.messages[0]);
}

TEST(NetworkValueFuzzSeeds, DISABLED_Write) {
  const char* dir = getenv("NETWORK_VALUE_SEED_DIR");
  ASSERT_TRUE(dir);
  const std::string values = std::string(dir) + "/network_value_records_fuzzer/";
  const std::string policies = std::string(dir) + "/network_security_policy_records_fuzzer/";
  const net::SchemefulSite top(GURL("https://top.test"));
  const net::SchemefulSite frame(GURL("https://frame.test"));

  // Records 13 to 16, then requests 17 to 20.
  WriteSeed(values + "anonymization_key", 13,
            test::WriteRecord<NetworkAnonymizationKeyDataView>(
                net::NetworkAnonymizationKey::CreateFromFrameSite(top, frame)));
  WriteSeed(values + "isolation_key", 14,
            test::WriteRecord<NetworkIsolationKeyDataView>(net::NetworkIsolationKey(top, frame)));
  WriteSeed(values + "ip_endpoint", 15,
            test::WriteRecord<IPEndPointDataView>(net::IPEndPoint(net::IPAddress(10, 0, 0, 1), 443)));
  WriteSeed(values + "origin", 16,
            test::WriteRecord<url::wirram::OriginDataView>(
                url::Origin::Create(GURL("https://a.test:8443"))));
  WriteRequestSeed<AcceptCHFrameObserver>(values + "request_accept_ch_frame", 17, [](auto& o) {
    o.OnAcceptCHFrameReceived(url::Origin::Create(GURL("https://a.test")),
                              {WebClientHintsType::kDeviceMemory, WebClientHintsType::kDpr},
                              base::DoNothing());
  });
  WriteRequestSeed<FirstPartySetsAccessDelegate>(values + "request_apply_update", 19, [](auto& d) {
    d.ApplyUpdate(FirstPartySetsDelegateUpdate::New());
  });
  WriteRequestSeed<FirstPartySetsAccessDelegate>(values + "request_set_enabled", 20,
                                                 [](auto& d) { d.SetEnabled(true); });

  // Request 7 of the security-policy fuzzer.
  WriteRequestSeed<CrossOriginOpenerPolicyReporter>(
      policies + "request_report_access", 7, [](auto& r) {
        r.ReportAccess(CoopAccessReportType::kAccessToCoopPageFromOpener, "postMessage",
                       SourceLocation::New("https://a.test/s.js", 3u, 4u), "https://b.test/");
      });
}

}  // namespace
}  // namespace network::wirram
