#include "kelvar/core/kv_pixmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Erase fills exactly the clipped subset with the converted colour, in every
// pixel size and with row padding; bytes outside it (padding included) keep
// their sentinel.
TEST(KvPixmapTest, EraseFillsExactlyTheClippedSubset) {
  constexpr uint8_t kSentinel = 0xA5;
  const KvColor color = KvColorSetARGB(0xC0, 0x30, 0x90, 0xE0);
  const KvColor4f color4f = {0.25f, 0.5f, 0.75f, 0.8f};
  struct Case {
    KvColorType type;
    int width, height;
    size_t extra_row_bytes;  // padding past the pixels, a multiple of the pixel size
    KvIRect subset;
  } cases[] = {
      {kAlpha_8_KvColorType, 13, 5, 0, KvIRect::MakeLTRB(0, 0, 13, 5)},        // odd stride, all
      {kAlpha_8_KvColorType, 13, 5, 3, KvIRect::MakeLTRB(1, 1, 12, 4)},        // odd stride, inner
      {kRGB_565_KvColorType, 7, 4, 6, KvIRect::MakeLTRB(-3, 2, 4, 9)},         // clipped
      {kN32_KvColorType, 9, 6, 12, KvIRect::MakeLTRB(2, 1, 9, 6)},
      {kN32_KvColorType, 9, 6, 0, KvIRect::MakeLTRB(4, 3, 5, 4)},              // one pixel
      {kRGBA_8888_KvColorType, 33, 3, 4, KvIRect::MakeLTRB(0, 0, 33, 3)},      // row not a power of 2
      {kRGBA_F16_KvColorType, 5, 5, 8, KvIRect::MakeLTRB(1, 0, 5, 5)},
      {kRGBA_F32_KvColorType, 6, 3, 16, KvIRect::MakeLTRB(0, 1, 3, 3)},
  };
  for (const Case& c : cases) {
    const KvImageInfo info = KvImageInfo::Make(c.width, c.height, c.type, kPremul_KvAlphaType);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " width " << c.width);
    const size_t bpp = static_cast<size_t>(info.bytesPerPixel());
    const size_t row_bytes = info.minRowBytes() + c.extra_row_bytes;
    KvIRect area = c.subset;
    ASSERT_TRUE(area.intersect(KvIRect::MakeWH(c.width, c.height)));
    for (bool use_4f : {false, true}) {
      SCOPED_TRACE(use_4f ? "KvColor4f" : "KvColor");
      // The expected pixel: the same colour erased into one pixel.
      uint8_t one[16] = {};
      KvPixmap one_pm(info.makeWH(1, 1), one, bpp);
      ASSERT_TRUE(use_4f ? one_pm.erase(color4f) : one_pm.erase(color));

      std::vector<uint8_t> mem(row_bytes * static_cast<size_t>(c.height), kSentinel);
      KvPixmap pm(info, mem.data(), row_bytes);
      const KvIRect subset = c.subset;
      ASSERT_TRUE(use_4f ? pm.erase(color4f, &subset) : pm.erase(color, subset));
      for (int y = 0; y < c.height; ++y) {
        for (size_t b = 0; b < row_bytes; ++b) {
          const int x = static_cast<int>(b / bpp);
          const uint8_t got = mem[static_cast<size_t>(y) * row_bytes + b];
          if (x < c.width && area.contains(x, y)) {
            ASSERT_EQ(got, one[b % bpp]) << "pixel " << x << "," << y << " byte " << b % bpp;
          } else {
            ASSERT_EQ(got, kSentinel) << "byte " << b << " of row " << y;
          }
        }
      }
    }
  }
}

TEST(KvPixmapTest, EraseOutsideThePixelsFails) {
  uint32_t px[4] = {1, 2, 3, 4};
  KvPixmap pm(KvImageInfo::MakeN32Premul(2, 2), px, 8);
  EXPECT_FALSE(pm.erase(KV_ColorRED, KvIRect::MakeLTRB(2, 0, 4, 2)));
  EXPECT_FALSE(KvPixmap().erase(KV_ColorRED));
  EXPECT_EQ(px[0], 1u);
  EXPECT_EQ(px[3], 4u);
}

}  // namespace
