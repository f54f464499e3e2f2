/*
 * Sends a surface handle as a 64-bit integer and takes the received number over as it is. No value
 * is refused, zero included, so Read always returns true.
 */
#ifndef GPU_WIRRAM_SURFACE_HANDLE_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_SURFACE_HANDLE_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gpu/surface_handle.h"
#include "platform/gpu/wirram/surface_handle.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<gpu::wirram::SurfaceHandleDataView, gpu::SurfaceHandle> {
  static uint64_t surface_handle(gpu::SurfaceHandle handle) { return handle; }
  static bool Read(gpu::wirram::SurfaceHandleDataView data, gpu::SurfaceHandle* out) {
    *out = data.surface_handle();
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_SURFACE_HANDLE_WIRRAM_TRAITS_H_
