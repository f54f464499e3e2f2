// Cookie records and cookie messages as a less trusted process could send
// them. The first byte picks what the rest is: one cookie record, validated
// and, when valid, read into the network library's types and written again
// (a record that reads must write and validate again); or the payload of
// one request of the cookie interfaces, run through the interface's request
// validator and stub into an implementation that keeps nothing. Nothing
// may crash or read outside the message.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/check.h"
#include "components/content_settings/content_settings.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_access_result.h"
#include "net/cookies/cookie_options.h"
#include "net/cookies/cookie_partition_key_collection.h"
#include "net/cookies/site_for_cookies.h"
#include "services/network/public/cpp/cookie_manager_wirram_traits.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/cookie_access_observer.wirram.h"
#include "services/network/public/wirram/cookie_manager.wirram.h"
#include "services/network/public/wirram/restricted_cookie_manager.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

namespace nw = ::network::wirram;
using Rules = std::vector<ContentSettingPatternSource>;

template <typename View, typename T>
void CheckRecord(wirra::Message& message) {
  using network::test::RecordData;
  if (!network::test::ValidateRecord<RecordData<View, T>>(message))
    return;
  T value;
  if (!network::test::ReadRecord<View>(message, &value))
    return;
  using Data = RecordData<View, T>;
  wirra::Message again = network::test::WriteRecord<View>(value);
  CHECK(network::test::ValidateRecord<Data>(again));
}

class NullCookieManager : public nw::CookieManager {
 public:
  void GetAllCookies(GetAllCookiesCallback) override {}
  void GetAllCookiesWithAccessSemantics(GetAllCookiesWithAccessSemanticsCallback) override {}
  void GetCookieList(const GURL&,
                     const net::CookieOptions&,
                     const net::CookiePartitionKeyCollection&,
                     GetCookieListCallback) override {}
  void SetCanonicalCookie(const net::CanonicalCookie&,
                          const GURL&,
                          const net::CookieOptions&,
                          SetCanonicalCookieCallback) override {}
  void DeleteCanonicalCookie(const net::CanonicalCookie&, DeleteCanonicalCookieCallback) override {}
  void DeleteCookies(nw::CookieDeletionFilterPtr, DeleteCookiesCallback) override {}
  void DeleteSessionOnlyCookies(DeleteSessionOnlyCookiesCallback) override {}
  void AddUrlChangeListener(const GURL&,
                            const std::optional<std::string>&,
                            wirra::PendingRemote<nw::CookieChangeListener>) override {}
  void AddAllChangesListener(wirra::PendingRemote<nw::CookieChangeListener>) override {}
  void BindAdditionalReceiver(wirra::PendingReceiver<nw::CookieManager>) override {}
  void FlushCookieStore(FlushCookieStoreCallback) override {}
  void AllowFileSchemeCookies(bool, AllowFileSchemeCookiesCallback) override {}
  void SetCookieSettingRules(const Rules&) override {}
  void SignalManager() override {}
  void SetBlockThirdPartyCookies(bool) override {}
  void SetLegacyAccessSettingRules(const Rules&) override {}
  void SetStorageAccessGrantSettings(const Rules&, SetStorageAccessGrantSettingsCallback) override {
  }
};

class NullRestrictedCookieManager : public nw::RestrictedCookieManager {
 public:
  void GetAllForUrl(const GURL&,
                    const net::SiteForCookies&,
                    const url::Origin&,
                    nw::CookieManagerGetOptionsPtr options,
                    GetAllForUrlCallback) override {
    CHECK(options);
  }
  void SetCanonicalCookie(const net::CanonicalCookie&,
                          const GURL&,
                          const net::SiteForCookies&,
                          const url::Origin&,
                          const net::CookieInclusionStatus&,
                          SetCanonicalCookieCallback) override {}
  void AddChangeListener(const GURL&,
                         const net::SiteForCookies&,
                         const url::Origin&,
                         wirra::PendingRemote<nw::CookieChangeListener>,
                         AddChangeListenerCallback) override {}
  void SetCookieFromString(const GURL&,
                           const net::SiteForCookies&,
                           const url::Origin&,
                           const std::string&,
                           SetCookieFromStringCallback) override {}
  void GetCookiesString(const GURL&,
                        const net::SiteForCookies&,
                        const url::Origin&,
                        GetCookiesStringCallback) override {}
  void CookiesEnabledFor(const GURL&,
                         const net::SiteForCookies&,
                         const url::Origin&,
                         CookiesEnabledForCallback) override {}
};

class NullListener : public nw::CookieChangeListener {
 public:
  void NotifyCookieChange(const net::CookieChangeInfo&) override {}
};

class NullObserver : public nw::CookieAccessObserver {
 public:
  void NotifyCookieAccess(nw::CookieAccessDetailsPtr details) override { CHECK(details); }
  void BindAdditionalReceiver(wirra::PendingReceiver<nw::CookieAccessObserver>) override {}
};

class NullResponder : public wirra::MessageReceiver {
 public:
  bool Accept(wirra::Message*) override { return true; }
};

// Validates `message` as `Interface`'s request and dispatches it.
template <typename Interface, typename Impl>
void Dispatch(wirra::Message& message) {
  typename Interface::RequestValidator_ validator;
  if (!validator.Accept(&message))
    return;
  Impl impl;
  if (message.has_flag(wirra::kMessageExpectsResponse)) {
    Interface::StubDispatch_::AcceptWithResponder(&impl, &message,
                                                  std::make_unique<NullResponder>());
  } else {
    Interface::StubDispatch_::Accept(&impl, &message);
  }
}

struct Request {
  uint32_t name;
  bool expects_reply;
  void (*dispatch)(wirra::Message&);
};

#define COOKIE_MANAGER(M, reply)                        \
  {                                                     \
    nw::internal::kCookieManager_##M##_Name, reply,     \
        &Dispatch<nw::CookieManager, NullCookieManager> \
  }
#define RESTRICTED(M)                                                       \
  {                                                                         \
    nw::internal::kRestrictedCookieManager_##M##_Name, true,                \
        &Dispatch<nw::RestrictedCookieManager, NullRestrictedCookieManager> \
  }

constexpr Request kRequests[] = {
    COOKIE_MANAGER(GetAllCookies, true),
    COOKIE_MANAGER(GetCookieList, true),
    COOKIE_MANAGER(SetCanonicalCookie, true),
    COOKIE_MANAGER(DeleteCanonicalCookie, true),
    COOKIE_MANAGER(DeleteCookies, true),
    COOKIE_MANAGER(AddUrlChangeListener, false),
    COOKIE_MANAGER(AllowFileSchemeCookies, true),
    COOKIE_MANAGER(SetCookieSettingRules, false),
    COOKIE_MANAGER(SetStorageAccessGrantSettings, true),
    RESTRICTED(GetAllForUrl),
    RESTRICTED(SetCanonicalCookie),
    RESTRICTED(SetCookieFromString),
    RESTRICTED(GetCookiesString),
    {nw::internal::kCookieChangeListener_NotifyCookieChange_Name, false,
     &Dispatch<nw::CookieChangeListener, NullListener>},
    {nw::internal::kCookieAccessObserver_NotifyCookieAccess_Name, false,
     &Dispatch<nw::CookieAccessObserver, NullObserver>},
};

#undef COOKIE_MANAGER
#undef RESTRICTED

using RecordChecker = void (*)(wirra::Message&);
constexpr RecordChecker kRecords[] = {
    &CheckRecord<nw::CanonicalCookieDataView, net::CanonicalCookie>,
    &CheckRecord<nw::CookieAccessResultDataView, net::CookieAccessResult>,
    &CheckRecord<nw::CookieOptionsDataView, net::CookieOptions>,
    &CheckRecord<nw::CookiePartitionKeyCollectionDataView, net::CookiePartitionKeyCollection>,
    &CheckRecord<nw::CookieChangeInfoDataView, net::CookieChangeInfo>,
    &CheckRecord<nw::CookieAndLineWithAccessResultDataView, net::CookieAndLineWithAccessResult>,
    &CheckRecord<nw::CookieDeletionFilterDataView, nw::CookieDeletionFilter>,
    &CheckRecord<nw::CookieManagerParamsDataView, nw::CookieManagerParams>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9)
    return 0;
  wirra::test::ScopedValidationReportCapture quiet;
  const size_t choice = data[0] % (std::size(kRecords) + std::size(kRequests));
  if (choice < std::size(kRecords)) {
    wirra::Message message(0, 0, 0, 0, nullptr);
    message.payload_buffer()->Allocate(size - 1);
    memcpy(message.mutable_payload(), data + 1, size - 1);
    kRecords[choice](message);
    return 0;
  }
  const Request& request = kRequests[choice - std::size(kRecords)];
  wirra::Message message(request.name, request.expects_reply ? wirra::kMessageExpectsResponse : 0,
                         0, 0, nullptr);
  message.payload_buffer()->Allocate(size - 1);
  memcpy(message.mutable_payload(), data + 1, size - 1);
  request.dispatch(message);
  return 0;
}
