#ifndef GFX_OVERLAY_PRIORITY_HINT_H_
#define GFX_OVERLAY_PRIORITY_HINT_H_

#include <stdint.h>

namespace gfx {

// How much a quad would gain from being shown as an overlay plane.
enum class OverlayPriorityHint : uint8_t {
  kNone = 0,
  kRegular = 1,
  kLowLatencyCanvas = 2,
  kHardwareProtection = 3,
  kVideo = 4,
  kMaxValue = kVideo,
};

}  // namespace gfx

#endif  // GFX_OVERLAY_PRIORITY_HINT_H_
