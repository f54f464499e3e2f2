/*
 * Exercises recording, playback and misuse of DisplayItemList with pixels read back from small
 * raster surfaces. MakeList records one red block, one empty block and one two-frame image draw,
 * then finalizes, so the result can be rastered repeatedly. The main test plays that single list
 * onto a fresh surface per case, with FrameChooser standing between the recorded draw and the
 * frame that reaches the canvas. The remaining tests cover the identity of paint images and the
 * checks that end the process when calls come in the wrong order.
 */
#include "lamc/paint/display_item_list.h"

#include <optional>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_surface.h"
#include <gtest/gtest.h>

namespace lamc {
namespace {

// The 4x4 size matters to callers: MakeList uses a 4x4 source rect to cover the whole image, and
// the id test expects a width of 4.
kv_sp<KvImage> SolidImage(KvColor color) {
  KvBitmap bitmap;
  bitmap.allocN32Pixels(4, 4);
  bitmap.eraseColor(color);
  bitmap.setImmutable();
  return KvImage::MakeFromBitmap(bitmap);
}

// Takes surface pixel coordinates, so a translation set on the canvas has to be added by the
// caller: content point (1, 1) under a (5, 5) translation is read at (6, 6).
KvColor PixelAt(KvSurface* surface, int x, int y) {
  KvBitmap bitmap;
  bitmap.allocN32Pixels(1, 1);
  EXPECT_TRUE(surface->readPixels(bitmap, x, y));
  return bitmap.getColor(0, 0);
}

// Answers each request with one fixed frame and logs the image's id. With nullopt the decoded
// image stays null, which makes the raster skip the draw.
class FrameChooser : public ImageProvider {
 public:
  explicit FrameChooser(std::optional<size_t> frame) : frame_(frame) {}
  DecodedDrawImage GetRasterContent(const DrawImage& draw_image) override {
    seen_.push_back(draw_image.paint_image.stable_id());
    DecodedDrawImage decoded;
    if (frame_)
      decoded.image = draw_image.paint_image.GetKvImageForFrame(*frame_);
    decoded.sampling = draw_image.sampling;
    return decoded;
  }
  std::vector<PaintImage::Id> seen_;

 private:
  std::optional<size_t> frame_;
};

// A block that fills (0,0)-(10,10) red and moves its own origin, then an
// animated image drawn at (10,0)-(20,10): green frame 0, blue frame 1.
scoped_refptr<DisplayItemList> MakeList(const PaintImage& image) {
  auto list = base::MakeRefCounted<DisplayItemList>();
  KvCanvas* canvas = list->StartPaint();
  KvPaint red;
  red.setColor(KV_ColorRED);
  canvas->drawRect(KvRect::MakeWH(10, 10), red);
  canvas->translate(100, 100);  // must not reach the image item
  list->EndPaint();
  list->StartPaint();
  list->EndPaint();  // an empty block adds nothing
  list->DrawImageRect(image, KvRect::MakeWH(4, 4), KvRect::MakeLTRB(10, 0, 20, 10),
                      KvSamplingOptions());
  list->Finalize();
  return list;
}

TEST(DisplayItemListTest, RastersBlocksAndChosenImageFrames) {
  const PaintImage image =
      PaintImage::MakeAnimated({SolidImage(KV_ColorGREEN), SolidImage(KV_ColorBLUE)});
  scoped_refptr<DisplayItemList> list = MakeList(image);
  // Two items, not three: the red block and the image draw, since the empty block is dropped.
  EXPECT_EQ(list->item_count(), 2u);
  EXPECT_TRUE(list->has_images());
  ASSERT_EQ(list->GetPaintImages().size(), 1u);
  EXPECT_EQ(list->GetPaintImages()[0], image);

  struct Case {
    std::optional<size_t> provider_frame;  // nullopt: no provider
    bool use_provider;
    KvColor expected_image_pixel;
  } cases[] = {
      {std::nullopt, false, KV_ColorGREEN},        // the recorded default frame
      {1, true, KV_ColorBLUE},                     // the provider's choice
      {std::nullopt, true, KV_ColorTRANSPARENT},   // provider gives nothing
      {7, true, KV_ColorTRANSPARENT},              // no such frame
  };
  for (const Case& c : cases) {
    kv_sp<KvSurface> surface = KvSurface::MakeRasterN32Premul(40, 20);
    surface->getCanvas()->clear(KV_ColorTRANSPARENT);
    // Rastered under a translation by (5, 5), which both items follow.
    surface->getCanvas()->translate(5, 5);
    // A new chooser per case keeps the id log from accumulating across cases.
    FrameChooser chooser(c.provider_frame);
    list->Raster(surface->getCanvas(), c.use_provider ? &chooser : nullptr);
    // Subtracting the (5, 5) translation, (6, 6) is content point (1, 1) in the red block, (16, 6)
    // is (11, 1) in the image's rect, and (2, 2) is (-3, -3), outside both items.
    EXPECT_EQ(PixelAt(surface.get(), 6, 6), KV_ColorRED);
    EXPECT_EQ(PixelAt(surface.get(), 16, 6), c.expected_image_pixel);
    EXPECT_EQ(PixelAt(surface.get(), 2, 2), KV_ColorTRANSPARENT);
    // The canvas state is restored: a later draw uses the caller's matrix.
    KvPaint white;
    white.setColor(KV_ColorWHITE);
    // Under the caller's (5, 5) translation this unit rect lands on pixel (35, 5). Had the block's
    // translate(100, 100) leaked, it would fall outside the 40x20 surface.
    surface->getCanvas()->drawRect(KvRect::MakeLTRB(30, 0, 31, 1), white);
    EXPECT_EQ(PixelAt(surface.get(), 35, 5), KV_ColorWHITE);
    if (c.use_provider) {
      EXPECT_EQ(chooser.seen_, std::vector<PaintImage::Id>{image.stable_id()});
    }
  }
}

TEST(DisplayItemListTest, PaintImageIdsAndFrames) {
  const PaintImage a = PaintImage::Make(SolidImage(KV_ColorRED));
  const PaintImage b = PaintImage::Make(SolidImage(KV_ColorRED));
  // Both images have the same size and colour, so the differing ids show that identity doesn't
  // come from pixel content.
  EXPECT_NE(a.stable_id(), b.stable_id());
  EXPECT_NE(a.stable_id(), PaintImage::kInvalidId);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(PaintImage());
  EXPECT_EQ(PaintImage().stable_id(), PaintImage::kInvalidId);
  EXPECT_EQ(PaintImage().GetKvImageForFrame(0), nullptr);
  EXPECT_EQ(a.width(), 4);
  EXPECT_FALSE(a.ShouldAnimate());
}

// EXPECT_DEATH runs its statement in a child process, so the list in this process is unchanged by
// each failing call and the next check starts from a known state.
TEST(DisplayItemListDeathTest, MisuseIsFatal) {
  auto list = base::MakeRefCounted<DisplayItemList>();
  KvCanvas* canvas = nullptr;
  kv_sp<KvSurface> surface = KvSurface::MakeRasterN32Premul(4, 4);
  EXPECT_DEATH(list->Raster(surface->getCanvas()), "still recording");
  EXPECT_DEATH(list->EndPaint(), "without StartPaint");
  // Opens a block for real in this process, because the Finalize check below needs one to be open.
  canvas = list->StartPaint();
  ASSERT_TRUE(canvas);
  EXPECT_DEATH(list->Finalize(), "block is open");
  EXPECT_DEATH(PaintImage::MakeAnimated({}), "needs frames");
}

}  // namespace
}  // namespace lamc
