#ifndef GFX_VIDEO_TYPES_H_
#define GFX_VIDEO_TYPES_H_

#include <stdint.h>

namespace gfx {

// How a video's frames are protected.
enum class ProtectedVideoType : uint32_t {
  kClear = 0,
  kSoftwareProtected = 1,
  kHardwareProtected = 2,
  kMaxValue = kHardwareProtected,
};

}  // namespace gfx

#endif  // GFX_VIDEO_TYPES_H_
