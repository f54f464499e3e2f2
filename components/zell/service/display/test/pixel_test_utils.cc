/*
 * Compares drawn colours channel by channel, counts the pixels that are too far apart, and makes a
 * small test texture.
 */
#include "components/zell/service/display/test/pixel_test_utils.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace zell {

int MaxChannelDifference(KvColor a, KvColor b) {
  int worst = 0;
  // Covers all four channels, alpha included. The casts to int come before the subtraction, which
  // would wrap around if unsigned.
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

// An empty size gives 0 without calling either function.
int CountPixelsApart(const gfx::Size& size,
                     const std::function<KvColor(int x, int y)>& actual,
                     const std::function<KvColor(int x, int y)>& expected,
                     int tolerance) {
  int mismatches = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const KvColor a = actual(x, y);
      const KvColor b = expected(x, y);
      if (MaxChannelDifference(a, b) > tolerance) {
        // Reporting stops after three but counting goes on, so the result is the full total.
        if (mismatches < 3)
          ADD_FAILURE() << "(" << x << ", " << y << ") " << std::hex << a << " != " << b;
        ++mismatches;
      }
    }
  }
  return mismatches;
}

KvBitmap QuadrantTexturePixels() {
  constexpr int kTexture = 16;
  KvBitmap bitmap;
  bitmap.allocN32Pixels(kTexture, kTexture);
  for (int y = 0; y < kTexture; ++y) {
    for (int x = 0; x < kTexture; ++x) {
      // Premultiplying matters only for the translucent quadrant: 64 at alpha 128 is stored as
      // about 32.
      const KvColor color = x < 8 ? (y < 8 ? KV_ColorRED : KV_ColorGREEN)
                                  : (y < 8 ? KV_ColorBLUE : KvColorSetARGB(128, 64, 64, 0));
      *bitmap.getAddr32(x, y) = KvPreMultiplyColor(color);
    }
  }
  return bitmap;
}

}  // namespace zell
