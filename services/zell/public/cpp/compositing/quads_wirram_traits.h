/*
 * Maps the wire enum for protected video to gfx::ProtectedVideoType through SameNumberEnumTraits,
 * with kMaxValue as the upper bound, so both enums must give the same number to the same meaning.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_QUADS_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_QUADS_WIRRAM_TRAITS_H_

#include "gfx/video_types.h"
#include "services/zell/public/wirram/compositing/quads.wirram-shared.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct EnumTraits<zell::wirram::ProtectedVideoState, gfx::ProtectedVideoType>
    : SameNumberEnumTraits<zell::wirram::ProtectedVideoState,
                           gfx::ProtectedVideoType,
                           static_cast<int>(gfx::ProtectedVideoType::kMaxValue)> {};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_QUADS_WIRRAM_TRAITS_H_
