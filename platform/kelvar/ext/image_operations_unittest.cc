/*
 * Checks Resize on a small two-colour bitmap: a subset request must return just that region with
 * its colours in the right place, and empty or outside requests must return a null bitmap.
 */
#include "kelvar/ext/image_operations.h"

#include <gtest/gtest.h>

#include "kelvar/core/kv_image_info.h"

namespace kelvar {
namespace {

KvBitmap TwoColumns() {
  KvBitmap bitmap;
  bitmap.allocPixels(KvImageInfo::MakeN32Premul(4, 2));
  bitmap.eraseColor(KvColorSetARGB(255, 255, 0, 0));
  // Columns 2 and 3 turn blue in both rows; 0 and 1 stay red.
  bitmap.erase(KvColorSetARGB(255, 0, 0, 255), KvIRect::MakeXYWH(2, 0, 2, 2));
  return bitmap;
}

TEST(ImageOperationsTest, ResizeProducesOnlyTheSubset) {
  for (ImageOperations::ResizeMethod method :
       {ImageOperations::RESIZE_BETTER, ImageOperations::RESIZE_BEST}) {
    KvBitmap result =
        ImageOperations::Resize(TwoColumns(), method, 40, 20, KvIRect::MakeXYWH(10, 5, 30, 10));
    ASSERT_EQ(result.width(), 30);
    ASSERT_EQ(result.height(), 10);
    // Away from the colour edge at x = 20 of the scaled image.
    EXPECT_EQ(result.getColor(2, 5), KvColorSetARGB(255, 255, 0, 0));
    // The subset starts at x = 10, so the edge falls at result column 10; column 25 is scaled
    // column 35, in the blue half.
    EXPECT_EQ(result.getColor(25, 5), KvColorSetARGB(255, 0, 0, 255));
  }
}

TEST(ImageOperationsTest, ResizeRefusesEmptyAndOutsideRequests) {
  EXPECT_TRUE(ImageOperations::Resize(KvBitmap(), ImageOperations::RESIZE_GOOD, 4, 4).isNull());
  EXPECT_TRUE(ImageOperations::Resize(TwoColumns(), ImageOperations::RESIZE_GOOD, 0, 4).isNull());
  // The subset ends at 2 + 4 = 6, past the scaled size of 4.
  EXPECT_TRUE(ImageOperations::Resize(TwoColumns(), ImageOperations::RESIZE_GOOD, 4, 4,
                                      KvIRect::MakeXYWH(2, 2, 4, 4))
                  .isNull());
  EXPECT_EQ(ImageOperations::Resize(TwoColumns(), ImageOperations::RESIZE_GOOD, 8, 4).width(), 8);
}

}  // namespace
}  // namespace kelvar
