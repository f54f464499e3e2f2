// A network request as a client builds it: what to fetch and how, its
// headers and body, and the parameters only trusted clients may set.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/unguessable_token.h"
#include "net/cookies/site_for_cookies.h"
#include "net/http/http_request_headers.h"
#include "net/base/request_priority.h"
#include "net/log/net_log_source.h"
#include "net/url_request/referrer_policy.h"
#include "services/network/public/cpp/client_security_state.h"
#include "services/network/public/cpp/resource_request_body.h"
#include "services/network/public/wirram/accept_ch_frame_observer.wirram.h"
#include "services/network/public/wirram/cookie_access_observer.wirram.h"
#include "services/network/public/wirram/cors.wirram-shared.h"
#include "services/network/public/wirram/devtools_observer.wirram.h"
#include "services/network/public/wirram/fetch_api.wirram-shared.h"
#include "services/network/public/wirram/ip_address_space.wirram-shared.h"
#include "services/network/public/wirram/isolation_info.wirram.h"
#include "services/network/public/wirram/referrer_policy.wirram-shared.h"
#include "services/network/public/wirram/request_priority.wirram-shared.h"
#include "services/network/public/wirram/source_type.wirram-shared.h"
#include "services/network/public/wirram/trust_tokens.wirram.h"
#include "services/network/public/wirram/url_loader_network_service_observer.wirram.h"
#include "services/network/public/wirram/web_bundle_handle.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/pending_remote.h"

namespace network {

// Gathers in one move-only object what is needed to start a fetch: plain values with defaults, a
// shared body and optional groups of parameters. A client fills the fields directly, with no
// method here checking them, and hands the request on by moving it. Optional parts are held as
// std::optional or as a pointer that may be null, so a reader must test for presence before use.
// TrustedParams and WebBundleTokenParams carry pending remotes, which have one owner at a time and
// make the whole request move-only. The body is reference counted instead, so several requests can
// hold the same one.
struct ResourceRequest {
  // Set only by trusted clients. Its observers are handed over when the
  // request is written into a message.
  struct TrustedParams {
    TrustedParams();
    TrustedParams(TrustedParams&&) noexcept;
    TrustedParams& operator=(TrustedParams&&) noexcept;
    ~TrustedParams();

    // The default constructor fills this, so it is non-null in a new TrustedParams; code that
    // assigns it or moves it away takes over that guarantee.
    wirram::IsolationInfoPtr isolation_info;
    bool disable_secure_dns = false;
    bool has_user_activation = false;
    bool allow_cookies_from_browser = false;
    // A default pending remote is bound to nothing, so an observer that was never set shows as
    // is_valid() being false. Moving one out leaves the field in that same state.
    wirra::PendingRemote<wirram::CookieAccessObserver> cookie_observer;
    wirra::PendingRemote<wirram::URLLoaderNetworkServiceObserver> url_loader_network_observer;
    wirra::PendingRemote<wirram::DevToolsObserver> devtools_observer;
    std::optional<ClientSecurityState> client_security_state;
    wirra::PendingRemote<wirram::AcceptCHFrameObserver> accept_ch_frame_observer;
  };

  // The three-argument constructor sets bundle_url, token and handle together; after the default
  // one the URL is empty and the handle unbound until they are assigned.
  struct WebBundleTokenParams {
    WebBundleTokenParams();
    WebBundleTokenParams(GURL bundle_url, base::UnguessableToken token,
                         wirra::PendingRemote<wirram::WebBundleHandle> handle);
    WebBundleTokenParams(WebBundleTokenParams&&) noexcept;
    WebBundleTokenParams& operator=(WebBundleTokenParams&&) noexcept;
    ~WebBundleTokenParams();

    GURL bundle_url;
    base::UnguessableToken token;
    wirra::PendingRemote<wirram::WebBundleHandle> handle;
    // Both constructors leave this at -1, so a caller that knows the process must assign it
    // afterwards.
    int32_t render_process_id = -1;
  };

  ResourceRequest();
  ResourceRequest(ResourceRequest&&) noexcept;
  ResourceRequest& operator=(ResourceRequest&&) noexcept;
  ~ResourceRequest();

  std::string method = "GET";
  GURL url;
  net::SiteForCookies site_for_cookies;
  bool update_first_party_url_on_redirect = false;
  // Absent means that no initiator was given, which differs from an opaque origin: that is a
  // present value.
  std::optional<url::Origin> request_initiator;
  std::vector<GURL> navigation_redirect_chain;
  std::optional<url::Origin> isolated_world_origin;
  GURL referrer;
  // By default the referrer is cleared when a request goes from a secure to an insecure URL, such
  // as https to http. EnumTraits converts this by number, so the net and wirram enums must keep
  // the same order.
  net::ReferrerPolicy referrer_policy = net::ReferrerPolicy::kClearOnTransitionFromSecureToInsecure;
  net::HttpRequestHeaders headers;
  net::HttpRequestHeaders cors_exempt_headers;
  int32_t load_flags = 0;
  int32_t resource_type = 0;
  // Must lie between net::MINIMUM_PRIORITY and net::MAXIMUM_PRIORITY: ToWirram casts without a
  // check, and FromWirram returns false outside that range.
  net::RequestPriority priority = net::IDLE;
  wirram::CorsPreflightPolicy cors_preflight_policy =
      wirram::CorsPreflightPolicy::kConsiderPreflight;
  bool originated_from_service_worker = false;
  bool skip_service_worker = false;
  bool corb_detachable = false;
  // Together with the credentials mode below, the defaults describe a no-cors request that
  // includes credentials; a caller that needs CORS or must not send cookies has to set both.
  wirram::RequestMode mode = wirram::RequestMode::kNoCors;
  wirram::CredentialsMode credentials_mode = wirram::CredentialsMode::kInclude;
  wirram::RedirectMode redirect_mode = wirram::RedirectMode::kFollow;
  std::string fetch_integrity;
  wirram::RequestDestination destination = wirram::RequestDestination::kEmpty;
  // Null means no body. Copies of the pointer share one body, so releasing a pipe getter through
  // one request takes it from every holder.
  scoped_refptr<ResourceRequestBody> request_body;
  bool keepalive = false;
  bool browsing_topics = false;
  bool has_user_gesture = false;
  bool enable_load_timing = false;
  bool enable_upload_progress = false;
  bool do_not_prompt_for_login = false;
  bool is_outermost_main_frame = false;
  int32_t transition_type = 0;
  int32_t previews_state = 0;
  bool upgrade_if_insecure = false;
  bool is_revalidating = false;
  std::optional<base::UnguessableToken> throttling_profile_id;
  std::optional<base::UnguessableToken> fetch_window_id;
  std::optional<std::string> devtools_request_id;
  std::optional<std::string> devtools_stack_id;
  bool is_fetch_like_api = false;
  bool is_favicon = false;
  wirram::RequestDestination original_destination = wirram::RequestDestination::kEmpty;
  // Moving a std::optional leaves the source engaged, so has_value() can still be true here in a
  // request that was moved from, with the contents gone.
  std::optional<TrustedParams> trusted_params;
  std::optional<base::UnguessableToken> recursive_prefetch_token;
  // Null until set, unlike the std::optional fields around it, and must be tested before it is
  // dereferenced.
  wirram::TrustTokenParamsPtr trust_token_params;
  std::optional<WebBundleTokenParams> web_bundle_token_params;
  // Absent and an empty list are two states: has_value() is false for the first, and true with
  // size 0 for the second.
  std::optional<std::vector<wirram::SourceType>> devtools_accepted_stream_types;
  std::optional<net::NetLogSource> net_log_create_info;
  std::optional<net::NetLogSource> net_log_reference_info;
  wirram::IPAddressSpace target_ip_address_space = wirram::IPAddressSpace::kUnknown;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
