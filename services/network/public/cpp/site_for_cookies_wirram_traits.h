#ifndef SERVICES_NETWORK_PUBLIC_CPP_SITE_FOR_COOKIES_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SITE_FOR_COOKIES_WIRRAM_TRAITS_H_

#include "net/cookies/site_for_cookies.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/wirram/site_for_cookies.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Read takes the site through the site traits and refuses a null (opaque)
// site that claims to be schemefully same.
template <>
struct StructTraits<network::wirram::SiteForCookiesDataView, net::SiteForCookies> {
  static const net::SchemefulSite& site(const net::SiteForCookies& s) { return s.site(); }
  static bool schemefully_same(const net::SiteForCookies& s) { return s.schemefully_same(); }

  static bool Read(network::wirram::SiteForCookiesDataView data, net::SiteForCookies* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SITE_FOR_COOKIES_WIRRAM_TRAITS_H_
