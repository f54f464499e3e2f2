/*
 * Carries a base::Token as its two uint64 halves and joins them again in the same order on
 * reading.
 */
#ifndef WIRRA_PUBLIC_CPP_BASE_TOKEN_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_TOKEN_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/token.h"
#include "platform/wirra/public/wirram/base/token.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<wirra_base::wirram::TokenDataView, base::Token> {
  static uint64_t high(const base::Token& token) { return token.high(); }
  static uint64_t low(const base::Token& token) { return token.low(); }
  // Accepts every pair of halves, zero included; base::UnguessableToken has its own reader, which
  // refuses the zero pair.
  static bool Read(wirra_base::wirram::TokenDataView data, base::Token* out) {
    *out = base::Token(data.high(), data.low());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_TOKEN_WIRRAM_TRAITS_H_
