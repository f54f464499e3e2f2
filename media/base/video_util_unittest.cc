/*
 * Checks the video helpers with small, hand-computable inputs. The geometry tests compare whole
 * sizes and rectangles, and the pixel tests fill buffers with recognisable values, run one helper
 * and look at the bytes that should or should not have changed. A fake GPU memory buffer stands in
 * where mapping must succeed or fail on demand, and a death test covers the fatal bounds check.
 */
#include "media/base/video_util.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "media/base/test/fake_gpu_memory_buffer.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

TEST(VideoUtilTest, ScalingAndPaddingExamples) {
  EXPECT_EQ(ScaleSizeToFitWithinTarget({1280, 720}, {500, 500}), gfx::Size(500, 281));
  EXPECT_EQ(ScaleSizeToEncompassTarget({1280, 720}, {500, 500}), gfx::Size(889, 500));
  // A zero width would otherwise become a divisor, so the result is an empty size.
  EXPECT_EQ(ScaleSizeToFitWithinTarget({0, 5}, {100, 100}), gfx::Size());
  // The cross products are 1920 and 1440, so the height grows to 1920 / 4 = 480.
  EXPECT_EQ(PadToMatchAspectRatio({640, 360}, {4, 3}), gfx::Size(640, 480));
  EXPECT_EQ(PadToMatchAspectRatio({640, 480}, {16, 9}), gfx::Size(853, 480));
  EXPECT_EQ(PadToMatchAspectRatio({640, 480}, {0, 9}), gfx::Size());
  EXPECT_EQ(GetRectSizeFromOrigin({10, 20, 30, 40}), gfx::Size(40, 60));
  EXPECT_EQ(CropSizeForScalingToTarget({1920, 1080}, {640, 480}, 2), gfx::Rect(240, 0, 1440, 1080));
  // Quotients past the 32-bit range saturate instead of wrapping.
  EXPECT_EQ(ScaleSizeToEncompassTarget({1, 2147483647}, {2147483647, 1}).height(), 2147483647);
}

TEST(VideoUtilTest, LetterboxRegions) {
  EXPECT_EQ(ComputeLetterboxRegion({0, 0, 1920, 1080}, {640, 480}), gfx::Rect(240, 0, 1440, 1080));
  EXPECT_EQ(ComputeLetterboxRegion({0, 0, 1920, 1080}, {0, 480}), gfx::Rect());
  // The fitted height is 562.5, rounded to 563, and centring gives y = 218. The origin is already
  // even, so only the height drops to 562.
  EXPECT_EQ(ComputeLetterboxRegionForI420({0, 0, 1000, 1000}, {1280, 720}),
            gfx::Rect(0, 218, 1000, 562));
  // Here the fitted width is 561 at x = 219. Both are odd, so the origin moves down by one and the
  // width grows by one, keeping the right edge at 780.
  EXPECT_EQ(ComputeLetterboxRegionForI420({0, 0, 1000, 1000}, {561, 1000}),
            gfx::Rect(218, 0, 562, 1000));
  EXPECT_EQ(MinimallyShrinkRectForI420({1, 1, 5, 5}), gfx::Rect(2, 2, 4, 4));
  // Both edges round to 4, which leaves an empty rectangle and not a negative size.
  EXPECT_EQ(MinimallyShrinkRectForI420({3, 3, 1, 1}), gfx::Rect(4, 4, 0, 0));
}

TEST(VideoUtilTest, RotatePlaneCases) {
  // 4x2 source: 0 1 2 3 / 4 5 6 7.
  const std::vector<uint8_t> src = {0, 1, 2, 3, 4, 5, 6, 7};
  struct {
    int rotation;
    bool flip_vert, flip_horiz;
    std::vector<uint8_t> expected;  // 9 marks untouched bytes
  } cases[] = {
      {0, false, false, {0, 1, 2, 3, 4, 5, 6, 7}},
      {0, true, false, {4, 5, 6, 7, 0, 1, 2, 3}},
      {0, false, true, {3, 2, 1, 0, 7, 6, 5, 4}},
      {0, true, true, {7, 6, 5, 4, 3, 2, 1, 0}},
      {180, false, false, {7, 6, 5, 4, 3, 2, 1, 0}},
      // Only the centred 2x2 square (1 2 / 5 6) rotates.
      {90, false, false, {9, 5, 1, 9, 9, 6, 2, 9}},
      {270, false, false, {9, 2, 6, 9, 9, 1, 5, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.flip_vert << c.flip_horiz);
    // The value 9 does not occur in the source, so any byte still holding it was not written.
    std::vector<uint8_t> dest(8, 9);
    RotatePlaneByPixels(src.data(), dest.data(), 4, 2, c.rotation, c.flip_vert, c.flip_horiz);
    EXPECT_EQ(dest, c.expected);
  }
}

TEST(VideoUtilTest, LetterboxPaintsOutsideTheViewArea) {
  auto frame = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, {8, 4}, gfx::Rect(8, 4), {8, 4},
                                       base::TimeDelta());
  // None of the fill values equals the letterbox values 0 and 0x80, so painted bytes stand out.
  FillYUV(frame.get(), 0xff, 0x11, 0x22);
  LetterboxVideoFrame(frame.get(), gfx::Rect(2, 0, 4, 4));
  for (int row = 0; row < 4; ++row) {
    const uint8_t* y = frame->data(0) + row * frame->stride(0);
    // The view covers columns 2 to 5, which leaves two painted bytes on each side.
    EXPECT_EQ(std::vector<uint8_t>(y, y + 8),
              (std::vector<uint8_t>{0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0}));
  }
  // The chroma row is 4 bytes wide and the halved view covers bytes 1 and 2.
  const uint8_t* u = frame->data(1);
  EXPECT_EQ(std::vector<uint8_t>(u, u + 4), (std::vector<uint8_t>{0x80, 0x11, 0x11, 0x80}));

  // An empty view area fills the whole plane.
  LetterboxVideoFrame(frame.get(), gfx::Rect());
  // Column 3 lay inside the earlier view and still held 0xff, so a zero here must come from the
  // second call.
  EXPECT_EQ(frame->data(0)[3], 0);
  EXPECT_EQ(frame->data(2)[1], 0x80);
}

TEST(VideoUtilDeathTest, LetterboxOutsideThePlaneIsFatal) {
  auto frame = VideoFrame::CreateFrame(PIXEL_FORMAT_ARGB, {8, 4}, gfx::Rect(8, 4), {8, 4},
                                       base::TimeDelta());
  // The view ends at pixel 12 of an 8-pixel row, so the check on the right edge fails. The empty
  // pattern accepts any death message.
  EXPECT_DEATH(LetterboxVideoFrame(frame.get(), gfx::Rect(4, 0, 8, 4)), "");
}

TEST(VideoUtilTest, LetterboxOfABufferThatFailsToMapWritesNothing) {
  for (bool map_succeeds : {false, true}) {
    SCOPED_TRACE(map_succeeds);
    bool mapped = false;
    auto buffer = std::make_unique<test::FakeGpuMemoryBuffer>(
        gfx::Size(8, 4), gfx::BufferFormat::BGRA_8888, 32, map_succeeds, &mapped);
    // Ownership moves into the frame below, so this pointer is usable only while the frame keeps
    // the buffer alive.
    test::FakeGpuMemoryBuffer* raw = buffer.get();
    std::fill(raw->bytes().begin(), raw->bytes().end(), 0xff);
    auto frame = VideoFrame::WrapExternalGpuMemoryBuffer(gfx::Rect(8, 4), {8, 4}, std::move(buffer),
                                                         {}, {}, base::TimeDelta());
    ASSERT_TRUE(frame);
    LetterboxVideoFrame(frame.get(), gfx::Rect(0, 0, 4, 4));
    // Holds in both runs: either mapping failed, or the letterbox call unmapped the buffer when
    // done.
    EXPECT_FALSE(mapped);
    // Byte 31 ends the first 32-byte row and belongs to pixel 7, outside the 4-pixel view. It
    // changes only if mapping worked, while byte 0 lies inside the view and keeps its value.
    EXPECT_EQ(raw->bytes()[31], map_succeeds ? 0 : 0xff);
    EXPECT_EQ(raw->bytes()[0], 0xff);
  }
}

TEST(VideoUtilTest, I420CopyWithPaddingRepeatsTheEdges) {
  // The coded size exceeds the visible size by one column and one row, so the source holds pixels
  // that must not reach the destination.
  auto src = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, {6, 6}, gfx::Rect(5, 5), {5, 5},
                                     base::TimeDelta());
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 6; ++col)
      src->writable_data(0)[row * src->stride(0) + col] = static_cast<uint8_t>(row * 10 + col);
  }
  FillYUV(src.get(), 0, 0x40, 0x50);  // chroma only matters below
  // The luma pattern has to be written after FillYUV, which overwrites the Y plane. Each value
  // encodes its position, so 34 means row 3, column 4.
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 6; ++col)
      src->writable_data(0)[row * src->stride(0) + col] = static_cast<uint8_t>(row * 10 + col);
  }
  auto dst = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, {6, 6}, gfx::Rect(6, 6), {6, 6},
                                     base::TimeDelta());
  ASSERT_TRUE(I420CopyWithPadding(*src, dst.get()));
  const uint8_t* y = dst->data(0);
  const int s = dst->stride(0);
  EXPECT_EQ(y[0 * s + 5], 4);  // column 4 repeated
  EXPECT_EQ(y[3 * s + 5], 34);
  EXPECT_EQ(y[5 * s + 2], 42);  // row 4 repeated
  // The corner shows that row 4 was extended to the right before being repeated downwards.
  EXPECT_EQ(y[5 * s + 5], 44);
  EXPECT_EQ(dst->data(1)[2 * dst->stride(1) + 2], 0x40);
}

TEST(VideoUtilTest, I420CopyWithPaddingChecksTheDestination) {
  auto src = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, {16, 16}, gfx::Rect(16, 16), {16, 16},
                                     base::TimeDelta());
  // A 16x16 visible area cannot fit into 8x8 coded pixels.
  auto small = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, {8, 8}, gfx::Rect(8, 8), {8, 8},
                                       base::TimeDelta());
  auto nv12 = VideoFrame::CreateFrame(PIXEL_FORMAT_NV12, {16, 16}, gfx::Rect(16, 16), {16, 16},
                                      base::TimeDelta());
  EXPECT_FALSE(I420CopyWithPadding(*src, nullptr));
  EXPECT_FALSE(I420CopyWithPadding(*src, small.get()));
  EXPECT_FALSE(I420CopyWithPadding(*src, nv12.get()));
  // Strides narrower than the rows that padding would write.
  std::vector<uint8_t> memory(16 * 16 * 2);
  // The strides of 4, 2 and 2 are accepted when wrapping but are too short for 16 luma and 8
  // chroma bytes per row. The planes can share one block because the copy must fail before
  // writing.
  auto narrow = VideoFrame::WrapExternalYuvData(PIXEL_FORMAT_I420, {16, 16}, gfx::Rect(16, 16),
                                                {16, 16}, 4, 2, 2, memory.data(), memory.data(),
                                                memory.data(), base::TimeDelta());
  ASSERT_TRUE(narrow);
  EXPECT_FALSE(I420CopyWithPadding(*src, narrow.get()));
}

TEST(VideoUtilTest, WrapAsI420) {
  auto i420a = VideoFrame::CreateFrame(PIXEL_FORMAT_I420A, {8, 8}, gfx::Rect(8, 8), {8, 8},
                                       base::TimeDelta());
  // Passing the pointer by copy keeps the test's own reference to the I420A frame.
  auto wrapped = WrapAsI420VideoFrame(i420a);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->format(), PIXEL_FORMAT_I420);
  // NV12 interleaves its chroma, so it cannot be viewed as three planes and the result is null.
  EXPECT_FALSE(WrapAsI420VideoFrame(VideoFrame::CreateFrame(
      PIXEL_FORMAT_NV12, {8, 8}, gfx::Rect(8, 8), {8, 8}, base::TimeDelta())));
}

}  // namespace
}  // namespace media
