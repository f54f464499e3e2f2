/*
 * Checks CPU conversion and scaling of frames against references worked out in double precision,
 * and checks the helpers that present mapped buffers and raster images as frames. The scaling
 * tests share one path: fill a source frame from planes of doubles, call ConvertAndScaleFrame with
 * a scratch vector, reduce the same planes with AreaAverage and compare each destination plane by
 * PSNR. For RGB sources the averaged reference also goes through the colour matrix. The remaining
 * tests cover refused format pairs, alpha, the lifetime of wrapped memory and the mapping of
 * colour types.
 */
#include "media/base/video_frame_converter.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "kelvar/core/kv_pixmap.h"
#include "media/base/test/fake_gpu_memory_buffer.h"
#include "media/base/test/frame_quality.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

using test::AreaAverage;
using test::PlaneOfPattern;
using test::Psnr;
using test::WritePlane;

// Coded size, visible rectangle and natural size all agree and the rectangle starts at the origin,
// so each data pointer is the first visible sample of its plane. Zero filling lets a test write
// just the channels it cares about.
scoped_refptr<VideoFrame> Frame(VideoPixelFormat format, gfx::Size size) {
  return VideoFrame::CreateZeroInitializedFrame(format, size, gfx::Rect(size), size,
                                                base::TimeDelta());
}

// The scaled planes stay within 35 dB PSNR of an exact float area average
// (a box filter is an area average; the margin covers libyuv's fixed point
// and its rounding of non-integer ratios).
constexpr double kMinPsnr = 35.0;

// A 2:1 reduction on both axes: each luma sample stands for a 2x2 block of source pixels and each
// chroma sample for a 4x4 block.
TEST(ConvertAndScaleFrameTest, ArgbToI420ScaledMatchesAFloatReference) {
  const int sw = 1280, sh = 720, dw = 640, dh = 360;
  auto src = Frame(PIXEL_FORMAT_ARGB, {sw, sh});
  std::vector<double> rgb[3];
  for (int c = 0; c < 3; ++c) {
    rgb[c] = PlaneOfPattern(sw, sh, c);
    // libyuv ARGB is B, G, R, A in memory.
    WritePlane(rgb[c], src->writable_data(0) + (2 - c), src->stride(0), sw, sh, 4);
  }
  // The pattern covers the three colour bytes; without this loop alpha would stay at the zero the
  // frame was created with.
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x)
      src->writable_data(0)[y * src->stride(0) + 4 * x + 3] = 255;
  auto dst = Frame(PIXEL_FORMAT_I420, {dw, dh});
  std::vector<uint8_t> tmp;
  ASSERT_TRUE(ConvertAndScaleFrame(*src, *dst, tmp).is_ok());
  // The RGB path is expected to leave tmp at least as large as an ARGB picture of the destination
  // size, here 640 * 360 * 4 = 921600 bytes.
  EXPECT_GE(tmp.size(), VideoFrame::AllocationSize(PIXEL_FORMAT_ARGB, dst->coded_size()));
  // No colour space was given when dst was created, so the conversion itself has to label the
  // frame with the matrix it applied.
  EXPECT_EQ(dst->ColorSpace(), gfx::ColorSpace::CreateREC601());

  // BT.601 limited range.
  std::vector<double> scaled[3], half[3];
  // Chroma is averaged straight from the full-size source (1280 / 320 = 4), not from the scaled
  // planes. Averaging and the matrix are both linear, so averaging RGB first gives the same
  // unrounded value as converting each pixel first.
  for (int c = 0; c < 3; ++c) {
    scaled[c] = AreaAverage(rgb[c], sw, sh, dw, dh);
    half[c] = AreaAverage(rgb[c], sw, sh, dw / 2, dh / 2);
  }
  std::vector<double> y_ref(scaled[0].size()), u_ref(half[0].size()), v_ref(half[0].size());
  // The luma weights add up to 219, so black gives 16 and white, 255 in each channel, gives 16 +
  // 219 = 235.
  for (size_t i = 0; i < y_ref.size(); ++i)
    y_ref[i] = 16 + (65.481 * scaled[0][i] + 128.553 * scaled[1][i] + 24.966 * scaled[2][i]) / 255;
  // The weights of each chroma row sum to zero, so greys land on 128. Pure blue reaches 128 + 112
  // = 240 in U, and pure red does the same in V.
  for (size_t i = 0; i < u_ref.size(); ++i) {
    u_ref[i] = 128 + (-37.797 * half[0][i] - 74.203 * half[1][i] + 112.0 * half[2][i]) / 255;
    v_ref[i] = 128 + (112.0 * half[0][i] - 93.786 * half[1][i] - 18.214 * half[2][i]) / 255;
  }
  // With a peak of 255, 35 dB is a root mean square error of about 4.5 levels.
  EXPECT_GE(Psnr(y_ref, dst->data(0), dst->stride(0), dw, dh), kMinPsnr);
  EXPECT_GE(Psnr(u_ref, dst->data(1), dst->stride(1), dw / 2, dh / 2), kMinPsnr);
  EXPECT_GE(Psnr(v_ref, dst->data(2), dst->stride(2), dw / 2, dh / 2), kMinPsnr);
}

TEST(ConvertAndScaleFrameTest, YuvFamiliesScaleWithinPsnrOfTheReference) {
  // The rows mix equal sizes, whole ratios and fractional ones. 1280 to 853 is about 1.5006 with
  // an odd destination width, so neither the ratio nor the chroma width divides evenly.
  struct {
    VideoPixelFormat src, dst;
    gfx::Size src_size, dst_size;
  } cases[] = {
      {PIXEL_FORMAT_NV12, PIXEL_FORMAT_I420, {1280, 720}, {853, 480}},
      {PIXEL_FORMAT_NV12, PIXEL_FORMAT_I420, {640, 360}, {640, 360}},
      {PIXEL_FORMAT_I420, PIXEL_FORMAT_NV12, {1280, 720}, {640, 360}},
      {PIXEL_FORMAT_I420, PIXEL_FORMAT_NV12, {640, 360}, {640, 360}},
      {PIXEL_FORMAT_I420, PIXEL_FORMAT_I420, {960, 540}, {640, 360}},
      {PIXEL_FORMAT_NV12, PIXEL_FORMAT_NV12, {960, 540}, {320, 180}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VideoPixelFormatToString(c.src) + " -> " + VideoPixelFormatToString(c.dst) + " " +
                 c.dst_size.ToString());
    const int sw = c.src_size.width(), sh = c.src_size.height();
    const int dw = c.dst_size.width(), dh = c.dst_size.height();
    auto src = Frame(c.src, c.src_size);
    // The source sizes in the table are all even, so plain halving is exact here. An odd source
    // would need the rounding used for the destination chroma below.
    const auto y = PlaneOfPattern(sw, sh, 0), u = PlaneOfPattern(sw / 2, sh / 2, 1),
               v = PlaneOfPattern(sw / 2, sh / 2, 2);
    WritePlane(y, src->writable_data(0), src->stride(0), sw, sh);
    if (c.src == PIXEL_FORMAT_NV12) {
      // NV12 keeps U and V alternating in plane 1, hence the step of 2 and the one-byte offset for
      // V.
      WritePlane(u, src->writable_data(1), src->stride(1), sw / 2, sh / 2, 2);
      WritePlane(v, src->writable_data(1) + 1, src->stride(1), sw / 2, sh / 2, 2);
    } else {
      WritePlane(u, src->writable_data(1), src->stride(1), sw / 2, sh / 2);
      WritePlane(v, src->writable_data(2), src->stride(2), sw / 2, sh / 2);
    }
    auto dst = Frame(c.dst, c.dst_size);
    std::vector<uint8_t> tmp;
    ASSERT_TRUE(ConvertAndScaleFrame(*src, *dst, tmp).is_ok());
    // Chroma rounds up so that a last odd column still gets a sample: 853 gives (853 + 1) / 2 =
    // 427.
    const int cw = (dw + 1) / 2, ch = (dh + 1) / 2;
    EXPECT_GE(Psnr(AreaAverage(y, sw, sh, dw, dh), dst->data(0), dst->stride(0), dw, dh), kMinPsnr);
    const auto u_ref = AreaAverage(u, sw / 2, sh / 2, cw, ch);
    const auto v_ref = AreaAverage(v, sw / 2, sh / 2, cw, ch);
    if (c.dst == PIXEL_FORMAT_NV12) {
      EXPECT_GE(Psnr(u_ref, dst->data(1), dst->stride(1), cw, ch, 2), kMinPsnr);
      EXPECT_GE(Psnr(v_ref, dst->data(1) + 1, dst->stride(1), cw, ch, 2), kMinPsnr);
    } else {
      EXPECT_GE(Psnr(u_ref, dst->data(1), dst->stride(1), cw, ch), kMinPsnr);
      EXPECT_GE(Psnr(v_ref, dst->data(2), dst->stride(2), cw, ch), kMinPsnr);
    }
    // NV12 input at an unchanged size must not touch the scratch vector. Of the rows above, the
    // 640x360 NV12 to I420 one meets this condition.
    if (c.src_size == c.dst_size && c.src == PIXEL_FORMAT_NV12) {
      EXPECT_TRUE(tmp.empty());
    }
  }
}

// A constant plane, or a ramp across both axes.
std::vector<double> TestPlane(int w, int h, int channel, bool ramp) {
  // Ramp values are rounded so that the reference is averaged from the same whole numbers the
  // frame's bytes hold. They start at 30 and stay below 30 + 150 + 40 + 20 = 240 for channel 2, so
  // nothing clips. The constant planes are 60, 110 and 160.
  std::vector<double> plane(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      plane[static_cast<size_t>(y) * w + x] =
          ramp ? std::round(30 + 150.0 * x / w + 40.0 * y / h + 10 * channel) : 60 + 50 * channel;
    }
  }
  return plane;
}

// Every path, down to a few pixels in a dimension and at an ordinary ratio,
// keeps the area average of constant and ramp planes on every plane.
TEST(ConvertAndScaleFrameTest, EveryPathAveragesTheAreaAtExtremeRatios) {
  // The loops make 2 fills * 3 source formats * 2 destination formats * 6 sizes = 72 conversions.
  // The 1x1 size folds 1920 * 1080 = 2073600 luma samples into one, where overflowing sums or
  // accumulated rounding would show.
  const gfx::Size src_size(1920, 1080);
  const VideoPixelFormat yuv[] = {PIXEL_FORMAT_I420, PIXEL_FORMAT_NV12};
  // Odd sizes too, and 3:1 and 4:1, whose samples have three and four
  // taps on each axis.
  const gfx::Size sizes[] = {{1, 1}, {7, 3}, {1, 1080}, {1920, 5}, {640, 360}, {480, 270}};
  const int sw = src_size.width(), sh = src_size.height();
  const int scw = (sw + 1) / 2, sch = (sh + 1) / 2;
  // Constant planes expose filter weights that do not add up to one; ramps expose samples taken
  // from the wrong position.
  for (bool ramp : {false, true}) {
    for (VideoPixelFormat sf : {PIXEL_FORMAT_I420, PIXEL_FORMAT_NV12, PIXEL_FORMAT_ARGB}) {
      auto src = Frame(sf, src_size);
      std::vector<double> planes[3];
      if (sf == PIXEL_FORMAT_ARGB) {
        for (int c = 0; c < 3; ++c) {
          planes[c] = TestPlane(sw, sh, c, ramp);
          WritePlane(planes[c], src->writable_data(0) + (2 - c), src->stride(0), sw, sh, 4);
        }
        WritePlane(std::vector<double>(planes[0].size(), 255), src->writable_data(0) + 3,
                   src->stride(0), sw, sh, 4);
      } else {
        planes[0] = TestPlane(sw, sh, 0, ramp);
        // Source chroma has its own 960x540 ramp instead of being subsampled from luma, so reading
        // the wrong plane changes the result.
        planes[1] = TestPlane(scw, sch, 1, ramp);
        planes[2] = TestPlane(scw, sch, 2, ramp);
        WritePlane(planes[0], src->writable_data(0), src->stride(0), sw, sh);
        if (sf == PIXEL_FORMAT_NV12) {
          WritePlane(planes[1], src->writable_data(1), src->stride(1), scw, sch, 2);
          WritePlane(planes[2], src->writable_data(1) + 1, src->stride(1), scw, sch, 2);
        } else {
          WritePlane(planes[1], src->writable_data(1), src->stride(1), scw, sch);
          WritePlane(planes[2], src->writable_data(2), src->stride(2), scw, sch);
        }
      }
      for (VideoPixelFormat df : yuv) {
        for (const gfx::Size& dst_size : sizes) {
          SCOPED_TRACE(VideoPixelFormatToString(sf) + " -> " + VideoPixelFormatToString(df) + " " +
                       dst_size.ToString() + (ramp ? " ramp" : " constant"));
          const int dw = dst_size.width(), dh = dst_size.height();
          const int cw = (dw + 1) / 2, ch = (dh + 1) / 2;
          std::vector<double> ref[3];
          // For RGB input the chroma reference averages the full-size planes over a cw x ch grid
          // that spans the whole picture. At 7x3 the grid is 4x2, so a chroma sample covers 7 / 4
          // = 1.75 luma columns, not 2.
          if (sf == PIXEL_FORMAT_ARGB) {
            std::vector<double> full[3], half[3];
            for (int c = 0; c < 3; ++c) {
              full[c] = AreaAverage(planes[c], sw, sh, dw, dh);
              half[c] = AreaAverage(planes[c], sw, sh, cw, ch);
            }
            ref[0].resize(full[0].size());
            ref[1].resize(half[0].size());
            ref[2].resize(half[0].size());
            for (size_t i = 0; i < ref[0].size(); ++i)
              ref[0][i] = 16 + (65.481 * full[0][i] + 128.553 * full[1][i] + 24.966 * full[2][i]) / 255;
            for (size_t i = 0; i < ref[1].size(); ++i) {
              ref[1][i] = 128 + (-37.797 * half[0][i] - 74.203 * half[1][i] + 112.0 * half[2][i]) / 255;
              ref[2][i] = 128 + (112.0 * half[0][i] - 93.786 * half[1][i] - 18.214 * half[2][i]) / 255;
            }
          } else {
            ref[0] = AreaAverage(planes[0], sw, sh, dw, dh);
            ref[1] = AreaAverage(planes[1], scw, sch, cw, ch);
            ref[2] = AreaAverage(planes[2], scw, sch, cw, ch);
          }
          auto dst = Frame(df, dst_size);
          // A fresh vector for each conversion keeps a larger buffer from an earlier size from
          // hiding a missing resize.
          std::vector<uint8_t> tmp;
          ASSERT_TRUE(ConvertAndScaleFrame(*src, *dst, tmp).is_ok());
          const bool nv12 = df == PIXEL_FORMAT_NV12;
          // The 50 dB floor allows a root mean square error of about 0.8 levels. In a 1x1 plane an
          // error of one whole level is 48.1 dB and already fails.
          const double y_psnr = Psnr(ref[0], dst->data(0), dst->stride(0), dw, dh);
          const double u_psnr = Psnr(ref[1], dst->data(1), dst->stride(1), cw, ch, nv12 ? 2 : 1);
          const double v_psnr = nv12 ? Psnr(ref[2], dst->data(1) + 1, dst->stride(1), cw, ch, 2)
                                     : Psnr(ref[2], dst->data(2), dst->stride(2), cw, ch);
          // Rounding alone is about 59 dB: every sample, the RGB matrix's
          // included, is rounded once.
          EXPECT_GE(y_psnr, 50.0);
          EXPECT_GE(u_psnr, 50.0);
          EXPECT_GE(v_psnr, 50.0);
        }
      }
    }
  }
}

TEST(ConvertAndScaleFrameTest, RefusedPairs) {
  std::vector<uint8_t> tmp;
  auto xrgb = Frame(PIXEL_FORMAT_XRGB, {16, 16});
  auto i420a = Frame(PIXEL_FORMAT_I420A, {16, 16});
  EXPECT_EQ(ConvertAndScaleFrame(*xrgb, *i420a, tmp).code(),
            EncoderStatus::Codes::kUnsupportedFrameFormat);

  auto i420 = Frame(PIXEL_FORMAT_I420, {16, 16});
  auto i444 = Frame(PIXEL_FORMAT_I444, {16, 16});
  const EncoderStatus status = ConvertAndScaleFrame(*i420, *i444, tmp);
  EXPECT_EQ(status.code(), EncoderStatus::Codes::kUnsupportedFrameFormat);
  // The refusal carries both frames' descriptions under "src" and "dst". The ASSERT ends the test
  // here if that data is absent, before the lines below dereference it.
  ASSERT_TRUE(status.data());
  EXPECT_EQ(*status.data()->data.GetDict().FindString("src"), i420->AsHumanReadableString());
  EXPECT_EQ(*status.data()->data.GetDict().FindString("dst"), i444->AsHumanReadableString());

  // No alpha is invented for an alpha destination from an opaque source.
  auto nv12 = Frame(PIXEL_FORMAT_NV12, {16, 16});
  auto nv12a = Frame(PIXEL_FORMAT_NV12A, {16, 16});
  EXPECT_FALSE(ConvertAndScaleFrame(*i420, *i420a, tmp).is_ok());
  EXPECT_FALSE(ConvertAndScaleFrame(*nv12, *nv12a, tmp).is_ok());
  // The opposite direction is accepted, since dropping alpha needs no made-up samples.
  EXPECT_TRUE(ConvertAndScaleFrame(*i420a, *i420, tmp).is_ok());

  // Both frames are I420 here, so the refusal comes from the storage: a texture-backed frame has
  // no CPU planes to read.
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  auto texture =
      VideoFrame::WrapNativeTextures(PIXEL_FORMAT_I420, holders, base::NullCallback(), {16, 16},
                                     gfx::Rect(16, 16), {16, 16}, base::TimeDelta());
  EXPECT_EQ(ConvertAndScaleFrame(*texture, *i420, tmp).code(),
            EncoderStatus::Codes::kUnsupportedFrameFormat);
}

TEST(ConvertAndScaleFrameTest, AlphaIsCarriedThrough) {
  std::vector<uint8_t> tmp;
  auto argb = Frame(PIXEL_FORMAT_ARGB, {8, 8});
  // A single index walks all 64 pixels, which relies on packed rows of 8 * 4 = 32 bytes.
  for (int i = 0; i < 64; ++i)
    argb->writable_data(0)[4 * i + 3] = 77;
  auto i420a = Frame(PIXEL_FORMAT_I420A, {8, 8});
  ASSERT_TRUE(ConvertAndScaleFrame(*argb, *i420a, tmp).is_ok());
  // Plane 3 is the alpha plane. Reading row 1, column 1 instead of byte 0 also checks that rows
  // are placed by the stride.
  EXPECT_EQ(i420a->data(3)[i420a->stride(3) + 1], 77);
  auto nv12a = Frame(PIXEL_FORMAT_NV12A, {4, 4});
  // This step also halves the size. Alpha is uniform, so its area average must still be 77; in
  // NV12A it sits in plane 2, after the interleaved chroma.
  ASSERT_TRUE(ConvertAndScaleFrame(*i420a, *nv12a, tmp).is_ok());
  EXPECT_EQ(nv12a->data(2)[nv12a->stride(2) + 1], 77);
  // Scaled straight from RGB.
  auto scaled = Frame(PIXEL_FORMAT_NV12A, {3, 2});
  ASSERT_TRUE(ConvertAndScaleFrame(*argb, *scaled, tmp).is_ok());
  // The last sample of the 3x2 result. The ratio 8 / 3 is not whole, so weights that do not add up
  // to one would move the value off 77.
  EXPECT_EQ(scaled->data(2)[scaled->stride(2) + 2], 77);
}

TEST(ConvertToMemoryMappedFrameTest, KeepsTheBufferMappedForTheFramesLife) {
  // The fake buffer reports its mapping state through this flag, which outlives the buffer and can
  // still be read once the frames are gone.
  bool mapped = false;
  auto buffer = std::make_unique<test::FakeGpuMemoryBuffer>(
      gfx::Size(8, 4), gfx::BufferFormat::YUV_420_BIPLANAR, 8, true, &mapped);
  // Taken before the move, because the frame owns the buffer afterwards. It is valid only while a
  // frame keeps the buffer alive, so it must not be used after cpu is reset.
  test::FakeGpuMemoryBuffer* raw = buffer.get();
  auto gmb_frame = VideoFrame::WrapExternalGpuMemoryBuffer(
      gfx::Rect(8, 4), {8, 4}, std::move(buffer), {}, {}, base::Microseconds(3));
  ASSERT_TRUE(gmb_frame);
  gmb_frame->metadata().frame_rate = 24;
  auto cpu = ConvertToMemoryMappedFrame(gmb_frame);
  ASSERT_TRUE(cpu);
  // Drops the test's own reference; from here on the CPU frame has to keep the buffer alive and
  // mapped.
  gmb_frame.reset();
  EXPECT_TRUE(mapped);
  // Equal addresses show that the planes are views of the mapped memory, not copies, with plane 1
  // starting right after the bytes of plane 0.
  EXPECT_EQ(cpu->data(0), raw->bytes().data());
  EXPECT_EQ(cpu->data(1), raw->bytes().data() + raw->plane_bytes());
  EXPECT_EQ(cpu->timestamp(), base::Microseconds(3));
  EXPECT_EQ(cpu->metadata().frame_rate, 24);
  cpu.reset();
  EXPECT_FALSE(mapped);

  bool never = false;
  // This fake gets false where the first one got true, and the conversion must then return null
  // instead of a frame without mapped planes.
  auto failing = VideoFrame::WrapExternalGpuMemoryBuffer(
      gfx::Rect(8, 4), {8, 4},
      std::make_unique<test::FakeGpuMemoryBuffer>(
          gfx::Size(8, 4), gfx::BufferFormat::YUV_420_BIPLANAR, 8, false, &never),
      {}, {}, base::TimeDelta());
  EXPECT_FALSE(ConvertToMemoryMappedFrame(failing));
}

TEST(CreateFromKvImageTest, WrapsRgbPixelsAndKeepsTheImage) {
  // On a little-endian host 0x80402010 lies in memory as 10 20 40 80, which is B, G, R, A. No
  // colour exceeds the alpha of 0x80, as premultiplied pixels require.
  std::vector<uint32_t> pixels(4 * 3, 0x80402010u);
  const KvPixmap pixmap(KvImageInfo::Make(4, 3, kBGRA_8888_KvColorType, kPremul_KvAlphaType),
                        pixels.data(), 16);
  kv_sp<KvImage> image = KvImage::MakeRasterCopy(pixmap);
  ASSERT_TRUE(image);
  auto frame = CreateFromKvImage(image, gfx::Rect(4, 3), {4, 3}, base::Microseconds(5), false);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->format(), PIXEL_FORMAT_ARGB);
  EXPECT_EQ(frame->data(0)[0], 0x10);
  image.reset();
  EXPECT_EQ(frame->data(0)[3], 0x80);  // still alive through the frame
  // The same pixels with the last argument true must get the format without alpha.
  auto opaque = CreateFromKvImage(KvImage::MakeRasterCopy(pixmap), gfx::Rect(4, 3), {4, 3},
                                  base::TimeDelta(), true);
  EXPECT_EQ(opaque->format(), PIXEL_FORMAT_XRGB);

  // One byte per pixel makes 4 * 3 = 12 bytes in rows of 4. An alpha-only image has no accepted
  // frame format, so the result is null.
  std::vector<uint8_t> alpha(12, 1);
  const KvPixmap one_channel(KvImageInfo::Make(4, 3, kAlpha_8_KvColorType, kPremul_KvAlphaType),
                             alpha.data(), 4);
  EXPECT_FALSE(CreateFromKvImage(KvImage::MakeRasterCopy(one_channel), gfx::Rect(4, 3), {4, 3},
                                 base::TimeDelta(), false));
}

TEST(ConvertAndScaleFrameTest, KvColorTypes) {
  // The expected colour types are plain integers, so a change in their numbering fails here even
  // though the code would still compile.
  EXPECT_EQ(KvColorTypeForPlane(PIXEL_FORMAT_NV12, 1), 15);
  EXPECT_EQ(KvColorTypeForPlane(PIXEL_FORMAT_P016LE, 1), 19);
  EXPECT_EQ(KvColorTypeForPlane(PIXEL_FORMAT_YV12, 0), 0);
  EXPECT_EQ(VideoPixelFormatFromKvColorType(6, true), PIXEL_FORMAT_XRGB);
  EXPECT_EQ(VideoPixelFormatFromKvColorType(4, false), PIXEL_FORMAT_ABGR);
  // A colour type without a counterpart maps to PIXEL_FORMAT_UNKNOWN, which callers have to check
  // for.
  EXPECT_EQ(VideoPixelFormatFromKvColorType(1, false), PIXEL_FORMAT_UNKNOWN);
}

}  // namespace
}  // namespace media
