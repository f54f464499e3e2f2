/*
 * Checks how raster images are made from bitmaps and pixmaps: which sources are shared, which are
 * copied and which are refused. Each test fills a small bitmap through MakeBitmap, wraps it in an
 * image and then looks at the pixels through peekPixels, readPixels or a subset. Comparing pixel
 * addresses tells sharing from copying, and comparing image pointers or unique IDs tells a new
 * image from the same one handed back.
 */
#include "kelvar/core/kv_image.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_pixmap.h"

namespace {

KvBitmap MakeBitmap(int w, int h, KvColor color) {
  KvBitmap bitmap;
  // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that return
  // void.
  EXPECT_TRUE(bitmap.tryAllocN32Pixels(w, h));
  bitmap.eraseColor(color);
  return bitmap;
}

TEST(KvImageTest, FromImmutableBitmapSharesPixels) {
  KvBitmap bitmap = MakeBitmap(3, 2, KV_ColorGREEN);
  // This must come before MakeFromBitmap: immutability is what lets the image share the pixels,
  // and the next test leaves it out and gets a copy.
  bitmap.setImmutable();
  kv_sp<KvImage> image = KvImage::MakeFromBitmap(bitmap);
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->isTextureBacked());
  EXPECT_FALSE(image->isLazyGenerated());
  EXPECT_EQ(image->imageInfo(), bitmap.info());
  EXPECT_EQ(image->dimensions(), KvISize::Make(3, 2));
  KvPixmap pm;
  ASSERT_TRUE(image->peekPixels(&pm));
  EXPECT_EQ(pm.addr(), bitmap.getPixels());

  KvBitmap legacy;
  ASSERT_TRUE(image->asLegacyBitmap(&legacy));
  EXPECT_EQ(legacy.pixelRef(), bitmap.pixelRef());
  EXPECT_TRUE(legacy.isImmutable());
  EXPECT_EQ(image->makeRasterImage().get(), image.get());
}

TEST(KvImageTest, FromMutableBitmapOrPixmapCopies) {
  KvBitmap bitmap = MakeBitmap(2, 2, KV_ColorGREEN);
  kv_sp<KvImage> image = KvImage::MakeFromBitmap(bitmap);
  ASSERT_TRUE(image);
  KvPixmap pm;
  ASSERT_TRUE(image->peekPixels(&pm));
  EXPECT_NE(pm.addr(), bitmap.getPixels());
  EXPECT_FALSE(bitmap.isImmutable());
  bitmap.eraseColor(KV_ColorRED);  // the image keeps its own pixels
  EXPECT_EQ(pm.getColor(1, 1), KV_ColorGREEN);

  // Padded source rows are copied at minimum row bytes.
  std::vector<uint32_t> memory(3 * 2, KvPreMultiplyColor(KvColorSetARGB(128, 255, 0, 0)));
  // Source rows take 12 bytes, two 4-byte pixels plus 4 of padding, so the copy's rows shrink to 2
  // * 4 = 8.
  kv_sp<KvImage> copy =
      KvImage::MakeRasterCopy(KvPixmap(KvImageInfo::MakeN32Premul(2, 2), memory.data(), 12));
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->peekPixels(&pm));
  EXPECT_EQ(pm.rowBytes(), 8u);
  memory.assign(memory.size(), 0);
  EXPECT_EQ(pm.getColor(1, 1), KvColorSetARGB(128, 255, 0, 0));
  EXPECT_NE(copy->uniqueID(), image->uniqueID());

  KvBitmap empty;
  EXPECT_FALSE(KvImage::MakeFromBitmap(empty));
  // setInfo gives the bitmap a size but no pixels, so it is still refused.
  ASSERT_TRUE(empty.setInfo(KvImageInfo::MakeN32Premul(2, 2)));
  EXPECT_FALSE(KvImage::MakeFromBitmap(empty));
  EXPECT_FALSE(KvImage::MakeRasterCopy(KvPixmap()));
  uint32_t one = 0;
  EXPECT_FALSE(KvImage::MakeRasterCopy(KvPixmap(KvImageInfo::MakeUnknown(1, 1), &one, 4)));
  // Two 4-byte pixels need 8 bytes per row, so a row size of 4 is refused.
  EXPECT_FALSE(KvImage::MakeRasterCopy(KvPixmap(KvImageInfo::MakeN32Premul(2, 1), &one, 4)));
}

TEST(KvImageTest, ReadPixelsAndSubsets) {
  KvBitmap bitmap = MakeBitmap(4, 4, KV_ColorBLUE);
  bitmap.erase(KV_ColorRED, KvIRect::MakeLTRB(2, 2, 4, 4));
  kv_sp<KvImage> image = KvImage::MakeFromBitmap(bitmap);
  ASSERT_TRUE(image);

  uint8_t rgba[4 * 4];
  KvImageInfo info = KvImageInfo::Make(2, 2, kRGBA_8888_KvColorType, kUnpremul_KvAlphaType);
  // Reading starts at (1, 1) with 8-byte rows, so source pixel (2, 2) lands at byte 8 + 4 = 12.
  ASSERT_TRUE(image->readPixels(info, rgba, 8, 1, 1, KvImage::kDisallow_CachingHint));
  EXPECT_EQ(rgba[0], 0);    // (1, 1) blue
  EXPECT_EQ(rgba[2], 255);
  EXPECT_EQ(rgba[12], 255);  // (2, 2) red
  EXPECT_EQ(rgba[14], 0);
  EXPECT_FALSE(image->readPixels(info, rgba, 8, 4, 0));

  kv_sp<KvImage> part = image->makeSubset(KvIRect::MakeLTRB(2, 2, 4, 4));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->dimensions(), KvISize::Make(2, 2));
  EXPECT_NE(part->uniqueID(), image->uniqueID());
  KvPixmap pm;
  ASSERT_TRUE(part->peekPixels(&pm));
  EXPECT_EQ(pm.getColor(0, 0), KV_ColorRED);
  EXPECT_EQ(image->makeSubset(image->bounds()).get(), image.get());
  // The right edge 5 passes the width of 4; such a subset is refused, not trimmed.
  EXPECT_FALSE(image->makeSubset(KvIRect::MakeLTRB(2, 2, 5, 4)));
  EXPECT_FALSE(image->makeSubset(KvIRect::MakeEmpty()));
}

}  // namespace
