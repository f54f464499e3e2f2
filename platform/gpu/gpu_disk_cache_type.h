#ifndef GPU_GPU_DISK_CACHE_TYPE_H_
#define GPU_GPU_DISK_CACHE_TYPE_H_

#include <stdint.h>

#include <limits>
#include <variant>

namespace gpu {

// The handle of a disk cache of GL shader blobs; -2^31 is the invalid value.
struct GpuDiskCacheGlShaderHandle {
  static constexpr int32_t kInvalidValue = std::numeric_limits<int32_t>::min();
  bool is_valid() const { return value != kInvalidValue; }
  friend bool operator==(const GpuDiskCacheGlShaderHandle&,
                         const GpuDiskCacheGlShaderHandle&) = default;
  int32_t value = kInvalidValue;
};

// The handle of a disk cache of WebGPU blobs; 0 is the invalid value.
struct GpuDiskCachePellisHandle {
  static constexpr int32_t kInvalidValue = 0;
  bool is_valid() const { return value != kInvalidValue; }
  friend bool operator==(const GpuDiskCachePellisHandle&,
                         const GpuDiskCachePellisHandle&) = default;
  int32_t value = kInvalidValue;
};

// No cache, a GL shader cache or a WebGPU cache.
using GpuDiskCacheHandle =
    std::variant<std::monostate, GpuDiskCacheGlShaderHandle, GpuDiskCachePellisHandle>;

}  // namespace gpu

#endif  // GPU_GPU_DISK_CACHE_TYPE_H_
