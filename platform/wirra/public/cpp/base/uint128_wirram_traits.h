/*
 * Carries an absl::uint128 as two uint64 halves. For example, 2^64 + 5 is written as high 1 and
 * low 5, and MakeUint128 joins them again. Every pair is a valid number, so Read never fails.
 */
#ifndef WIRRA_PUBLIC_CPP_BASE_UINT128_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_UINT128_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "absl/numeric/int128.h"
#include "platform/wirra/public/wirram/base/uint128.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<wirra_base::wirram::Uint128DataView, absl::uint128> {
  static uint64_t high(absl::uint128 value) { return absl::Uint128High64(value); }
  static uint64_t low(absl::uint128 value) { return absl::Uint128Low64(value); }
  static bool Read(wirra_base::wirram::Uint128DataView data, absl::uint128* out) {
    *out = absl::MakeUint128(data.high(), data.low());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_UINT128_WIRRAM_TRAITS_H_
