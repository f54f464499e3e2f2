#ifndef GFX_CONTENT_COLOR_USAGE_H_
#define GFX_CONTENT_COLOR_USAGE_H_

#include <stdint.h>

namespace gfx {

// The widest kind of colour that some content uses, in increasing order, so
// that the largest of several usages covers them all.
enum class ContentColorUsage : uint8_t {
  kSRGB = 0,
  kWideColorGamut = 1,
  kHDR = 2,
  kMaxValue = kHDR,
};

}  // namespace gfx

#endif  // GFX_CONTENT_COLOR_USAGE_H_
