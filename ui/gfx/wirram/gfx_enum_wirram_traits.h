#ifndef UI_GFX_WIRRAM_GFX_ENUM_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_GFX_ENUM_WIRRAM_TRAITS_H_

#include "gfx/overlay_priority_hint.h"
#include "gfx/overlay_transform.h"
#include "gfx/swap_result.h"
#include "ui/gfx/wirram/overlay_priority_hint.wirram-shared.h"
#include "ui/gfx/wirram/overlay_transform.wirram-shared.h"
#include "ui/gfx/wirram/swap_result.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// These enumerations number their values as the wire does; a wire value
// beyond the last one is refused and an in-memory one is written as the
// first value.
template <typename Wire, typename Cpp, int kLast>
struct SameNumberEnumTraits {
  static Wire ToWirram(Cpp value) {
    const int v = static_cast<int>(value);
    return static_cast<Wire>(v >= 0 && v <= kLast ? v : 0);
  }
  static bool FromWirram(Wire input, Cpp* out) {
    const int v = static_cast<int>(input);
    if (v < 0 || v > kLast)
      return false;
    *out = static_cast<Cpp>(v);
    return true;
  }
};

template <>
struct EnumTraits<gfx::wirram::SwapResult, gfx::SwapResult>
    : SameNumberEnumTraits<gfx::wirram::SwapResult,
                           gfx::SwapResult,
                           static_cast<int>(gfx::SwapResult::kMaxValue)> {};

template <>
struct EnumTraits<gfx::wirram::OverlayPriorityHint, gfx::OverlayPriorityHint>
    : SameNumberEnumTraits<gfx::wirram::OverlayPriorityHint,
                           gfx::OverlayPriorityHint,
                           static_cast<int>(gfx::OverlayPriorityHint::kMaxValue)> {};

template <>
struct EnumTraits<gfx::wirram::OverlayTransform, gfx::OverlayTransform>
    : SameNumberEnumTraits<gfx::wirram::OverlayTransform,
                           gfx::OverlayTransform,
                           gfx::OVERLAY_TRANSFORM_LAST> {};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_GFX_ENUM_WIRRAM_TRAITS_H_
