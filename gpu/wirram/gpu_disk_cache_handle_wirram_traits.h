/*
 * Moves disk cache handles between the library's variant and the wire's union. The two struct
 * traits carry a handle's number; the union traits choose between them by tag, or mark the handle
 * as null. When sending, a handle has to pass IsNull before GetTag and the getter of the tagged
 * member make sense; when receiving, Read tests for null first and then for the two tags.
 */
#ifndef GPU_WIRRAM_GPU_DISK_CACHE_HANDLE_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_GPU_DISK_CACHE_HANDLE_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <variant>

#include "gpu/gpu_disk_cache_type.h"
#include "gpu/wirram/gpu_disk_cache_handle.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<gpu::wirram::GpuDiskCacheGlShaderHandleDataView,
                    gpu::GpuDiskCacheGlShaderHandle> {
  static int32_t value(const gpu::GpuDiskCacheGlShaderHandle& h) { return h.value; }
  static bool Read(gpu::wirram::GpuDiskCacheGlShaderHandleDataView data,
                   gpu::GpuDiskCacheGlShaderHandle* out) {
    out->value = data.value();
    return true;
  }
};

// The wire calls this handle PellisWebGPU, the library Pellis; the content is one signed number,
// as for GL shaders.
template <>
struct StructTraits<gpu::wirram::GpuDiskCachePellisWebGPUHandleDataView,
                    gpu::GpuDiskCachePellisHandle> {
  static int32_t value(const gpu::GpuDiskCachePellisHandle& h) { return h.value; }
  static bool Read(gpu::wirram::GpuDiskCachePellisWebGPUHandleDataView data,
                   gpu::GpuDiskCachePellisHandle* out) {
    out->value = data.value();
    return true;
  }
};

// The handle of no cache is the null union (the fields that carry a handle
// are nullable); a handle with its invalid value travels with that value.
template <>
struct UnionTraits<gpu::wirram::GpuDiskCacheHandleDataView, gpu::GpuDiskCacheHandle> {
  using Tag = gpu::wirram::GpuDiskCacheHandleDataView::Tag;
  static bool IsNull(const gpu::GpuDiskCacheHandle& h) {
    return std::holds_alternative<std::monostate>(h);
  }
  static void SetToNull(gpu::GpuDiskCacheHandle* h) { *h = std::monostate(); }
  // Meant for a handle that IsNull has ruled out as empty: whatever is not a GL shader handle gets
  // the Pellis tag, so std::monostate would be tagged that way too.
  static Tag GetTag(const gpu::GpuDiskCacheHandle& h) {
    return std::holds_alternative<gpu::GpuDiskCacheGlShaderHandle>(h) ? Tag::kGlShaderHandle
                                                                       : Tag::kPellisWebgpuHandle;
  }
  static const gpu::GpuDiskCacheGlShaderHandle& gl_shader_handle(const gpu::GpuDiskCacheHandle& h) {
    // Valid only for the alternative that GetTag reported, as std::get throws for another one; the
    // reference points into h.
    return std::get<gpu::GpuDiskCacheGlShaderHandle>(h);
  }
  static const gpu::GpuDiskCachePellisHandle& pellis_webgpu_handle(
      const gpu::GpuDiskCacheHandle& h) {
    return std::get<gpu::GpuDiskCachePellisHandle>(h);
  }
  static bool Read(gpu::wirram::GpuDiskCacheHandleDataView data, gpu::GpuDiskCacheHandle* out) {
    if (data.is_null()) {
      *out = std::monostate();
      return true;
    }
    if (data.is_gl_shader_handle()) {
      // Read into a local first, so a refused handle leaves out as it was.
      gpu::GpuDiskCacheGlShaderHandle handle;
      if (!data.ReadGlShaderHandle(&handle))
        return false;
      *out = handle;
      return true;
    }
    if (data.is_pellis_webgpu_handle()) {
      gpu::GpuDiskCachePellisHandle handle;
      if (!data.ReadPellisWebgpuHandle(&handle))
        return false;
      *out = handle;
      return true;
    }
    // A tag that is neither of the two known ones is refused.
    return false;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_GPU_DISK_CACHE_HANDLE_WIRRAM_TRAITS_H_
