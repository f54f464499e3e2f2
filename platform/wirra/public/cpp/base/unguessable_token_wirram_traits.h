#ifndef WIRRA_PUBLIC_CPP_BASE_UNGUESSABLE_TOKEN_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_UNGUESSABLE_TOKEN_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>

#include "base/check.h"
#include "base/unguessable_token.h"
#include "platform/wirra/public/wirram/base/unguessable_token.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The empty token means "no token" and travels only as a null pointer of a
// nullable field (std::optional); a zero token read from the wire is refused.
template <>
struct StructTraits<wirra_base::wirram::UnguessableTokenDataView, base::UnguessableToken> {
  static uint64_t high(const base::UnguessableToken& token) {
    DCHECK(!token.is_empty()) << "the empty token is written only as a null optional";
    return token.GetHighForSerialization();
  }
  static uint64_t low(const base::UnguessableToken& token) {
    return token.GetLowForSerialization();
  }
  static bool Read(wirra_base::wirram::UnguessableTokenDataView data,
                   base::UnguessableToken* out) {
    std::optional<base::UnguessableToken> token =
        base::UnguessableToken::Deserialize(data.high(), data.low());
    if (!token)
      return false;
    *out = *token;
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_UNGUESSABLE_TOKEN_WIRRAM_TRAITS_H_
