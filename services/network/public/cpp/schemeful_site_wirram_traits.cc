/*
 * Rebuilds a site from its wire record by reading the nested origin first and passing it to
 * net::SchemefulSite::FromWire; failure of either step makes Read return false.
 */
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"

#include "services/network/public/wirram/schemeful_site.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::SchemefulSiteDataView, net::SchemefulSite>::Read(
    network::wirram::SchemefulSiteDataView data,
    net::SchemefulSite* out) {
  url::Origin origin;
  if (!data.ReadSiteAsOrigin(&origin))
    return false;
  return net::SchemefulSite::FromWire(origin, out);
}

}  // namespace wirra
