#ifndef GPU_SHARED_IMAGE_USAGE_H_
#define GPU_SHARED_IMAGE_USAGE_H_

#include <stdint.h>

namespace gpu {

// Bits of the usage mask of a shared image: what it will be used for. The
// values are fixed; callers pass them as numbers too (24 = display read and
// write, 56 = those and scanout, 31 = bits 0 to 4).
enum SharedImageUsage : uint32_t {
  kSharedImageUsageGles2 = 1u << 0,
  kSharedImageUsageGles2FramebufferHint = 1u << 1,
  kSharedImageUsageRaster = 1u << 2,
  kSharedImageUsageDisplayRead = 1u << 3,
  kSharedImageUsageDisplayWrite = 1u << 4,
  kSharedImageUsageScanout = 1u << 5,
  // Readers may keep reading while the maker writes: reads and the write
  // are ordered by sync tokens, not by the image.
  kSharedImageUsageConcurrentReadWrite = 1u << 9,
  kSharedImageUsageMipmap = 1u << 13,
};

// Where the first row of an image's pixels is.
enum class SurfaceOrigin : uint8_t { kTopLeft = 0, kBottomLeft = 1 };

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_USAGE_H_
