/*
 * Exercises bitmaps from allocation through sharing, erasing and conversion to release. Many of
 * the tests lay several bitmaps over one store, change it through one of them and look at the
 * others. Tests that supply their own memory can also compare pointers and read the stored values
 * directly, which shows that pixels are used in place and not copied.
 */
#include "kelvar/core/kv_bitmap.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

struct ReleaseLog {
  int calls = 0;
  void* addr = nullptr;
};

// The context is the ReleaseLog given at install time. Calls are counted, not just flagged, so
// that a second release would show up.
void RecordRelease(void* addr, void* context) {
  auto* log = static_cast<ReleaseLog*>(context);
  ++log->calls;
  log->addr = addr;
}

TEST(KvBitmapTest, AllocationFailuresLeaveAnEmptyBitmap) {
  // Four N32 pixels take 16 bytes, so a stride of 15 is too short, while 18 is long enough but not
  // a multiple of 4. In the last case the size is 2^63 + 4 bytes, which still fits in 64 bits, so
  // it is the allocation itself that has to fail.
  struct Case {
    const char* name;
    KvImageInfo info;
    size_t row_bytes;
  } cases[] = {
      {"negative width", KvImageInfo::MakeN32Premul(-1, 4), 0},
      {"negative height", KvImageInfo::MakeN32Premul(4, -1), 0},
      {"unknown colour type", KvImageInfo::MakeUnknown(4, 4), 0},
      {"unknown alpha type", KvImageInfo::MakeN32(4, 4, kUnknown_KvAlphaType), 0},
      {"row bytes too short", KvImageInfo::MakeN32Premul(4, 4), 15},
      {"row bytes not a pixel multiple", KvImageInfo::MakeN32Premul(4, 4), 18},
      {"row longer than INT32_MAX", KvImageInfo::MakeN32Premul(kMaxInt / 2, 1), 0},
      {"byte size overflows", KvImageInfo::MakeN32Premul(kMaxInt, kMaxInt), kMaxInt * 4ull},
      {"byte size beyond what can be allocated", KvImageInfo::MakeN32Premul(1, 2),
       size_t{1} << 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KvBitmap bitmap;
    // Starting with real pixels shows that a refused request also drops the old store and info,
    // rather than leaving them in place.
    ASSERT_TRUE(bitmap.tryAllocN32Pixels(2, 2));
    EXPECT_FALSE(bitmap.tryAllocPixels(c.info, c.row_bytes));
    EXPECT_TRUE(bitmap.isNull());
    EXPECT_TRUE(bitmap.drawsNothing());
    EXPECT_EQ(bitmap.info(), KvImageInfo());
    EXPECT_EQ(bitmap.getPixels(), nullptr);
  }
}

TEST(KvBitmapDeathTest, AllocPixelsFailureIsFatal) {
  KvBitmap bitmap;
  // The statement runs in a child process whose error output is matched against the text, so the
  // fatal check does not end the whole test run.
  EXPECT_DEATH(bitmap.allocPixels(KvImageInfo::MakeN32Premul(kMaxInt, 2)),
               "allocPixels failed");
}

TEST(KvBitmapTest, AllocatesZeroedPixelsAndCanonicalAlpha) {
  KvBitmap bitmap;
  ASSERT_TRUE(bitmap.tryAllocPixels(
      KvImageInfo::Make(3, 2, kRGB_565_KvColorType, kPremul_KvAlphaType), 8));
  // This colour type has no alpha channel, so the premultiplied type asked for is stored as
  // opaque.
  EXPECT_EQ(bitmap.alphaType(), kOpaque_KvAlphaType);
  EXPECT_EQ(bitmap.rowBytes(), 8u);
  // Padding after the last row is not counted: one full stride of 8 bytes plus 3 pixels of 2 bytes
  // gives 14, not 16.
  EXPECT_EQ(bitmap.computeByteSize(), 14u);
  EXPECT_FALSE(bitmap.drawsNothing());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(*bitmap.getAddr16(x, y), 0);
  }
  // An empty size allocates and draws nothing.
  KvBitmap empty;
  EXPECT_TRUE(empty.tryAllocPixels(KvImageInfo::MakeN32Premul(0, 5)));
  EXPECT_TRUE(empty.drawsNothing());
}

TEST(KvBitmapTest, InstallPixelsReleasesOnceWhenTheLastCopyGoes) {
  std::vector<uint32_t> memory(8, 0);
  ReleaseLog log;
  {
    KvBitmap bitmap;
    // Each row uses 8 bytes of its 16-byte stride, so the two rows span the 32 bytes of memory.
    ASSERT_TRUE(bitmap.installPixels(KvImageInfo::MakeN32Premul(2, 2), memory.data(), 16,
                                     &RecordRelease, &log));
    EXPECT_EQ(bitmap.getPixels(), memory.data());
    KvBitmap copy = bitmap;
    KvBitmap subset;
    ASSERT_TRUE(bitmap.extractSubset(&subset, KvIRect::MakeXYWH(1, 1, 1, 1)));
    bitmap.reset();
    copy.reset();
    EXPECT_EQ(log.calls, 0);  // the subset still shares the store
  }
  // Leaving the block destroyed the subset, the last holder of the store, and that ran the
  // release.
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.addr, memory.data());

  // A refused install leaves the memory to the caller: no release call.
  ReleaseLog refused;
  KvBitmap bitmap;
  // Four pixels need 16 bytes a row, so setInfo refuses the stride of 12 before any store that
  // could call release exists.
  EXPECT_FALSE(bitmap.installPixels(KvImageInfo::MakeN32Premul(4, 2), memory.data(), 12,
                                    &RecordRelease, &refused));
  EXPECT_TRUE(bitmap.isNull());
  EXPECT_EQ(refused.calls, 0);

  // Null pixels set the info only.
  EXPECT_TRUE(bitmap.installPixels(KvImageInfo::MakeN32Premul(4, 2), nullptr, 0));
  EXPECT_TRUE(bitmap.isNull());
  EXPECT_EQ(bitmap.width(), 4);
}

TEST(KvBitmapTest, CopiesAndSubsetsSharePixels) {
  KvBitmap bitmap;
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(4, 3));
  bitmap.eraseColor(KV_ColorBLUE);

  KvBitmap copy = bitmap;
  EXPECT_EQ(copy.pixelRef(), bitmap.pixelRef());
  EXPECT_EQ(copy.getPixels(), bitmap.getPixels());

  KvBitmap subset;
  ASSERT_TRUE(bitmap.extractSubset(&subset, KvIRect::MakeLTRB(1, 1, 9, 9)));  // clipped
  // The request covers 8x8 pixels from (1, 1); clipped to the 4x3 parent, 3x2 remain.
  EXPECT_EQ(subset.dimensions(), KvISize::Make(3, 2));
  EXPECT_EQ(subset.pixelRef(), bitmap.pixelRef());
  EXPECT_EQ(subset.pixelRefOrigin(), KvIPoint::Make(1, 1));
  EXPECT_EQ(subset.rowBytes(), bitmap.rowBytes());
  EXPECT_EQ(subset.getAddr(0, 0), bitmap.getAddr(1, 1));

  // Writing through the subset shows in the parent, only inside the subset.
  subset.eraseColor(KV_ColorRED);
  EXPECT_EQ(bitmap.getColor(0, 0), KV_ColorBLUE);
  EXPECT_EQ(bitmap.getColor(1, 1), KV_ColorRED);
  EXPECT_EQ(bitmap.getColor(3, 2), KV_ColorRED);
  EXPECT_EQ(copy.getColor(2, 2), KV_ColorRED);

  // A subset of a subset keeps adding offsets.
  KvBitmap inner;
  ASSERT_TRUE(subset.extractSubset(&inner, KvIRect::MakeXYWH(1, 1, 5, 5)));
  // The inner offset (1, 1) is added to the subset's own origin (1, 1), since both are measured in
  // the same store.
  EXPECT_EQ(inner.pixelRefOrigin(), KvIPoint::Make(2, 2));
  EXPECT_EQ(inner.getAddr(0, 0), bitmap.getAddr(2, 2));

  // Right and bottom edges are exclusive, so a left edge of 4 in a bitmap 4 wide overlaps no
  // pixel.
  EXPECT_FALSE(bitmap.extractSubset(&inner, KvIRect::MakeLTRB(4, 0, 6, 2)));
  EXPECT_FALSE(bitmap.extractSubset(&inner, KvIRect::MakeEmpty()));
  KvBitmap null_bitmap;
  EXPECT_FALSE(null_bitmap.extractSubset(&inner, KvIRect::MakeWH(1, 1)));
}

TEST(KvBitmapTest, EraseAndGetColorRoundTrip) {
  KvBitmap bitmap;
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(2, 2));
  // Alpha 51 is 51 / 255 = 0.2, which scales 200, 100, 50 to 40, 20, 10. These are whole numbers,
  // so dividing by 0.2 gives the original colour back exactly.
  bitmap.eraseColor(KvColorSetARGB(51, 200, 100, 50));
  // Stored premultiplied, read back unpremultiplied.
  EXPECT_EQ(*bitmap.getAddr32(1, 1), KvColorSetARGB(51, 40, 20, 10));
  EXPECT_EQ(bitmap.getColor(1, 1), KvColorSetARGB(51, 200, 100, 50));
  bitmap.erase(KV_ColorWHITE, KvIRect::MakeXYWH(1, 0, 1, 1));
  EXPECT_EQ(bitmap.getColor(1, 0), KV_ColorWHITE);
  EXPECT_EQ(bitmap.getColor(0, 0), KvColorSetARGB(51, 200, 100, 50));

  KvBitmap f16;
  ASSERT_TRUE(f16.tryAllocPixels(
      KvImageInfo::Make(1, 1, kRGBA_F16_KvColorType, kPremul_KvAlphaType)));
  // Premultiplying by 0.5 gives 0.5, 0.25 and 0, values that half floats hold exactly, so nothing
  // is lost on the way back.
  f16.eraseColor(KvColor4f{1.0f, 0.5f, 0.0f, 0.5f});
  KvColor4f read = f16.getColor4f(0, 0);
  EXPECT_FLOAT_EQ(read.fR, 1.0f);
  EXPECT_FLOAT_EQ(read.fG, 0.5f);
  EXPECT_FLOAT_EQ(read.fA, 0.5f);
}

TEST(KvBitmapTest, ImmutabilityAndGenerationIds) {
  KvBitmap bitmap;
  EXPECT_EQ(bitmap.getGenerationID(), 0u);
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(2, 2));
  uint32_t first = bitmap.getGenerationID();
  EXPECT_NE(first, 0u);
  // Asking again without a write in between must give the same ID.
  EXPECT_EQ(bitmap.getGenerationID(), first);
  bitmap.eraseColor(KV_ColorRED);
  uint32_t second = bitmap.getGenerationID();
  EXPECT_NE(second, first);

  KvBitmap copy = bitmap;
  copy.setImmutable();
  EXPECT_TRUE(bitmap.isImmutable());  // the store is shared
  // The write is refused before any conversion or change notice, so the generation ID must stay as
  // it was.
  EXPECT_FALSE(bitmap.writePixels(copy.pixmap()));
  EXPECT_EQ(bitmap.getGenerationID(), second);
}

TEST(KvBitmapTest, ReadAndWritePixelsConvert) {
  // The media-session path: RGBA bytes used in place, read into BGRA.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 0};
  KvImageInfo src_info = KvImageInfo::Make(2, 2, kRGBA_8888_KvColorType, kPremul_KvAlphaType);
  KvBitmap src;
  ASSERT_TRUE(src.installPixels(src_info, rgba.data(), src_info.minRowBytes()));
  KvImageInfo dst_info = src_info.makeColorType(kBGRA_8888_KvColorType);
  KvBitmap dst;
  ASSERT_TRUE(dst.tryAllocPixels(dst_info, dst_info.minRowBytes()));
  // Red and blue trade places within each 4-byte pixel while green and alpha stay: 10, 20, 30, 0
  // becomes 30, 20, 10, 0.
  ASSERT_TRUE(src.readPixels(dst_info, dst.getPixels(), dst.rowBytes(), 0, 0));
  const uint8_t* out = static_cast<const uint8_t*>(dst.getPixels());
  EXPECT_EQ(std::vector<uint8_t>(out, out + 16),
            (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 255, 30, 20, 10, 0}));

  // writePixels clips to the bitmap and converts.
  KvBitmap canvas;
  ASSERT_TRUE(canvas.tryAllocN32Pixels(3, 3));
  uint32_t before = canvas.getGenerationID();
  // Only the source's top left pixel, opaque red, lands inside the 3x3 canvas; the other three are
  // clipped away.
  ASSERT_TRUE(canvas.writePixels(src.pixmap(), 2, 2));
  EXPECT_NE(canvas.getGenerationID(), before);
  EXPECT_EQ(canvas.getColor(2, 2), KV_ColorRED);
  EXPECT_EQ(canvas.getColor(1, 1), KV_ColorTRANSPARENT);
  EXPECT_FALSE(canvas.writePixels(src.pixmap(), 3, 0));

  KvBitmap null_bitmap;
  uint32_t pixel;
  EXPECT_FALSE(null_bitmap.readPixels(KvImageInfo::MakeN32Premul(1, 1), &pixel, 4));
  KvPixmap pm;
  EXPECT_FALSE(null_bitmap.peekPixels(&pm));
  EXPECT_TRUE(src.peekPixels(&pm));
  EXPECT_EQ(pm.addr(), rgba.data());
}

TEST(KvBitmapTest, SetInfoAndSetPixels) {
  KvBitmap bitmap;
  ASSERT_TRUE(bitmap.setInfo(KvImageInfo::MakeN32Premul(2, 2)));
  // With no stride given the minimum is used: 2 pixels of 4 bytes.
  EXPECT_EQ(bitmap.rowBytes(), 8u);
  EXPECT_TRUE(bitmap.isNull());
  EXPECT_FALSE(bitmap.empty());
  uint32_t memory[4] = {};
  // The info and stride set above describe this memory: 2 rows of 8 bytes, exactly the 16 bytes of
  // the array.
  bitmap.setPixels(memory);
  EXPECT_FALSE(bitmap.drawsNothing());
  bitmap.eraseColor(KV_ColorBLACK);
  // Index 3 is pixel (1, 1): one row of 2 pixels plus 1.
  EXPECT_EQ(memory[3], KV_ColorBLACK);
  EXPECT_TRUE(bitmap.setAlphaType(kOpaque_KvAlphaType));
  EXPECT_TRUE(bitmap.isOpaque());
  EXPECT_FALSE(bitmap.setAlphaType(kUnknown_KvAlphaType));
  bitmap.setPixels(nullptr);
  EXPECT_TRUE(bitmap.isNull());

  // A store that is too small for the info is not taken.
  kv_sp<KvPixelRef> small = kv_make_sp<KvPixelRef>(1, 1, memory, 8);
  // The strides agree at 8 bytes, so it is the 1x1 size against the 2x2 info that gets the store
  // refused.
  bitmap.setPixelRef(small, 0, 0);
  EXPECT_TRUE(bitmap.isNull());

  KvBitmap moved_from;
  ASSERT_TRUE(moved_from.tryAllocN32Pixels(1, 1));
  KvBitmap moved = std::move(moved_from);
  EXPECT_FALSE(moved.isNull());
  EXPECT_TRUE(moved_from.isNull());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
