/*
 * Carries a sync token over the wire as four plain values and rebuilds it on the other side. Read
 * checks the namespace, builds the token in a local, and assigns it to out only after the
 * verification rule is met, so a refused token leaves out unchanged.
 */
#ifndef GPU_WIRRAM_SYNC_TOKEN_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_SYNC_TOKEN_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gpu/command_buffer_id.h"
#include "gpu/sync_token.h"
#include "platform/gpu/wirram/sync_token.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A token with data must be verified; a namespace that is not one of the
// library's is refused (it would not fit the in-memory byte).
template <>
struct StructTraits<gpu::wirram::SyncTokenDataView, gpu::SyncToken> {
  static bool verified_flush(const gpu::SyncToken& t) { return t.verified_flush(); }
  static int32_t namespace_id(const gpu::SyncToken& t) {
    return static_cast<int32_t>(t.namespace_id());
  }
  static uint64_t command_buffer_id(const gpu::SyncToken& t) {
    return t.command_buffer_id().GetUnsafeValue();
  }
  static uint64_t release_count(const gpu::SyncToken& t) { return t.release_count(); }
  static bool Read(gpu::wirram::SyncTokenDataView data, gpu::SyncToken* out) {
    // Compared as a full 32-bit value before the cast to the enum: cut down to a byte first, 256
    // would become 0.
    const int32_t ns = data.namespace_id();
    if (ns < static_cast<int32_t>(gpu::CommandBufferNamespace::kInvalid) ||
        ns > static_cast<int32_t>(gpu::CommandBufferNamespace::kZellOutputSurface)) {
      return false;
    }
    gpu::SyncToken token(static_cast<gpu::CommandBufferNamespace>(ns),
                         gpu::CommandBufferId::FromUnsafeValue(data.command_buffer_id()),
                         data.release_count());
    // A token without data skips this rule, so its verified_flush value on the wire is ignored
    // rather than refused.
    if (token.HasData()) {
      if (!data.verified_flush())
        return false;
      token.SetVerifyFlush();
    }
    *out = token;
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_SYNC_TOKEN_WIRRAM_TRAITS_H_
