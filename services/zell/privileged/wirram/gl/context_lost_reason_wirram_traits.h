/*
 * Carries a context lost reason between the in-memory enum and the wire enum by its number; the
 * two directions treat an out-of-range number differently, since sending replaces it and receiving
 * refuses it.
 */
#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_GL_CONTEXT_LOST_REASON_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_GL_CONTEXT_LOST_REASON_WIRRAM_TRAITS_H_

#include "gpu/context_lost_reason.h"
#include "services/zell/privileged/wirram/gl/gpu_host.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The same numbers, 0 to 6; any other in-memory reason travels as UNKNOWN.
template <>
struct EnumTraits<zell::wirram::ContextLostReason, gpu::error::ContextLostReason> {
  static zell::wirram::ContextLostReason ToWirram(gpu::error::ContextLostReason reason) {
    const int v = static_cast<int>(reason);
    // Tested on the int before the cast, so -1 becomes UNKNOWN too.
    if (v < 0 || v > gpu::error::kContextLostReasonLast)
      return zell::wirram::ContextLostReason::UNKNOWN;
    return static_cast<zell::wirram::ContextLostReason>(v);
  }
  // On false, *out keeps its old value, so read it only after true.
  static bool FromWirram(zell::wirram::ContextLostReason input,
                         gpu::error::ContextLostReason* out) {
    const int v = static_cast<int>(input);
    if (v < 0 || v > gpu::error::kContextLostReasonLast)
      return false;
    *out = static_cast<gpu::error::ContextLostReason>(v);
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_GL_CONTEXT_LOST_REASON_WIRRAM_TRAITS_H_
