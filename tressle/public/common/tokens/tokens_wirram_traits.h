// The typed tokens carried by the token records of tressle.wirram: the
// record's one field is the token. A typed token is never empty: a record
// whose token is absent or all zero is refused.

#ifndef TRESSLE_PUBLIC_COMMON_TOKENS_TOKENS_WIRRAM_TRAITS_H_
#define TRESSLE_PUBLIC_COMMON_TOKENS_TOKENS_WIRRAM_TRAITS_H_

#include "base/unguessable_token.h"
#include "tressle/public/common/tokens/tokens.h"
#include "tressle/public/wirram/tokens.wirram-shared.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <typename View, typename Token>
struct TypedTokenStructTraits {
  static const base::UnguessableToken& value(const Token& token) { return token.value(); }
  static bool Read(View data, Token* out) {
    base::UnguessableToken token;
    if (!data.ReadValue(&token) || token.is_empty())
      return false;
    *out = Token(token);
    return true;
  }
};

#define TRESSLE_TYPED_TOKEN_TRAITS(Name)                                         \
  template <>                                                                    \
  struct StructTraits<tressle::wirram::Name##DataView, tressle::Name>            \
      : TypedTokenStructTraits<tressle::wirram::Name##DataView, tressle::Name> {}

TRESSLE_TYPED_TOKEN_TRAITS(DocumentToken);
TRESSLE_TYPED_TOKEN_TRAITS(LocalFrameToken);
TRESSLE_TYPED_TOKEN_TRAITS(RemoteFrameToken);
TRESSLE_TYPED_TOKEN_TRAITS(DedicatedWorkerToken);
TRESSLE_TYPED_TOKEN_TRAITS(ServiceWorkerToken);
TRESSLE_TYPED_TOKEN_TRAITS(SharedWorkerToken);
TRESSLE_TYPED_TOKEN_TRAITS(AnimationWorkletToken);
TRESSLE_TYPED_TOKEN_TRAITS(AudioWorkletToken);
TRESSLE_TYPED_TOKEN_TRAITS(PaintWorkletToken);
TRESSLE_TYPED_TOKEN_TRAITS(ShadowRealmToken);

#undef TRESSLE_TYPED_TOKEN_TRAITS

}  // namespace wirra

#endif  // TRESSLE_PUBLIC_COMMON_TOKENS_TOKENS_WIRRAM_TRAITS_H_
