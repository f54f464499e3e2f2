#include "kelvar/ext/platform_canvas.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "base/memory/unsafe_shared_memory_region.h"
#include "kelvar/core/kv_paint.h"

namespace kelvar {
namespace {

TEST(PlatformCanvasTest, DrawsIntoTheSharedSection) {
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
  EXPECT_EQ(0xFF0000FFu, pixels[1 * 6 + 2]);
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
    EXPECT_EQ(i == 0, CreatePlatformCanvasWithSharedSection(c.width, c.height, true, *c.section,
                                                            RETURN_NULL_ON_FAILURE) != nullptr);
  }
  EXPECT_DEATH(CreatePlatformCanvasWithSharedSection(5, 4, true,
                                                     region.GetPlatformSharedMemoryRegion(),
                                                     CRASH_ON_FAILURE),
               "no canvas of 5x4");
}

}  // namespace
}  // namespace kelvar
