#ifndef UI_GFX_WIRRAM_GPU_FENCE_HANDLE_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_GPU_FENCE_HANDLE_WIRRAM_TRAITS_H_

#include "gfx/gpu_fence_handle.h"
#include "ui/gfx/wirram/gpu_fence_handle.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {

// A null fence is the null record; writing moves the handle out of the
// fence. A record without a valid handle is refused by the validator.
template <>
struct StructTraits<gfx::wirram::GpuFenceHandleDataView, gfx::GpuFenceHandle> {
  static bool IsNull(const gfx::GpuFenceHandle& fence) { return fence.is_null(); }
  static void SetToNull(gfx::GpuFenceHandle* fence) { fence->Reset(); }
  static PlatformHandle native_handle(gfx::GpuFenceHandle& fence) {
    return PlatformHandle(PlatformHandle::Scoped(fence.Release().release()));
  }
  static bool Read(gfx::wirram::GpuFenceHandleDataView data, gfx::GpuFenceHandle* out) {
    PlatformHandle handle;
    if (!data.ReadNativeHandle(&handle) || !handle.is_valid())
      return false;
    out->Adopt(gfx::ScopedNativeHandle(handle.Take().release()));
    return true;
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_GPU_FENCE_HANDLE_WIRRAM_TRAITS_H_
