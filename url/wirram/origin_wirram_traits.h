#ifndef URL_WIRRAM_ORIGIN_WIRRAM_TRAITS_H_
#define URL_WIRRAM_ORIGIN_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <string>

#include "base/unguessable_token.h"
#include "url/wirram/origin.wirram-shared.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Writes the tuple of a tuple origin; for an opaque origin its precursor
// tuple (empty strings and 0 when it has none) and its nonce. Reading
// rebuilds the same origin and refuses what url::Origin would not make: a
// tuple that is not valid and canonical, an opaque origin whose precursor is
// neither empty nor a valid tuple, and the empty nonce.
template <>
struct StructTraits<url::wirram::OriginDataView, url::Origin> {
  static const std::string& scheme(const url::Origin& origin) {
    return origin.GetTupleOrPrecursorTupleIfOpaque().scheme();
  }
  static const std::string& host(const url::Origin& origin) {
    return origin.GetTupleOrPrecursorTupleIfOpaque().host();
  }
  static uint16_t port(const url::Origin& origin) {
    return origin.GetTupleOrPrecursorTupleIfOpaque().port();
  }
  static std::optional<base::UnguessableToken> nonce_if_opaque(const url::Origin& origin) {
    const base::UnguessableToken* nonce = origin.GetNonceForSerialization();
    return nonce ? std::optional<base::UnguessableToken>(*nonce) : std::nullopt;
  }

  static bool Read(url::wirram::OriginDataView data, url::Origin* out);
};

}  // namespace wirra

#endif  // URL_WIRRAM_ORIGIN_WIRRAM_TRAITS_H_
