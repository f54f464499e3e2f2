#ifndef URL_IS_POTENTIALLY_TRUSTWORTHY_H_
#define URL_IS_POTENTIALLY_TRUSTWORTHY_H_

class GURL;

namespace url {
class Origin;
}

namespace network {

// Whether content from an origin may be treated as delivered securely:
// https and wss origins; origins whose host is a loopback address
// (127.0.0.0/8, [::1]) or "localhost" or a name under ".localhost" (one
// trailing dot allowed), whatever their scheme; file origins. Opaque
// origins and everything else are not.
bool IsOriginPotentiallyTrustworthy(const url::Origin& origin);

// The same for a URL: "about:blank", "about:srcdoc" and data: URLs are
// trustworthy; any other URL is judged by the rule above applied to
// url::Origin::Create(url).
bool IsUrlPotentiallyTrustworthy(const GURL& url);

}  // namespace network

#endif  // URL_IS_POTENTIALLY_TRUSTWORTHY_H_
