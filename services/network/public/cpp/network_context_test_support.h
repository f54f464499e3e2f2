// Test support for the network context interface: an implementation that
// records which method ran and answers with default values, and one call of
// every method as a sender makes it. Shared by the interface's tests, its
// fuzz target and the writer of that target's seeds.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_NETWORK_CONTEXT_TEST_SUPPORT_H_
#define SERVICES_NETWORK_PUBLIC_CPP_NETWORK_CONTEXT_TEST_SUPPORT_H_

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "net/base/address_list.h"
#include "net/base/host_port_pair.h"
#include "net/base/ip_endpoint.h"
#include "net/base/network_anonymization_key.h"
#include "net/base/network_isolation_key.h"
#include "services/network/public/wirram/network_context.wirram.h"
#include "services/network/public/wirram/url_loader_factory.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"

namespace network::wirram::test {

// A remote or receiver whose other end is dropped: a valid handle to send.
template <typename T>
wirra::PendingRemote<T> AnyRemote() {
  // The call creates a pipe, keeps one end in `remote` and returns the other as a temporary, which
  // is destroyed at the end of that statement. The remote still holds a real handle, so it passes
  // a check for a present endpoint, but nothing will ever answer on it.
  wirra::PendingRemote<T> remote;
  (void)remote.InitWithNewPipeAndPassReceiver();
  return remote;
}
template <typename T>
wirra::PendingReceiver<T> AnyReceiver() {
  // Here the remote end is the local: it is destroyed when the function returns, after the
  // receiver has been handed out. The caller therefore gets a receiver that is valid to send and
  // whose peer is already closed.
  wirra::PendingRemote<T> remote;
  return remote.InitWithNewPipeAndPassReceiver();
}

// Records which method ran and answers every reply with default values.
class RecordingNetworkContext : public NetworkContext {
 public:
  using NetworkContext::AddDomainReliabilityContextForTesting;
  using NetworkContext::EnableStaticKeyPinningForTesting;
  using NetworkContext::ForceDomainReliabilityUploadsForTesting;

  // The number given to Record is the method's position in the interface, and it must equal the
  // key of the same call in EveryMethodCall, since that is how a caller can match a call sent with
  // the call that arrived. The arguments are unnamed and dropped, so an endpoint passed by value
  // is closed when the method returns.
  void SetRemote0(wirra::PendingRemote<wirra::UntypedInterface>) override { Record(0); }
  void CreateURLLoaderFactory(wirra::PendingReceiver<URLLoaderFactory>,
                              wirra::StructPtr<URLLoaderFactoryParams>) override {
    Record(1);
  }
  void Signal2() override { Record(2); }
  void StartObliviousHttpRequest(wirra::StructPtr<ObliviousHttpRequest>,
                                 wirra::PendingRemote<ObliviousHttpClient>) override {
    Record(3);
  }
  void BindReceiver4(wirra::PendingReceiver<wirra::UntypedInterface>) override { Record(4); }
  void CreateRestrictedCookieManager(wirra::PendingReceiver<RestrictedCookieManager>,
                                     RestrictedCookieManagerRole,
                                     const url::Origin&,
                                     wirra::StructPtr<IsolationInfo>,
                                     wirra::PendingRemote<CookieAccessObserver>) override {
    Record(5);
  }
  void BindReceiverForOrigin6(wirra::PendingReceiver<wirra::UntypedInterface>,
                              const url::Origin&) override {
    Record(6);
  }
  void ClearTrustTokenData(wirra::StructPtr<ClearDataFilter>,
                           ClearTrustTokenDataCallback callback) override {
    // Recording comes before replying here and in the other methods with a callback. A sender that
    // has seen its reply can then rely on calls() already holding the number; with the order
    // reversed, it could look too early and miss it.
    Record(7);
    Reply(std::move(callback));
  }
  void GetStoredTrustTokenCounts(GetStoredTrustTokenCountsCallback callback) override {
    Record(8);
    Reply(std::move(callback));
  }
  void DeleteStoredTrustTokens(const url::Origin&,
                               DeleteStoredTrustTokensCallback callback) override {
    Record(9);
    Reply(std::move(callback));
  }
  void SetFlag10(bool) override { Record(10); }
  void ClearNetworkingHistoryBetween(base::Time,
                                     base::Time,
                                     ClearNetworkingHistoryBetweenCallback callback) override {
    Record(11);
    Reply(std::move(callback));
  }
  void ClearHttpCache(base::Time,
                      base::Time,
                      wirra::StructPtr<ClearDataFilter>,
                      ClearHttpCacheCallback callback) override {
    Record(12);
    Reply(std::move(callback));
  }
  void ComputeHttpCacheSize(base::Time,
                            base::Time,
                            ComputeHttpCacheSizeCallback callback) override {
    Record(13);
    Reply(std::move(callback));
  }
  void PassUrlRecord14(const GURL&,
                       const std::string&,
                       const net::NetworkIsolationKey&,
                       bool,
                       bool) override {
    Record(14);
  }
  void ClearHostCache(wirra::StructPtr<ClearDataFilter>, ClearHostCacheCallback callback) override {
    Record(15);
    Reply(std::move(callback));
  }
  void ClearHttpAuthCache(base::Time, base::Time, ClearHttpAuthCacheCallback callback) override {
    Record(16);
    Reply(std::move(callback));
  }
  void ClearReportingCacheReports(wirra::StructPtr<ClearDataFilter>,
                                  ClearReportingCacheReportsCallback callback) override {
    Record(17);
    Reply(std::move(callback));
  }
  void ClearReportingCacheClients(wirra::StructPtr<ClearDataFilter>,
                                  ClearReportingCacheClientsCallback callback) override {
    Record(18);
    Reply(std::move(callback));
  }
  void ClearNetworkErrorLogging(wirra::StructPtr<ClearDataFilter>,
                                ClearNetworkErrorLoggingCallback callback) override {
    Record(19);
    Reply(std::move(callback));
  }
  void ClearDomainReliability(wirra::StructPtr<ClearDataFilter>,
                              NetworkContext_DomainReliabilityClearMode,
                              ClearDomainReliabilityCallback callback) override {
    Record(20);
    Reply(std::move(callback));
  }
  // The one method that keeps an argument, so that a test can compare the map that arrived with
  // the map that was sent. A later call replaces the stored map as a whole and does not merge into
  // it.
  void SetReportingEndpoints(base::UnguessableToken,
                             const url::Origin&,
                             wirra::StructPtr<IsolationInfo>,
                             const base::flat_map<std::string, std::string>& endpoints) override {
    Record(21);
    // Record has taken and released lock_ by now, so it can be taken again. Calling Record while
    // holding it would deadlock, because base::Lock is not recursive. The two steps are separate,
    // so another thread may briefly see 21 in calls() while endpoints() still returns the earlier
    // map.
    base::AutoLock hold(lock_);
    endpoints_ = endpoints;
  }
  void ReleaseReportingSource(base::UnguessableToken) override { Record(22); }
  void QueueReport(const std::string&,
                   const std::string&,
                   const GURL&,
                   std::optional<base::UnguessableToken>,
                   const net::NetworkAnonymizationKey&,
                   const std::optional<std::string>&,
                   base::Value::Dict) override {
    Record(23);
  }
  void QueueSignedExchangeReport(wirra::StructPtr<SignedExchangeReport>,
                                 const net::NetworkAnonymizationKey&) override {
    Record(24);
  }
  void CloseAllConnections(CloseAllConnectionsCallback callback) override {
    Record(25);
    Reply(std::move(callback));
  }
  void CloseIdleConnections(CloseIdleConnectionsCallback callback) override {
    Record(26);
    Reply(std::move(callback));
  }
  void SetNetworkConditions(base::UnguessableToken, wirra::StructPtr<NetworkConditions>) override {
    Record(27);
  }
  void SetText28(const std::string&) override { Record(28); }
  void SetFlag29(bool) override { Record(29); }
  void SetFlag30(bool) override { Record(30); }
  void SetCTPolicy(wirra::StructPtr<CTPolicy>) override { Record(31); }
  void BindReceiverWithRemote32(wirra::PendingReceiver<wirra::UntypedInterface>,
                                wirra::PendingRemote<wirra::UntypedInterface>) override {
    Record(32);
  }
  void CreateTCPServerSocket(const net::IPEndPoint&,
                             int32_t,
                             const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
                             wirra::PendingReceiver<TCPServerSocket>,
                             CreateTCPServerSocketCallback callback) override {
    Record(33);
    Reply(std::move(callback));
  }
  void CreateTCPConnectedSocket(const std::optional<net::IPEndPoint>&,
                                const net::AddressList&,
                                wirra::StructPtr<TCPConnectedSocketOptions>,
                                const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
                                wirra::PendingReceiver<TCPConnectedSocket>,
                                wirra::PendingRemote<SocketObserver>,
                                CreateTCPConnectedSocketCallback callback) override {
    Record(34);
    Reply(std::move(callback));
  }
  void CreateTCPBoundSocket(const net::IPEndPoint&,
                            const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
                            wirra::PendingReceiver<TCPBoundSocket>,
                            CreateTCPBoundSocketCallback callback) override {
    Record(35);
    Reply(std::move(callback));
  }
  void BindReceiver36(wirra::PendingReceiver<wirra::UntypedInterface>) override { Record(36); }
  void PassUrlWithClient37(const GURL&,
                           const net::NetworkAnonymizationKey&,
                           wirra::PendingRemote<wirra::UntypedInterface>) override {
    Record(37);
  }
  void ForceReloadProxyConfig(ForceReloadProxyConfigCallback callback) override {
    Record(38);
    Reply(std::move(callback));
  }
  void ClearBadProxiesCache(ClearBadProxiesCacheCallback callback) override {
    Record(39);
    Reply(std::move(callback));
  }
  void CreateWebSocket(const GURL&,
                       const std::vector<std::string>&,
                       const net::SiteForCookies&,
                       wirra::StructPtr<IsolationInfo>,
                       std::vector<wirra::StructPtr<HttpHeader>>,
                       int32_t,
                       const url::Origin&,
                       int32_t,
                       const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
                       wirra::PendingRemote<WebSocketHandshakeClient>,
                       wirra::PendingRemote<URLLoaderNetworkServiceObserver>,
                       wirra::PendingRemote<wirra::UntypedInterface>,
                       wirra::PendingRemote<wirra::UntypedInterface>,
                       std::optional<base::UnguessableToken>) override {
    Record(40);
  }
  void CreateWebTransport(const GURL&,
                          const url::Origin&,
                          const net::NetworkAnonymizationKey&,
                          std::vector<wirra::StructPtr<WebTransportCertificateFingerprint>>,
                          wirra::PendingRemote<WebTransportHandshakeClient>) override {
    Record(41);
  }
  void BindReceiver42(wirra::PendingReceiver<wirra::UntypedInterface>) override { Record(42); }
  void PassCountForUrl43(int32_t, const GURL&, bool, const net::NetworkAnonymizationKey&) override {
    Record(43);
  }
  void BindReceiverPair44(const net::NetworkAnonymizationKey&,
                          wirra::PendingRemote<wirra::UntypedInterface>,
                          wirra::PendingReceiver<wirra::UntypedInterface>,
                          wirra::PendingReceiver<wirra::UntypedInterface>) override {
    Record(44);
  }
  void BindReceiver45(wirra::PendingReceiver<wirra::UntypedInterface>) override { Record(45); }
  void ResolveHost(wirra::StructPtr<HostResolverHost>,
                   const net::NetworkAnonymizationKey&,
                   wirra::StructPtr<ResolveHostParameters>,
                   wirra::PendingRemote<ResolveHostClient>) override {
    Record(46);
  }
  void CreateHostResolver(const std::optional<net::DnsConfigOverrides>&,
                          wirra::PendingReceiver<HostResolver>) override {
    Record(47);
  }
  // The certificate comes as a reference-counted pointer and is not looked at, so a null one, as
  // EveryMethodCall sends, is fine here. The reply carries default values whatever was asked.
  void VerifyCertForSignedExchange(::scoped_refptr<net::X509Certificate>,
                                   const GURL&,
                                   const net::NetworkAnonymizationKey&,
                                   const std::string&,
                                   const std::string&,
                                   VerifyCertForSignedExchangeCallback callback) override {
    Record(48);
    Reply(std::move(callback));
  }
  void AddHSTS(const std::string&, base::Time, bool, AddHSTSCallback callback) override {
    Record(49);
    Reply(std::move(callback));
  }
  void IsHSTSActiveForHost(const std::string&, IsHSTSActiveForHostCallback callback) override {
    Record(50);
    Reply(std::move(callback));
  }
  void GetHSTSState(const std::string&, GetHSTSStateCallback callback) override {
    Record(51);
    Reply(std::move(callback));
  }
  void SetCorsOriginAccessListsForOrigin(
      const url::Origin&,
      std::vector<wirra::StructPtr<CorsOriginPattern>>,
      std::vector<wirra::StructPtr<CorsOriginPattern>>,
      SetCorsOriginAccessListsForOriginCallback callback) override {
    Record(52);
    Reply(std::move(callback));
  }
  void DeleteDynamicDataForHost(const std::string&,
                                DeleteDynamicDataForHostCallback callback) override {
    Record(53);
    Reply(std::move(callback));
  }
  void SetFlag54(bool) override { Record(54); }
  void SaveHttpAuthCacheProxyEntries(SaveHttpAuthCacheProxyEntriesCallback callback) override {
    Record(55);
    // This picks the non-template Reply overload below, which answers with a fresh token. The
    // callback's type decides that, not the method's name.
    Reply(std::move(callback));
  }
  void LoadHttpAuthCacheProxyEntries(base::UnguessableToken,
                                     LoadHttpAuthCacheProxyEntriesCallback callback) override {
    Record(56);
    Reply(std::move(callback));
  }
  void AddAuthCacheEntry(const net::AuthChallengeInfo&,
                         const net::NetworkAnonymizationKey&,
                         const net::AuthCredentials&,
                         AddAuthCacheEntryCallback callback) override {
    Record(57);
    Reply(std::move(callback));
  }
  void SetFlag58(bool) override { Record(58); }
  void LookupServerBasicAuthCredentials(
      const GURL&,
      const net::NetworkAnonymizationKey&,
      LookupServerBasicAuthCredentialsCallback callback) override {
    Record(59);
    Reply(std::move(callback));
  }
  // Overriding one form of a method hides the base class's other overloads of that name. The
  // using-declarations at the top of the class bring them back, so they stay callable through this
  // type.
  void EnableStaticKeyPinningForTesting(
      EnableStaticKeyPinningForTestingCallback callback) override {
    Record(60);
    Reply(std::move(callback));
  }
  void VerifyCertificateForTesting(::scoped_refptr<net::X509Certificate>,
                                   const std::string&,
                                   const std::string&,
                                   const std::string&,
                                   VerifyCertificateForTestingCallback callback) override {
    Record(61);
    Reply(std::move(callback));
  }
  void AddDomainReliabilityContextForTesting(
      const url::Origin&,
      const GURL&,
      AddDomainReliabilityContextForTestingCallback callback) override {
    Record(62);
    Reply(std::move(callback));
  }
  void ForceDomainReliabilityUploadsForTesting(
      ForceDomainReliabilityUploadsForTestingCallback callback) override {
    Record(63);
    Reply(std::move(callback));
  }
  void Signal64() override { Record(64); }
  void SetSCTAuditingMode(SCTAuditingMode) override { Record(65); }
  void SetRemote66(wirra::PendingRemote<wirra::UntypedInterface>) override { Record(66); }

  // Returns a copy made under the lock, so the caller can go through it while further calls arrive
  // on another thread. The numbers are in order of arrival, and a method that ran twice appears
  // twice.
  std::vector<int> calls() {
    base::AutoLock hold(lock_);
    return calls_;
  }
  // Also a copy under the lock. It is empty until SetReportingEndpoints has run, and also after a
  // call that passed an empty map, so check calls() for 21 to tell the two apart.
  base::flat_map<std::string, std::string> endpoints() {
    base::AutoLock hold(lock_);
    return endpoints_;
  }

 private:
  // Takes lock_ itself, so no caller may hold it already.
  void Record(int method) {
    base::AutoLock hold(lock_);
    calls_.push_back(method);
  }
  // Args is deduced from the callback's signature, so this one template serves callbacks of
  // different shapes. A callback without arguments is run with none.
  template <typename... Args>
  void Reply(base::OnceCallback<void(Args...)> callback) {
    // Stripping const and reference gives a type that can be constructed, and the empty
    // parentheses value-initialize it. For a callback taking (int32_t, const
    // std::optional<std::string>&), this runs it with 0 and an empty optional. The temporaries
    // live until Run returns, so binding them to reference parameters is fine. Run needs an rvalue
    // because a OnceCallback is used up by running.
    std::move(callback).Run(std::remove_cvref_t<Args>()...);
  }
  // A default-constructed base::UnguessableToken is empty, and an empty token is not a proper
  // value to send, so the template's default would not do. With an equally good match, overload
  // resolution prefers this non-template function. Another callback with the very same signature
  // would come here too.
  void Reply(SaveHttpAuthCacheProxyEntriesCallback callback) {
    std::move(callback).Run(base::UnguessableToken::Create());
  }

  // Guards calls_ and endpoints_, which the methods write and the two accessors read, possibly on
  // different threads.
  base::Lock lock_;
  std::vector<int> calls_;
  base::flat_map<std::string, std::string> endpoints_;
};

// A reply callback of type `Callback` that only counts its run.
template <typename Callback>
struct Counted;
// Matching on the OnceCallback type is what recovers Args from a callback alias. The primary
// template is declared but not defined, so using Counted with any other type fails to compile.
template <typename... Args>
struct Counted<base::OnceCallback<void(Args...)>> {
  // The lambda captures nothing, as BindOnce expects, and gets the counter as a bound argument. It
  // accepts the reply's values and ignores them. The pointer is not owned, so the int must outlive
  // the callback. The increment takes no lock, so run the replies and read the count on one
  // thread, or synchronize them otherwise. A callback destroyed without running adds nothing.
  static base::OnceCallback<void(Args...)> Make(int* runs) {
    return base::BindOnce([](int* runs, Args...) { ++*runs; }, runs);
  }
};

// One call of every method (0 to 66, in order) through `c`, each with the
// least its validator accepts: required records present, required
// endpoints valid, optional ones absent. Each reply that arrives counts
// into `*replies` (33 in all).
inline std::vector<std::pair<int, std::function<void()>>> EveryMethodCall(NetworkContext* c,
                                                                          int* replies) {
  // These locals are captured by copy in the closures below, so the returned functions stay usable
  // after this function returns. `c` and `replies` are copied only as pointers: the context and
  // the counter must both outlive every function in the list.
  const GURL url("https://a.example/path");
  const url::Origin origin = url::Origin::Create(url);
  const net::NetworkAnonymizationKey nak;
  const net::IPEndPoint endpoint(net::IPAddress(127, 0, 0, 1), 80);
  // Created once and shared by calls 21, 22, 27 and 56, so within one list the source released by
  // 22 is the one that 21 registered.
  const base::UnguessableToken token = base::UnguessableToken::Create();
  // Used as both start and end wherever a method takes a time range, as in 11, 12, 13 and 16.
  const base::Time time = base::Time::UnixEpoch();
  // A lambda and not a stored record, so each use gets a record of its own. A record captured by a
  // [=] closure would be const inside it and could not be moved into a request.
  auto tag = [] { return TrafficAnnotationTag::New(7u); };
  using Untyped = wirra::UntypedInterface;
  using C = NetworkContext;
  int* r = replies;
  // The elements are copied out of the initializer list, and std::function needs copyable closures
  // anyway, so move-only arguments cannot be captured. Each body builds its remotes, receivers,
  // records and callbacks when it runs, which also means that an entry can be run more than once.
  // Of the 67 entries, the 33 with a Counted callback can each add one to the counter per run; the
  // other 34 leave it alone.
  return {
      {0, [=] { c->SetRemote0(AnyRemote<Untyped>()); }},
      {1,
       [=] {
         auto params = URLLoaderFactoryParams::New();
         // New() alone would leave this nested record null, and it is among the records the
         // validator requires.
         params->isolation_info = IsolationInfo::New();
         c->CreateURLLoaderFactory(AnyReceiver<URLLoaderFactory>(), std::move(params));
       }},
      {2, [=] { c->Signal2(); }},
      {3,
       [=] {
         auto request = ObliviousHttpRequest::New();
         // `url` before `::` names the namespace, although a local GURL has the same name: lookup
         // there considers only namespaces, types and templates. In `url.spec()` it is the
         // captured GURL.
         request->relay_url = url::wirram::Url::New(url.spec());
         request->traffic_annotation = tag();
         request->resource_url = url::wirram::Url::New(url.spec());
         request->method = "POST";
         c->StartObliviousHttpRequest(std::move(request), AnyRemote<ObliviousHttpClient>());
       }},
      {4, [=] { c->BindReceiver4(AnyReceiver<Untyped>()); }},
      {5,
       [=] {
         // The final {} is an empty PendingRemote, meaning that no cookie observer is sent.
         c->CreateRestrictedCookieManager(AnyReceiver<RestrictedCookieManager>(),
                                          RestrictedCookieManagerRole::NETWORK, origin,
                                          IsolationInfo::New(), {});
       }},
      {6, [=] { c->BindReceiverForOrigin6(AnyReceiver<Untyped>(), origin); }},
      {7,
       [=] { c->ClearTrustTokenData(nullptr, Counted<C::ClearTrustTokenDataCallback>::Make(r)); }},
      {8,
       [=] {
         c->GetStoredTrustTokenCounts(Counted<C::GetStoredTrustTokenCountsCallback>::Make(r));
       }},
      {9,
       [=] {
         c->DeleteStoredTrustTokens(origin, Counted<C::DeleteStoredTrustTokensCallback>::Make(r));
       }},
      {10, [=] { c->SetFlag10(true); }},
      {11,
       [=] {
         c->ClearNetworkingHistoryBetween(
             time, time, Counted<C::ClearNetworkingHistoryBetweenCallback>::Make(r));
       }},
      {12,
       [=] {
         // The null filter stands for an absent optional record, as in 7 and 17 to 20.
         c->ClearHttpCache(time, time, nullptr, Counted<C::ClearHttpCacheCallback>::Make(r));
       }},
      {13,
       [=] {
         c->ComputeHttpCacheSize(time, time, Counted<C::ComputeHttpCacheSizeCallback>::Make(r));
       }},
      {14, [=] { c->PassUrlRecord14(url, "text", net::NetworkIsolationKey(), true, false); }},
      {15,
       [=] {
         // The one call among those with a filter that sends a record and not nullptr, so the
         // fields of ClearDataFilter are written to the message here.
         c->ClearHostCache(ClearDataFilter::New(), Counted<C::ClearHostCacheCallback>::Make(r));
       }},
      {16,
       [=] { c->ClearHttpAuthCache(time, time, Counted<C::ClearHttpAuthCacheCallback>::Make(r)); }},
      {17,
       [=] {
         c->ClearReportingCacheReports(nullptr,
                                       Counted<C::ClearReportingCacheReportsCallback>::Make(r));
       }},
      {18,
       [=] {
         c->ClearReportingCacheClients(nullptr,
                                       Counted<C::ClearReportingCacheClientsCallback>::Make(r));
       }},
      {19,
       [=] {
         c->ClearNetworkErrorLogging(nullptr,
                                     Counted<C::ClearNetworkErrorLoggingCallback>::Make(r));
       }},
      {20,
       [=] {
         c->ClearDomainReliability(nullptr, C::DomainReliabilityClearMode::CLEAR_BEACONS,
                                   Counted<C::ClearDomainReliabilityCallback>::Make(r));
       }},
      {21,
       [=] {
         // The map has a single entry, with the key "default". Sent to a RecordingNetworkContext,
         // the same pair can afterwards be read back from endpoints().
         c->SetReportingEndpoints(token, origin, IsolationInfo::New(),
                                  {{"default", "https://a.example/reports"}});
       }},
      {22, [=] { c->ReleaseReportingSource(token); }},
      {23,
       [=] {
         // The two std::nullopt arguments are the optional token and the optional string. The
         // dictionary is not optional, so an empty one is sent.
         c->QueueReport("type", "group", url, std::nullopt, nak, std::nullopt, base::Value::Dict());
       }},
      {24,
       [=] {
         auto report = SignedExchangeReport::New();
         c->QueueSignedExchangeReport(std::move(report), nak);
       }},
      {25, [=] { c->CloseAllConnections(Counted<C::CloseAllConnectionsCallback>::Make(r)); }},
      {26, [=] { c->CloseIdleConnections(Counted<C::CloseIdleConnectionsCallback>::Make(r)); }},
      {27, [=] { c->SetNetworkConditions(token, nullptr); }},
      {28, [=] { c->SetText28("text"); }},
      {29, [=] { c->SetFlag29(true); }},
      {30, [=] { c->SetFlag30(false); }},
      {31, [=] { c->SetCTPolicy(CTPolicy::New()); }},
      {32, [=] { c->BindReceiverWithRemote32(AnyReceiver<Untyped>(), {}); }},
      {33,
       [=] {
         c->CreateTCPServerSocket(endpoint, 5, tag(), AnyReceiver<TCPServerSocket>(),
                                  Counted<C::CreateTCPServerSocketCallback>::Make(r));
       }},
      {34,
       [=] {
         // The parameters that may be absent are left out: the optional endpoint, the options
         // record and the observer remote. The address list is given one entry, and the annotation
         // and the socket receiver are real.
         c->CreateTCPConnectedSocket(std::nullopt, net::AddressList(endpoint), nullptr, tag(),
                                     AnyReceiver<TCPConnectedSocket>(), {},
                                     Counted<C::CreateTCPConnectedSocketCallback>::Make(r));
       }},
      {35,
       [=] {
         c->CreateTCPBoundSocket(endpoint, tag(), AnyReceiver<TCPBoundSocket>(),
                                 Counted<C::CreateTCPBoundSocketCallback>::Make(r));
       }},
      {36, [=] { c->BindReceiver36(AnyReceiver<Untyped>()); }},
      {37, [=] { c->PassUrlWithClient37(url, nak, AnyRemote<Untyped>()); }},
      {38, [=] { c->ForceReloadProxyConfig(Counted<C::ForceReloadProxyConfigCallback>::Make(r)); }},
      {39, [=] { c->ClearBadProxiesCache(Counted<C::ClearBadProxiesCacheCallback>::Make(r)); }},
      {40,
       [=] {
         // Several arguments are bare braces, so count positions when editing. The {} after the
         // isolation info is an empty header list; the three after the handshake client are empty
         // remotes, namely the network service observer and two untyped ones. Only the handshake
         // client is a live handle.
         c->CreateWebSocket(url, {"chat"}, net::SiteForCookies(), IsolationInfo::New(), {}, 3,
                            origin, 0, tag(), AnyRemote<WebSocketHandshakeClient>(), {}, {}, {},
                            std::nullopt);
       }},
      {41,
       [=] {
         // The {} is an empty list of certificate fingerprints. The list itself is still sent,
         // only without elements.
         c->CreateWebTransport(url, origin, nak, {}, AnyRemote<WebTransportHandshakeClient>());
       }},
      {42, [=] { c->BindReceiver42(AnyReceiver<Untyped>()); }},
      {43, [=] { c->PassCountForUrl43(-3, url, true, nak); }},
      {44,
       [=] {
         // Each Any call makes its own pipe, so the remote and the two receivers are unrelated to
         // one another.
         c->BindReceiverPair44(nak, AnyRemote<Untyped>(), AnyReceiver<Untyped>(),
                               AnyReceiver<Untyped>());
       }},
      {45, [=] { c->BindReceiver45(AnyReceiver<Untyped>()); }},
      {46,
       [=] {
         // HostResolverHost is built through the factory for its host-and-port alternative, so
         // that is the form of host this call covers. The null argument is the optional parameters
         // record.
         c->ResolveHost(HostResolverHost::NewHostPortPair(net::HostPortPair("a.example", 443)), nak,
                        nullptr, AnyRemote<ResolveHostClient>());
       }},
      {47, [=] { c->CreateHostResolver(std::nullopt, AnyReceiver<HostResolver>()); }},
      {48,
       [=] {
         c->VerifyCertForSignedExchange(nullptr, url, nak, "", "",
                                        Counted<C::VerifyCertForSignedExchangeCallback>::Make(r));
       }},
      {49, [=] { c->AddHSTS("a.example", time, true, Counted<C::AddHSTSCallback>::Make(r)); }},
      {50,
       [=] {
         c->IsHSTSActiveForHost("a.example", Counted<C::IsHSTSActiveForHostCallback>::Make(r));
       }},
      {51, [=] { c->GetHSTSState("a.example", Counted<C::GetHSTSStateCallback>::Make(r)); }},
      {52,
       [=] {
         // Both pattern lists are sent empty, so no CorsOriginPattern is written or read by this
         // call.
         c->SetCorsOriginAccessListsForOrigin(
             origin, {}, {}, Counted<C::SetCorsOriginAccessListsForOriginCallback>::Make(r));
       }},
      {53,
       [=] {
         c->DeleteDynamicDataForHost("a.example",
                                     Counted<C::DeleteDynamicDataForHostCallback>::Make(r));
       }},
      {54, [=] { c->SetFlag54(true); }},
      {55,
       [=] {
         // With a RecordingNetworkContext, the reply holds a newly created token, and Counted
         // ignores its value, so this counts one like the others.
         c->SaveHttpAuthCacheProxyEntries(
             Counted<C::SaveHttpAuthCacheProxyEntriesCallback>::Make(r));
       }},
      {56,
       [=] {
         c->LoadHttpAuthCacheProxyEntries(
             token, Counted<C::LoadHttpAuthCacheProxyEntriesCallback>::Make(r));
       }},
      {57,
       [=] {
         // Default-constructed challenge and credentials suffice, since both are passed by value
         // types that have no null state.
         c->AddAuthCacheEntry(net::AuthChallengeInfo(), nak, net::AuthCredentials(),
                              Counted<C::AddAuthCacheEntryCallback>::Make(r));
       }},
      {58, [=] { c->SetFlag58(false); }},
      {59,
       [=] {
         c->LookupServerBasicAuthCredentials(
             url, nak, Counted<C::LookupServerBasicAuthCredentialsCallback>::Make(r));
       }},
      {60,
       [=] {
         // Passing a callback selects this form among the overloads of the name. The same holds
         // for 62 and 63.
         c->EnableStaticKeyPinningForTesting(
             Counted<C::EnableStaticKeyPinningForTestingCallback>::Make(r));
       }},
      {61,
       [=] {
         c->VerifyCertificateForTesting(nullptr, "a.example", "", "",
                                        Counted<C::VerifyCertificateForTestingCallback>::Make(r));
       }},
      {62,
       [=] {
         c->AddDomainReliabilityContextForTesting(
             origin, url, Counted<C::AddDomainReliabilityContextForTestingCallback>::Make(r));
       }},
      {63,
       [=] {
         c->ForceDomainReliabilityUploadsForTesting(
             Counted<C::ForceDomainReliabilityUploadsForTestingCallback>::Make(r));
       }},
      {64, [=] { c->Signal64(); }},
      {65, [=] { c->SetSCTAuditingMode(SCTAuditingMode::kTormesk); }},
      {66, [=] { c->SetRemote66(AnyRemote<Untyped>()); }},
  };
}

}  // namespace network::wirram::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_NETWORK_CONTEXT_TEST_SUPPORT_H_
