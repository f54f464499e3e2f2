#ifndef SERVICES_NETWORK_PUBLIC_CPP_SCHEMEFUL_SITE_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SCHEMEFUL_SITE_WIRRAM_TRAITS_H_

#include "net/base/schemeful_site.h"
#include "url/wirram/origin_wirram_traits.h"
#include "services/network/public/wirram/schemeful_site.wirram-shared.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A site travels as its origin form. Read accepts an origin only when it is
// already a site (net::SchemefulSite::FromWire): a received
// "https://a.example.com" or a non-default port fails the message; opaque
// sites are accepted.
template <>
struct StructTraits<network::wirram::SchemefulSiteDataView, net::SchemefulSite> {
  static const url::Origin& site_as_origin(const net::SchemefulSite& site) {
    return site.internal_value();
  }

  static bool Read(network::wirram::SchemefulSiteDataView data, net::SchemefulSite* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SCHEMEFUL_SITE_WIRRAM_TRAITS_H_
