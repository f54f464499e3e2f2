/*
 * Checks, by reading back pixels, that OpacityFilterCanvas scales the alpha of what is drawn
 * through it and can force nearest sampling. Each canvas test wraps a KvCanvas over a small
 * bitmap, draws, and then inspects that bitmap. The last test covers the pixel geometry held in
 * static LegacyDisplayGlobals state, which it must put back.
 */
#include "kelvar/ext/opacity_filter_canvas.h"

#include <gtest/gtest.h>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/ext/legacy_display_globals.h"

namespace kelvar {
namespace {

KvBitmap Target(int w, int h) {
  KvBitmap b;
  b.allocPixels(KvImageInfo::MakeN32Premul(w, h));
  b.eraseColor(KV_ColorTRANSPARENT);
  return b;
}

TEST(OpacityFilterCanvasTest, ScalesAlphaOfEveryDrawKind) {
  KvBitmap bm = Target(8, 2);
  KvCanvas target(bm);
  target.translate(1, 0);  // the wrapper starts from the target's matrix
  {
    OpacityFilterCanvas canvas(&target, 0.5f, false);
    KvPaint red;
    red.setColor(KV_ColorRED);
    canvas.drawRect(KvRect::MakeXYWH(0, 0, 1, 1), red);
    KvBitmap src = Target(1, 1);
    src.eraseColor(KV_ColorBLUE);
    canvas.drawImage(KvImage::MakeFromBitmap(src), 1, 0);  // no paint
    canvas.experimental_DrawEdgeAAQuad(KvRect::MakeXYWH(2, 0, 1, 1), nullptr,
                                       KvCanvas::kNone_QuadAAFlags, {0, 1, 0, 1},
                                       KvBlendMode::kSrcOver);
    // A layer takes the opacity once, through its content.
    canvas.saveLayerAlphaf(nullptr, 1);
    // Were the opacity applied to both this rect and the layer, column 4 would end near alpha 64
    // instead of 128.
    canvas.drawRect(KvRect::MakeXYWH(3, 0, 1, 1), red);
    canvas.restore();
  }
  EXPECT_EQ(bm.getColor(0, 0), KV_ColorTRANSPARENT);
  // Canvas x 0 to 3 land in columns 1 to 4; 0.5 * 255 = 127.5, so 127 and 128 both pass.
  for (int x = 1; x <= 4; ++x) EXPECT_NEAR(KvColorGetA(bm.getColor(x, 0)), 128, 1) << x;
  // Colours read back unpremultiplied, so a half-transparent red still reports 255.
  EXPECT_EQ(KvColorGetR(bm.getColor(1, 0)), 255u);
  EXPECT_EQ(KvColorGetB(bm.getColor(2, 0)), 255u);
  EXPECT_EQ(KvColorGetG(bm.getColor(3, 0)), 255u);
  EXPECT_EQ(bm.getColor(1, 1), KV_ColorTRANSPARENT);
}

TEST(OpacityFilterCanvasTest, DisabledFilteringSamplesNearest) {
  KvBitmap src = Target(2, 1);
  *src.getAddr32(0, 0) = KvColorSetARGB(255, 0, 0, 0);
  *src.getAddr32(1, 0) = KvColorSetARGB(255, 255, 255, 255);
  kv_sp<KvImage> image = KvImage::MakeFromBitmap(src);
  const KvSamplingOptions linear(KvFilterMode::kLinear);
  auto draw = [&](bool disable) {
    KvBitmap bm = Target(8, 1);
    KvCanvas target(bm);
    OpacityFilterCanvas canvas(&target, 1, disable);
    // Two source pixels stretch over eight, so column 3 samples at 3.5 * 2 / 8 = 0.875: nearest
    // takes black pixel 0, while linear mixes in about 37% white.
    canvas.drawImageRect(image, KvRect::MakeWH(8, 1), linear);
    return bm;
  };
  KvBitmap nearest = draw(true), smooth = draw(false);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(KvColorGetR(nearest.getColor(x, 0)), x < 4 ? 0u : 255u) << x;
  }
  EXPECT_GT(KvColorGetR(smooth.getColor(3, 0)), 0u);
  EXPECT_LT(KvColorGetR(smooth.getColor(3, 0)), 255u);
}

TEST(LegacyDisplayGlobalsTest, PropsFollowTheCachedGeometry) {
  EXPECT_EQ(LegacyDisplayGlobals::GetKvSurfaceProps().pixelGeometry(), kRGB_H_KvPixelGeometry);
  LegacyDisplayGlobals::SetCachedPixelGeometry(kBGR_V_KvPixelGeometry);
  KvSurfaceProps props =
      LegacyDisplayGlobals::GetKvSurfaceProps(KvSurfaceProps::kUseDeviceIndependentFonts_Flag);
  EXPECT_EQ(props.pixelGeometry(), kBGR_V_KvPixelGeometry);
  EXPECT_TRUE(props.isUseDeviceIndependentFonts());
  // Later tests in this process would otherwise see the BGR geometry.
  LegacyDisplayGlobals::SetCachedPixelGeometry(kRGB_H_KvPixelGeometry);
}

}  // namespace
}  // namespace kelvar
