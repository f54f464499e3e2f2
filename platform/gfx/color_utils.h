#ifndef GFX_COLOR_UTILS_H_
#define GFX_COLOR_UTILS_H_

#include <stdint.h>

namespace gfx::color_utils {

// Colours are 0xAARRGGBB, not premultiplied.

// |foreground| painted over |background| (source-over compositing): the
// result is opaque when either is; a transparent pair gives 0.
uint32_t GetResultingPaintColor(uint32_t foreground, uint32_t background);

}  // namespace gfx::color_utils

#endif  // GFX_COLOR_UTILS_H_
