#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_PIXEL_TEST_UTILS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_PIXEL_TEST_UTILS_H_

#include <functional>

#include "gfx/geometry/size.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color.h"

// Comparisons of drawn pixels for renderer and output surface tests.
namespace zell {

// The largest difference of one 8-bit channel between `a` and `b`.
int MaxChannelDifference(KvColor a, KvColor b);

// The number of pixels of `size` whose colours from `actual` and `expected`
// differ by more than `tolerance` levels in some channel; the first three
// are reported as test failures with their positions.
int CountPixelsApart(const gfx::Size& size,
                     const std::function<KvColor(int x, int y)>& actual,
                     const std::function<KvColor(int x, int y)>& expected,
                     int tolerance);

// A 16x16 N32 premultiplied texture of four quadrants: red, blue (top
// right), green (bottom left) and translucent olive.
KvBitmap QuadrantTexturePixels();

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_PIXEL_TEST_UTILS_H_
