/*
 * Rebuilds a url::Origin from its wire view, leaving the checks on scheme, host and port to the
 * url::Origin factories.
 */
#include "url/wirram/origin_wirram_traits.h"

#include <string_view>
#include <utility>

#include "url/wirram/origin.wirram.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"

namespace wirra {

// static
bool StructTraits<url::wirram::OriginDataView, url::Origin>::Read(
    url::wirram::OriginDataView data,
    url::Origin* out) {
  wirra::StringDataView scheme;
  wirra::StringDataView host;
  data.GetSchemeDataView(&scheme);
  data.GetHostDataView(&host);

  std::optional<base::UnguessableToken> nonce;
  if (!data.ReadNonceIfOpaque(&nonce))
    return false;

  // The presence of a nonce alone decides between opaque and tuple. Either factory may return
  // nothing: "https" with an empty host is refused with or without a nonce.
  std::optional<url::Origin> origin =
      nonce ? url::Origin::UnsafelyCreateOpaqueOriginWithoutNormalization(
                  scheme.value(), host.value(), data.port(), *nonce)
            : url::Origin::UnsafelyCreateTupleOriginWithoutNormalization(
                  scheme.value(), host.value(), data.port());
  if (!origin)
    return false;
  *out = std::move(*origin);
  return true;
}

}  // namespace wirra
