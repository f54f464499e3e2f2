// Cookie records and cookie messages as a less trusted process could send
// them. The first byte picks what the rest is: one cookie record, validated
// and, when valid, read into the network library's types and written again
// (a record that reads must write and validate again); or the payload of
// one request of the cookie interfaces, run through the interface's request
// validator and stub into an implementation that keeps nothing. Nothing
// may crash or read outside the message.
#include <stddef.h>
#include <stdint.h>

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
#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/wirram/cookie_access_observer.wirram.h"
#include "services/network/public/wirram/cookie_manager.wirram.h"
#include "services/network/public/wirram/restricted_cookie_manager.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

namespace nw = ::network::wirram;
using Rules = std::vector<ContentSettingPatternSource>;

// Takes the cookie manager's requests and does nothing with them. The stub has decoded the
// arguments by the time a method is called, and that decoding is what the fuzzer is after. Methods
// with no row in kRequests, such as FlushCookieStore, are here to complete the interface.
class NullCookieManager : public nw::CookieManager {
 public:
  // The callback is destroyed unrun when the method returns, here and in the other methods that
  // take one, so no reply comes from this class.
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
  // Takes no callback, so its row in kRequests says false for the reply. The pending remote is
  // dropped on return and no listener is ever notified.
  void AddUrlChangeListener(const GURL&,
                            const std::optional<std::string>&,
                            wirra::PendingRemote<nw::CookieChangeListener>) override {}
  void AddAllChangesListener(wirra::PendingRemote<nw::CookieChangeListener>) override {}
  void BindAdditionalReceiver(wirra::PendingReceiver<nw::CookieManager>) override {}
  void FlushCookieStore(FlushCookieStoreCallback) override {}
  void AllowFileSchemeCookies(bool, AllowFileSchemeCookiesCallback) override {}
  // One request carries a whole list of rules, so array and element decoding are both reached
  // through it. There is no callback here either.
  void SetCookieSettingRules(const Rules&) override {}
  void SignalManager() override {}
  void SetBlockThirdPartyCookies(bool) override {}
  void SetLegacyAccessSettingRules(const Rules&) override {}
  void SetStorageAccessGrantSettings(const Rules&, SetStorageAccessGrantSettingsCallback) override {
  }
};

// The same for the restricted interface. All its methods take a callback, which is why the
// RESTRICTED macro can fix the reply flag to true. AddChangeListener and CookiesEnabledFor have no
// row in kRequests.
class NullRestrictedCookieManager : public nw::RestrictedCookieManager {
 public:
  void GetAllForUrl(const GURL&,
                    const net::SiteForCookies&,
                    const url::Origin&,
                    nw::CookieManagerGetOptionsPtr options,
                    GetAllForUrlCallback) override {
    // The options arrive as a struct pointer that an implementation would dereference. A null one
    // that got through the validator and the stub ends the run here and shows up as a crash.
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

// Receives change notifications, so the fuzzer also covers messages that a listener gets, not only
// those a manager gets. The change info is decoded before the call and then ignored.
class NullListener : public nw::CookieChangeListener {
 public:
  void NotifyCookieChange(const net::CookieChangeInfo&) override {}
};

// Receives access notifications. Only NotifyCookieAccess has a row in kRequests.
class NullObserver : public nw::CookieAccessObserver {
 public:
  // As with the options above, a null struct must have been refused before the call, and the CHECK
  // makes a miss visible.
  void NotifyCookieAccess(nw::CookieAccessDetailsPtr details) override { CHECK(details); }
  void BindAdditionalReceiver(wirra::PendingReceiver<nw::CookieAccessObserver>) override {}
};

// One row of kRequests: the message name, whether the request expects a reply, and the function
// that dispatches it to a fresh interface and implementation pair given as template arguments. M
// is pasted into the name constant, so GetAllCookies gives kCookieManager_GetAllCookies_Name and a
// misspelt method does not compile.
#define COOKIE_MANAGER(M, reply)                                              \
  {                                                                           \
    nw::internal::kCookieManager_##M##_Name, reply,                           \
        &network::test::DispatchRequest<nw::CookieManager, NullCookieManager> \
  }
// The same row for the restricted interface, without a reply argument because it would be true
// each time.
#define RESTRICTED(M)                                                                             \
  {                                                                                               \
    nw::internal::kRestrictedCookieManager_##M##_Name, true,                                      \
        &network::test::DispatchRequest<nw::RestrictedCookieManager, NullRestrictedCookieManager> \
  }

// The requests the fuzzer can send. The reply flag must match the method's signature: true where
// it takes a callback, as GetCookieList does, and false where it does not, as with
// SetCookieSettingRules. The last two rows are written out because their interfaces have one row
// each. Adding or moving rows can change which one a saved input's first byte picks.
constexpr network::test::FuzzRequest kRequests[] = {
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
     &network::test::DispatchRequest<nw::CookieChangeListener, NullListener>},
    {nw::internal::kCookieAccessObserver_NotifyCookieAccess_Name, false,
     &network::test::DispatchRequest<nw::CookieAccessObserver, NullObserver>},
};

#undef COOKIE_MANAGER
#undef RESTRICTED

// Each row pairs a record's data view with the type it is read into. The last two read into
// generated nw structs, the others into the network library's types. A single partition key has no
// row of its own and is reached as an element of the collection.
constexpr network::test::RecordChecker kRecords[] = {
    &network::test::CheckRecordRewrites<nw::CanonicalCookieDataView, net::CanonicalCookie>,
    &network::test::CheckRecordRewrites<nw::CookieAccessResultDataView, net::CookieAccessResult>,
    &network::test::CheckRecordRewrites<nw::CookieOptionsDataView, net::CookieOptions>,
    &network::test::CheckRecordRewrites<nw::CookiePartitionKeyCollectionDataView,
                                        net::CookiePartitionKeyCollection>,
    &network::test::CheckRecordRewrites<nw::CookieChangeInfoDataView, net::CookieChangeInfo>,
    &network::test::CheckRecordRewrites<nw::CookieAndLineWithAccessResultDataView,
                                        net::CookieAndLineWithAccessResult>,
    &network::test::CheckRecordRewrites<nw::CookieDeletionFilterDataView, nw::CookieDeletionFilter>,
    &network::test::CheckRecordRewrites<nw::CookieManagerParamsDataView, nw::CookieManagerParams>,
};

}  // namespace

// Entry point that libFuzzer looks up by this exact name, hence the C linkage. It is called again
// and again in one process, and the input can be empty, with size 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The tables are passed as pointers, which lose their length, so each goes with its std::size
  // and new rows are picked up without a change here.
  return network::test::RunRecordAndRequestFuzzInput(kRecords, std::size(kRecords), kRequests,
                                                     std::size(kRequests), data, size);
}
