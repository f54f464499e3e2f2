/*
 * Tests canvases made over shared memory by looking at the same memory through other routes. Each
 * drawing test keeps a second mapping of the region, so a pixel drawn by the canvas is read
 * without going through it. The refusal test runs a table of sizes and sections of which only the
 * first is usable. On Windows a further test mixes canvas drawing and GDI output in one section.
 */
#include "kelvar/ext/platform_canvas.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "base/memory/unsafe_shared_memory_region.h"
#include "kelvar/core/kv_paint.h"

namespace kelvar {
namespace {

TEST(PlatformCanvasTest, DrawsIntoTheSharedSection) {
  // 104 bytes for a 96-byte canvas: a section larger than needed is accepted.
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(6 * 4 * 4 + 8);
  base::WritableSharedMemoryMapping seen = region.Map();
  {
    std::unique_ptr<KvCanvas> canvas = CreatePlatformCanvasWithSharedSection(
        6, 4, /*is_opaque=*/true, region.GetPlatformSharedMemoryRegion(), CRASH_ON_FAILURE);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(kOpaque_KvAlphaType, canvas->imageInfo().alphaType());
    KvPaint paint;
    paint.setColor(KV_ColorBLUE);
    canvas->drawRect(KvRect::MakeXYWH(2, 1, 3, 2), paint);
  }
  // The canvas is gone; what it drew stays in the section, rows of 24 bytes.
  const auto* pixels = static_cast<const uint32_t*>(seen.memory());
  // Index 8 is column 2 of row 1, the rect's top-left pixel: opaque blue as 0xAARRGGBB.
  EXPECT_EQ(0xFF0000FFu, pixels[1 * 6 + 2]);
  // Pixel 0 lies outside the rect and still holds the zero of a fresh section.
  EXPECT_EQ(0u, pixels[0]);
}

TEST(PlatformCanvasTest, RefusesWhatCannotBeMapped) {
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(64);
  const base::subtle::PlatformSharedMemoryRegion invalid;
  struct Case {
    int width, height;
    const base::subtle::PlatformSharedMemoryRegion* section;
  } cases[] = {
      {4, 4, &region.GetPlatformSharedMemoryRegion()},   // exactly 64 bytes: fits
      {5, 4, &region.GetPlatformSharedMemoryRegion()},   // 80 bytes: too small
      {0, 4, &region.GetPlatformSharedMemoryRegion()},
      {4, -1, &region.GetPlatformSharedMemoryRegion()},
      {1 << 30, 1 << 30, &region.GetPlatformSharedMemoryRegion()},
      {1, 1, &invalid},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    // Only case 0 expects a canvas; the trace above names the failing index.
    EXPECT_EQ(i == 0, CreatePlatformCanvasWithSharedSection(c.width, c.height, true, *c.section,
                                                            RETURN_NULL_ON_FAILURE) != nullptr);
  }
  EXPECT_DEATH(CreatePlatformCanvasWithSharedSection(5, 4, true,
                                                     region.GetPlatformSharedMemoryRegion(),
                                                     CRASH_ON_FAILURE),
               "no canvas of 5x4");
}

#if defined(_WIN32)
// The canvas, GDI through the canvas's device context and any other
// mapping of the section see one set of pixels.
TEST(PlatformCanvasTest, GdiDrawsIntoTheSameSection) {
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(8 * 6 * 4);
  base::WritableSharedMemoryMapping seen = region.Map();
  std::unique_ptr<KvCanvas> canvas = CreatePlatformCanvasWithSharedSection(
      8, 6, /*is_opaque=*/true, region.GetPlatformSharedMemoryRegion(), CRASH_ON_FAILURE);
  ASSERT_TRUE(canvas);
  HDC dc = GetNativeDrawingContext(canvas.get());
  ASSERT_NE(nullptr, dc);

  KvPaint paint;
  paint.setColor(KV_ColorBLUE);
  canvas->drawRect(KvRect::MakeXYWH(0, 0, 2, 2), paint);
  // GDI colours are 0x00BBGGRR.
  EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 1, 1));

  // GDI alone (no window manager): a pattern fill of (4, 3)-(7, 5).
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ previous = SelectObject(dc, red);
  ASSERT_NE(0, PatBlt(dc, 4, 3, 3, 2, PATCOPY));
  // A brush that is still selected cannot be deleted, so the old one is put back first.
  SelectObject(dc, previous);
  DeleteObject(red);
  // GDI may batch its calls; without the flush the fill might not be in memory when the mapping is
  // read.
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(seen.memory());
  // The mask drops the alpha byte, which GDI fills do not set to opaque.
  EXPECT_EQ(0x00FF0000u, pixels[3 * 8 + 4] & 0x00FFFFFFu);
  // The fill ends before x = 7 and y = 5, so (6, 4) at index 38 is its last pixel and (7, 5) at
  // index 47 is outside.
  EXPECT_EQ(0x00FF0000u, pixels[4 * 8 + 6] & 0x00FFFFFFu);
  EXPECT_EQ(0u, pixels[5 * 8 + 7]);
  KvBitmap bitmap;
  bitmap.allocN32Pixels(1, 1);
  ASSERT_TRUE(canvas->readPixels(bitmap, 5, 4));
  EXPECT_EQ(KV_ColorRED & 0x00FFFFFFu, bitmap.getColor(0, 0) & 0x00FFFFFFu);

  // Any other canvas has no device context.
  KvBitmap plain;
  plain.allocN32Pixels(2, 2);
  KvCanvas plain_canvas(plain);
  EXPECT_EQ(nullptr, GetNativeDrawingContext(&plain_canvas));
}
#endif

}  // namespace
}  // namespace kelvar
