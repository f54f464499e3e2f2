/*
 * Rebuilds the cookie site from its record: the nested site is read through its own traits, then
 * net::SiteForCookies::FromWire combines it with the flag, and either failure returns false.
 */
#include "services/network/public/cpp/site_for_cookies_wirram_traits.h"

#include "services/network/public/wirram/site_for_cookies.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::SiteForCookiesDataView, net::SiteForCookies>::Read(
    network::wirram::SiteForCookiesDataView data,
    net::SiteForCookies* out) {
  net::SchemefulSite site;
  if (!data.ReadSite(&site))
    return false;
  return net::SiteForCookies::FromWire(site, data.schemefully_same(), out);
}

}  // namespace wirra
