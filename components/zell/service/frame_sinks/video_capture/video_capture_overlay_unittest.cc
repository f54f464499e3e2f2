/*
 * Calls overlays directly, without a pipe, and checks what they report and draw. A recording frame
 * source logs the calls an overlay makes, while helpers build solid images and 100 x 50 frames. A
 * typical test sets image and bounds, then compares the call log, the computed rects, or the
 * frame's bytes after running a renderer. The properties given to MakeRenderer have to agree with
 * the frame it later runs on, in format as well as size.
 */
#include "components/zell/service/frame_sinks/video_capture/video_capture_overlay.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"
#include "gfx/color_transform.h"
#include "kelvar/core/kv_color_space.h"

namespace zell {
namespace {

// Keeps the calls as strings in one list, so a single comparison checks their order as well as
// their arguments.
class RecordingFrameSource : public VideoCaptureOverlay::FrameSource {
 public:
  gfx::Size GetSourceSize() override { return source_size; }
  void InvalidateRect(const gfx::Rect& rect) override {
    calls.push_back("invalidate " + rect.ToString());
  }
  void RefreshNow() override { calls.push_back("refresh"); }
  void OnOverlayConnectionLost(VideoCaptureOverlay* overlay) override { calls.push_back("lost"); }

  // The size turns bounds into easy pixel numbers: 0.25 is 25 across but 12.5 down, which brings
  // rounding into play.
  gfx::Size source_size{100, 50};
  std::vector<std::string> calls;
};

// The word has alpha in its top byte. Pixels are unpremultiplied, so a word such as 0x00ffffff,
// with colour but no alpha, is a valid input.
KvBitmap SolidImage(int width, int height, uint32_t argb) {
  KvBitmap bitmap;
  // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be used
  // in a function that returns one.
  EXPECT_TRUE(bitmap.tryAllocPixels(KvImageInfo::MakeN32(width, height, kUnpremul_KvAlphaType,
                                                         KvColorSpace::MakeSRGB())));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      *bitmap.getAddr32(x, y) = argb;
  return bitmap;
}

// Uses one rect for the frame region, the capture region and the content, so nothing is cropped or
// scaled. Tests that need a mismatch overwrite a single field afterwards.
VideoCaptureOverlay::CapturedFrameProperties Properties(media::VideoPixelFormat format,
                                                        const gfx::Rect& region = gfx::Rect(100,
                                                                                            50)) {
  return {region, region, region, format};
}

scoped_refptr<media::VideoFrame> ArgbFrame(uint32_t fill) {
  auto frame = media::VideoFrame::CreateFrame(media::PIXEL_FORMAT_ARGB, gfx::Size(100, 50),
                                              gfx::Rect(100, 50), gfx::Size(100, 50),
                                              base::TimeDelta());
  for (int y = 0; y < 50; ++y) {
    // Rows are found through the stride, which may be larger than the 400 bytes of 100 pixels.
    auto* row = reinterpret_cast<uint32_t*>(frame->writable_data(0) + y * frame->stride(0));
    for (int x = 0; x < 100; ++x)
      row[x] = fill;
  }
  // The same colour space as SolidImage, so an opaque overlay pixel is expected to arrive as
  // exactly its own word.
  frame->set_color_space(gfx::ColorSpace::CreateSRGB());
  return frame;
}

// A 100 x 50 BT.709 frame of one luma and two chroma values.
scoped_refptr<media::VideoFrame> I420Frame(uint8_t y, uint8_t u, uint8_t v) {
  auto frame = media::VideoFrame::CreateFrame(media::PIXEL_FORMAT_I420, gfx::Size(100, 50),
                                              gfx::Rect(100, 50), gfx::Size(100, 50),
                                              base::TimeDelta());
  // Fills whole strides, padding included. The chroma planes below have half the rows, hence 25.
  std::memset(frame->writable_data(0), y, frame->stride(0) * 50);
  std::memset(frame->writable_data(1), u, frame->stride(1) * 25);
  std::memset(frame->writable_data(2), v, frame->stride(2) * 25);
  frame->set_color_space(FrameSinkVideoCapturerImpl::kDefaultColorSpace);
  return frame;
}

// Reads four bytes per pixel in ARGB layout and does no range check, so x and y must lie inside
// the frame.
uint32_t WordAt(const media::VideoFrame& frame, int x, int y) {
  uint32_t word;
  std::memcpy(&word, frame.data(0) + y * frame.stride(0) + x * 4, 4);
  return word;
}

class VideoCaptureOverlayTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_;
  RecordingFrameSource source_;
  // Declared after source_, so it is destroyed first and its raw source pointer stays valid
  // throughout its life. The pending receiver is empty: there is no pipe here.
  VideoCaptureOverlay overlay_{&source_, wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay>()};
};

TEST_F(VideoCaptureOverlayTest, ChangesInvalidateOldThenNewThenRefresh) {
  overlay_.SetImageAndBounds(KvBitmap(), gfx::RectF(0.25f, 0.25f, 0.5f, 0.5f));
  EXPECT_TRUE(source_.calls.empty());  // Both rects empty.

  // The old rect is empty but still reported. The new one spans 25 to 75 across; down, 12.5 to
  // 37.5 grows outward to 12 and 38, hence a height of 26.
  overlay_.SetImageAndBounds(SolidImage(4, 4, 0xffff0000), gfx::RectF(0.25f, 0.25f, 0.5f, 0.5f));
  EXPECT_EQ(source_.calls, (std::vector<std::string>{"invalidate 0,0 0x0",
                                                      "invalidate 25,12 50x26", "refresh"}));
  source_.calls.clear();
  // Setting the bounds it already has must cause no calls, or an idle client would keep triggering
  // captures.
  overlay_.SetBounds(gfx::RectF(0.25f, 0.25f, 0.5f, 0.5f));
  EXPECT_TRUE(source_.calls.empty());
  overlay_.SetBounds(gfx::RectF(0, 0, 0.1f, 0.1f));
  EXPECT_EQ(source_.calls, (std::vector<std::string>{"invalidate 25,12 50x26",
                                                      "invalidate 0,0 10x5", "refresh"}));
}

TEST_F(VideoCaptureOverlayTest, BlendInformationSnapsInwardToEvenEdges) {
  overlay_.SetImageAndBounds(SolidImage(6, 6, 0xffff0000), gfx::RectF(0.03f, 0.0f, 0.06f, 0.12f));
  auto info = overlay_.CalculateBlendInformation(
      Properties(media::PIXEL_FORMAT_I420, gfx::Rect(100, 100)));
  ASSERT_TRUE(info);
  // In a 100 x 100 region the overlay runs from 3 to 9 across, and both edges move inward to 4 and
  // 8. Down, 0 to 12 is already even.
  EXPECT_EQ(info->dst_rect_in_content.x(), 4);
  EXPECT_EQ(info->dst_rect_in_content.right(), 8);
  EXPECT_EQ(info->dst_rect_in_content.y(), 0);
  EXPECT_EQ(info->dst_rect_in_content.bottom(), 12);
  // Measured from the overlay's own corner rather than the content's, so 4 to 8 becomes 0 to 4.
  EXPECT_EQ(info->src_rect_in_content, gfx::Rect(0, 0, 4, 12));
  EXPECT_EQ(info->src_rect, gfx::Rect(0, 0, 6, 6));

  // 4 pixels over 44 scale back to a little more than 4 in floats: the
  // source still ends at the image's edge.
  overlay_.SetImageAndBounds(SolidImage(4, 4, 0xffff0000), gfx::RectF(0, 0, 0.5f, 0.5f));
  info = overlay_.CalculateBlendInformation(
      Properties(media::PIXEL_FORMAT_NV12, gfx::Rect(120, 90)));
  ASSERT_TRUE(info);
  // Half of 120 x 90 is 60 x 45, and the odd bottom edge moves in to 44.
  EXPECT_EQ(info->dst_rect_in_content, gfx::Rect(0, 0, 60, 44));
  EXPECT_EQ(info->src_rect, gfx::Rect(0, 0, 4, 4));
}

// A small overlay over a tiny capture region scaled up to a large frame
// would need a sprite far larger than the frame (gigabytes at most sizes).
TEST_F(VideoCaptureOverlayTest, DestinationOfMorePixelsThanTheContentIsRefused) {
  // The content has 100 x 50 = 5000 pixels. Capturing one pixel into it scales the 50 x 25 overlay
  // to 5000 x 1250, and twice the content is 200 x 50 = 10000, so both are refused. The limit is
  // on area, not width: 200 across by at most 25 down passes, as does exactly 5000.
  struct Case {
    const char* name;
    gfx::RectF bounds;
    gfx::Rect capture_region;
    bool lands;
  } cases[] = {
      {"one pixel captured into the whole content", gfx::RectF(0, 0, 0.5f, 0.5f),
       gfx::Rect(0, 0, 1, 1), false},
      {"twice the content", gfx::RectF(0, 0, 2, 1), gfx::Rect(100, 50), false},
      {"wider than the content, fewer pixels", gfx::RectF(0, 0.5f, 2, 0.5f), gfx::Rect(100, 50),
       true},
      {"exactly the content", gfx::RectF(0, 0, 1, 1), gfx::Rect(100, 50), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overlay_.SetImageAndBounds(SolidImage(4, 4, 0xffff0000), c.bounds);
    VideoCaptureOverlay::CapturedFrameProperties properties = Properties(media::PIXEL_FORMAT_ARGB);
    // Narrowing the capture region alone, with the content left at 100 x 50, is what creates the
    // upscaling.
    properties.capture_region = c.capture_region;
    EXPECT_EQ(overlay_.CalculateBlendInformation(properties).has_value(), c.lands);
    // Both calls must agree: without blend information there is no renderer.
    EXPECT_EQ(static_cast<bool>(overlay_.MakeRenderer(properties)), c.lands);
  }
}

TEST_F(VideoCaptureOverlayTest, NothingLandsGivesNoRenderer) {
  // Covers 10 to 30 across and 5 to 15 down, clear of the region below that starts at 60,30.
  overlay_.SetImageAndBounds(SolidImage(4, 4, 0xffff0000), gfx::RectF(0.1f, 0.1f, 0.2f, 0.2f));
  VideoCaptureOverlay::CapturedFrameProperties outside = Properties(media::PIXEL_FORMAT_ARGB);
  outside.capture_region = gfx::Rect(60, 30, 40, 20);
  EXPECT_FALSE(overlay_.CalculateBlendInformation(outside));
  VideoCaptureOverlay::CapturedFrameProperties no_content = Properties(media::PIXEL_FORMAT_ARGB);
  no_content.content_rect = gfx::Rect();
  EXPECT_FALSE(overlay_.MakeRenderer(no_content));
  EXPECT_FALSE(VideoCaptureOverlay::MakeCombinedRenderer({&overlay_}, outside));
  EXPECT_FALSE(VideoCaptureOverlay::MakeCombinedRenderer({}, Properties(media::PIXEL_FORMAT_ARGB)));
}

TEST_F(VideoCaptureOverlayTest, ArgbBlendingOfOpaqueAndTransparentImages) {
  // Covers columns 0 to 49, so column 10 turns red and column 80 keeps the frame's green.
  overlay_.SetImageAndBounds(SolidImage(10, 10, 0xffff0000), gfx::RectF(0, 0, 0.5f, 1));
  auto frame = ArgbFrame(0xff00ff00);
  VideoCaptureOverlay::OnceRenderer renderer =
      overlay_.MakeRenderer(Properties(media::PIXEL_FORMAT_ARGB));
  ASSERT_TRUE(renderer);
  std::move(renderer).Run(frame.get());
  EXPECT_EQ(WordAt(*frame, 10, 10), 0xffff0000u);
  EXPECT_EQ(WordAt(*frame, 80, 10), 0xff00ff00u);

  RecordingFrameSource source;
  VideoCaptureOverlay clear(&source, wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay>());
  clear.SetImageAndBounds(SolidImage(10, 10, 0x00ffffff), gfx::RectF(0, 0, 1, 1));
  auto opaque = ArgbFrame(0xff123456);
  clear.MakeRenderer(Properties(media::PIXEL_FORMAT_ARGB)).Run(opaque.get());
  EXPECT_EQ(WordAt(*opaque, 50, 25), 0xff123456u);
  // With no alpha in the image or the frame, the blended pixel has none either and is written as
  // 0; the frame's colour bits 123456 do not survive.
  auto transparent = ArgbFrame(0x00123456);
  clear.MakeRenderer(Properties(media::PIXEL_FORMAT_ARGB)).Run(transparent.get());
  EXPECT_EQ(WordAt(*transparent, 50, 25), 0u);
}

TEST_F(VideoCaptureOverlayTest, LaterOverlaysEndOnTop) {
  RecordingFrameSource source;
  VideoCaptureOverlay top(&source, wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay>());
  // Both images are opaque and fill the frame, so the final colour shows which one was drawn last.
  overlay_.SetImageAndBounds(SolidImage(4, 4, 0xffff0000), gfx::RectF(0, 0, 1, 1));
  top.SetImageAndBounds(SolidImage(4, 4, 0xff0000ff), gfx::RectF(0, 0, 1, 1));
  auto frame = ArgbFrame(0xff000000);
  VideoCaptureOverlay::MakeCombinedRenderer({&overlay_, &top}, Properties(media::PIXEL_FORMAT_ARGB))
      .Run(frame.get());
  EXPECT_EQ(WordAt(*frame, 50, 25), 0xff0000ffu);
}

TEST_F(VideoCaptureOverlayTest, I420BlendingWritesLumaAndChroma) {
  overlay_.SetImageAndBounds(SolidImage(8, 8, 0xffffffff), gfx::RectF(0, 0, 0.5f, 1));
  // The starting values are far from those of white, so a plane the blend failed to write would
  // show up.
  auto frame = I420Frame(16, 200, 60);
  overlay_.MakeRenderer(Properties(media::PIXEL_FORMAT_I420)).Run(frame.get());
  // White in BT.709 limited range: Y 235, U and V 128; the right half is
  // untouched.
  EXPECT_NEAR(frame->data(0)[10 * frame->stride(0) + 10], 235, 1);
  EXPECT_NEAR(frame->data(1)[5 * frame->stride(1) + 5], 128, 1);
  EXPECT_NEAR(frame->data(2)[5 * frame->stride(2) + 5], 128, 1);
  EXPECT_EQ(frame->data(0)[10 * frame->stride(0) + 80], 16);
  // Chroma is halved in both directions: sample 40,5 stands for luma columns 80 and 81, in the
  // uncovered half.
  EXPECT_EQ(frame->data(1)[5 * frame->stride(1) + 40], 200);
}

// Equal neighbouring pixels share one colour transform: every pixel must
// still get the colour of its own word, across row ends too.
TEST_F(VideoCaptureOverlayTest, I420BlendingOfManyColoursMatchesPerPixelTransform) {
  static constexpr uint32_t kColours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff,
                                          0xff000000, 0xff808080};
  // Runs of 7 along the rows, so some of them wrap onto the next row; the
  // last rows are one colour.
  auto word_at = [](int x, int y) {
    // A row is 14 runs of 7 plus 2 pixels. Pixels 98 and 99 of row 0 are therefore in run 14,
    // which is blue (14 % 6 = 2), and the run goes on for the first 5 pixels of row 1.
    return y >= 40 ? kColours[1] : kColours[(y * 100 + x) / 7 % std::size(kColours)];
  };
  KvBitmap image = SolidImage(100, 50, 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      *image.getAddr32(x, y) = word_at(x, y);
  // The image is as large as the frame, so image and frame pixels pair up one to one and no
  // scaling blurs the runs.
  overlay_.SetImageAndBounds(image, gfx::RectF(0, 0, 1, 1));
  auto frame = I420Frame(16, 128, 128);
  overlay_.MakeRenderer(Properties(media::PIXEL_FORMAT_I420)).Run(frame.get());

  // The reference result: each pixel is converted separately, with no sharing between equal
  // neighbours.
  std::unique_ptr<gfx::ColorTransform> transform = gfx::ColorTransform::NewColorTransform(
      gfx::ColorSpace(*KvColorSpace::MakeSRGB()), FrameSinkVideoCapturerImpl::kDefaultColorSpace);
  ASSERT_TRUE(transform);
  auto yuv_at = [&](int x, int y) {
    // Alpha is left out because every colour in the table is opaque, so the image fully replaces
    // the frame.
    const uint32_t w = word_at(x, y);
    gfx::ColorTransform::TriStim c(((w >> 16) & 255) / 255.0f, ((w >> 8) & 255) / 255.0f,
                                   (w & 255) / 255.0f);
    transform->Transform(&c, 1);
    return c;
  };
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      EXPECT_NEAR(frame->data(0)[y * frame->stride(0) + x], yuv_at(x, y).x() * 255, 1);
    }
  }
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 50; ++x) {
      SCOPED_TRACE(testing::Message() << "block " << x << "," << y);
      float u = 0, v = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          // Each chroma sample is the mean of a 2 x 2 block, taken after conversion. Block 3,0
          // covers columns 6 and 7 of rows 0 and 1: one red, one green and two white pixels, each
          // weighing a quarter.
          u += yuv_at(2 * x + dx, 2 * y + dy).y() / 4;
          v += yuv_at(2 * x + dx, 2 * y + dy).z() / 4;
        }
      }
      EXPECT_NEAR(frame->data(1)[y * frame->stride(1) + x], u * 255, 1);
      EXPECT_NEAR(frame->data(2)[y * frame->stride(2) + x], v * 255, 1);
    }
  }
}

TEST_F(VideoCaptureOverlayTest, OtherFormatsPassThrough) {
  overlay_.SetImageAndBounds(SolidImage(4, 4, 0xffffffff), gfx::RectF(0, 0, 1, 1));
  auto frame = media::VideoFrame::CreateFrame(media::PIXEL_FORMAT_NV12, gfx::Size(100, 50),
                                              gfx::Rect(100, 50), gfx::Size(100, 50),
                                              base::TimeDelta());
  std::memset(frame->writable_data(0), 16, frame->stride(0) * 50);
  VideoCaptureOverlay::OnceRenderer renderer =
      overlay_.MakeRenderer(Properties(media::PIXEL_FORMAT_NV12));
  // NV12 still yields a renderer, because the overlay does land; running it leaves the luma at 16,
  // where blended white would have given about 235.
  ASSERT_TRUE(renderer);
  std::move(renderer).Run(frame.get());
  EXPECT_EQ(frame->data(0)[0], 16);
}

TEST_F(VideoCaptureOverlayTest, WireImagesOfTheWrongSizeAreDropped) {
  auto image = kelvar::wirram::BitmapN32::New();
  image->image_info = kelvar::wirram::BitmapN32ImageInfo::New();
  image->image_info->alpha_type = kPremul_KvAlphaType;
  image->image_info->width = 4;
  image->image_info->height = 4;
  // A 4 x 4 image of 32-bit pixels needs 64 bytes, so this is one short.
  const std::vector<uint8_t> bytes(63, 0xff);
  image->pixel_data = wirra_base::BigBuffer(base::span<const uint8_t>(bytes));
  overlay_.SetImageAndBounds(std::move(image), gfx::RectF(0, 0, 1, 1));
  // The overlay keeps its earlier, empty image, and the source hears nothing of the rejected
  // update.
  EXPECT_TRUE(overlay_.image().drawsNothing());
  EXPECT_TRUE(source_.calls.empty());
}

}  // namespace
}  // namespace zell
