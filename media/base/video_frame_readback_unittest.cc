/*
 * Checks texture readback against an in-process GPU, both through the 2D library's context and
 * through the raster interface alone. The fixture fills textures with bytes computed from texture
 * index, row and column, publishes them under mailboxes, wraps them in frames and compares the
 * copied rows with the same formula. The raster interface also counts live texture ids and open
 * accesses, which shows whether a read gave back what it took.
 */
#include "media/base/video_frame_readback.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/trace_recorder.h"
#include "gpu/raster_in_process.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_pool.h"

namespace media {
namespace {

// Tokens made here differ only in their count, so a test can tell which one was waited on.
gpu::SyncToken Token(uint64_t count) {
  return gpu::SyncToken(gpu::CommandBufferNamespace::kGpuIo,
                        gpu::CommandBufferId::FromUnsafeValue(3), count);
}

// Textures of the in-process GPU with known bytes, named by mailboxes of
// the raster interface, and frames over them.
class ReadbackTest : public ::testing::Test {
 protected:
  struct Plane {
    // Measured in texels. A row holds width * bytes_per_pixel bytes, so a 2x2 RG8 plane has 4
    // bytes per row.
    int width, height;
    uint32_t gl_format;
    int bytes_per_pixel;
  };

  // Members are destroyed after this body, so the context still exists when the textures are
  // deleted through it.
  ~ReadbackTest() override {
    for (const ZkxBackendTexture& t : textures_)
      context_->deleteBackendTexture(t);
  }

  // A texture filled with a pattern that differs per plane, row and byte.
  gpu::MailboxHolder MakeTexture(const Plane& p,
                                 size_t index,
                                 gpu::SurfaceOrigin origin = gpu::SurfaceOrigin::kTopLeft) {
    ZkxBackendTexture texture =
        context_->createBackendTexture(p.width, p.height, ZkxBackendFormat::MakeGL(p.gl_format),
                                       ZkxMipmapped::kNo, ZkxRenderable::kYes);
    EXPECT_TRUE(texture.isValid());
    textures_.push_back(texture);
    KvBitmap store = texture.store();
    for (int y = 0; y < p.height; ++y) {
      // Steps by the store's own row size, which may be larger than the bytes written per row.
      auto* row = static_cast<uint8_t*>(store.getPixels()) + y * store.rowBytes();
      for (int x = 0; x < p.width * p.bytes_per_pixel; ++x)
        row[x] = Pattern(index, x, y);
    }
    // The count 10 + index gives each plane's texture a token of its own.
    gpu::MailboxHolder holder(gpu::Mailbox::GenerateForSharedImage(), Token(10 + index),
                              kZkxGL_TEXTURE_2D);
    EXPECT_TRUE(ri_.ProduceTexture(holder.mailbox, texture, origin));
    return holder;
  }

  // x counts bytes, not pixels, and the sum wraps at 256. Texture 2, byte 8, row 1 gives 17 + 122
  // + 29 + 56 = 224; texture 6 starts at 383 - 256 = 127. The different steps make a shift by one
  // byte, row or texture show up as a mismatch.
  static uint8_t Pattern(size_t index, int x, int y) {
    return static_cast<uint8_t>(17 + 61 * index + 29 * y + 7 * x);
  }

  scoped_refptr<VideoFrame> Wrap(VideoPixelFormat format,
                                 const std::vector<gpu::MailboxHolder>& planes,
                                 gfx::Size size) {
    // The wrap call takes a fixed-size array, so slots beyond the given planes stay default
    // holders. The caller must pass at most kMaxPlanes of them.
    std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
    std::copy(planes.begin(), planes.end(), holders.begin());
    // The release callback writes through a bare pointer to released_, so a frame must not outlive
    // the fixture. The 1234 microseconds are what the copy and trace tests look for.
    auto frame = VideoFrame::WrapNativeTextures(
        format, holders, base::BindOnce([](gpu::SyncToken* out, const gpu::SyncToken& t) { *out = t; },
                                        &released_),
        size, gfx::Rect(size), size, base::Microseconds(1234));
    EXPECT_TRUE(frame);
    return frame;
  }

  // Every row of plane `p` of `frame` holds the pattern of texture `index`,
  // read from the top (or, flipped, from the bottom).
  void ExpectPlane(const VideoFrame& frame, size_t p, const Plane& plane, size_t index,
                   bool flipped = false) {
    for (int y = 0; y < plane.height; ++y) {
      const uint8_t* row = frame.data(p) + y * frame.stride(p);
      // With height 3, flipped rows 0, 1 and 2 are compared with texture rows 2, 1 and 0.
      const int src_y = flipped ? plane.height - 1 - y : y;
      // ASSERT_EQ leaves only this helper at the first wrong byte; the calling test goes on.
      for (int x = 0; x < plane.width * plane.bytes_per_pixel; ++x)
        ASSERT_EQ(row[x], Pattern(index, x, src_y)) << "plane " << p << " x " << x << " y " << y;
    }
  }

  // Holds after failed reads too, since the cleanup does not depend on the read's result.
  void ExpectNoLeaks() {
    EXPECT_EQ(ri_.live_texture_ids(), 0u);
    EXPECT_EQ(ri_.open_accesses(), 0u);
  }

  kv_sp<ZkxDirectContext> context_ = ZkxDirectContext::MakeInProcess();
  gpu::raster::RasterInProcess ri_;
  std::vector<ZkxBackendTexture> textures_;
  // Shared by all frames of a test: it holds the token of the frame released last.
  gpu::SyncToken released_;
};

TEST_F(ReadbackTest, OneTextureFramesGiveTheWrittenPixelsOnBothRoads) {
  struct Case {
    VideoPixelFormat format;
    uint32_t gl_format;
    VideoPixelFormat readback;
  } cases[] = {
      {PIXEL_FORMAT_ARGB, kZkxGL_BGRA8, PIXEL_FORMAT_ARGB},
      {PIXEL_FORMAT_ABGR, kZkxGL_RGBA8, PIXEL_FORMAT_ABGR},
      {PIXEL_FORMAT_XRGB, kZkxGL_BGRA8, PIXEL_FORMAT_XRGB},
      {PIXEL_FORMAT_XBGR, kZkxGL_RGBA8, PIXEL_FORMAT_XBGR},
      // One texture sampled externally: its RGB texels are the copy.
      {PIXEL_FORMAT_NV12, kZkxGL_BGRA8, PIXEL_FORMAT_XRGB},
  };
  const gfx::Size size(5, 3);
  for (const Case& c : cases) {
    for (bool with_context : {true, false}) {
      SCOPED_TRACE(testing::Message() << VideoPixelFormatToString(c.format) << " context "
                                      << with_context);
      const Plane plane{5, 3, c.gl_format, 4};
      const gpu::MailboxHolder holder = MakeTexture(plane, 0);
      auto frame = Wrap(c.format, {holder}, size);
      frame->metadata().texture_origin_is_top_left = true;
      // The copy must drop this value but keep the transformation set next, which checks the merge
      // and the clear together.
      frame->metadata().read_lock_fences_enabled = true;
      frame->metadata().transformation = VideoTransformation(VIDEO_ROTATION_90);
      frame->set_color_space(gfx::ColorSpace::CreateREC709());

      VideoFramePool pool;
      // The context road allocates its destination and the other takes it from the pool, so both
      // sources are covered. The copy is declared after the pool and so returns to it before the
      // pool is destroyed.
      auto copy = ReadbackTextureBackedFrameToMemorySync(*frame, &ri_,
                                                         with_context ? context_.get() : nullptr,
                                                         with_context ? nullptr : &pool);
      ASSERT_TRUE(copy);
      EXPECT_EQ(copy->format(), c.readback);
      EXPECT_FALSE(copy->HasTextures());
      EXPECT_EQ(copy->coded_size(), size);
      EXPECT_EQ(copy->timestamp(), base::Microseconds(1234));
      EXPECT_EQ(copy->ColorSpace(), gfx::ColorSpace::CreateREC709());
      EXPECT_EQ(copy->metadata().transformation, VideoTransformation(VIDEO_ROTATION_90));
      EXPECT_FALSE(copy->metadata().read_lock_fences_enabled);
      // Non-opaque bytes come back unchanged: one texture reads unpremultiplied.
      ExpectPlane(*copy, 0, plane, 0);
      ExpectNoLeaks();
      // The raster interface is shared by all ten runs, so the newest entry is the one to compare.
      EXPECT_EQ(ri_.waited_sync_tokens().back(), holder.sync_token);

      // The frame's release token is now one of the raster interface.
      frame.reset();
      // The producer's tokens are in kGpuIo, so this namespace tells the replacement from the
      // original.
      EXPECT_EQ(released_.namespace_id(), gpu::CommandBufferNamespace::kInProcess);
    }
  }
}

TEST_F(ReadbackTest, MultiPlaneFramesReadEachPlaneAtItsOwnSize) {
  // I420 5x3: chroma planes are 3x2.
  const Plane planes[] = {{5, 3, kZkxGL_R8, 1}, {3, 2, kZkxGL_R8, 1}, {3, 2, kZkxGL_R8, 1}};
  std::vector<gpu::MailboxHolder> holders;
  for (size_t i = 0; i < 3; ++i)
    holders.push_back(MakeTexture(planes[i], i));
  auto frame = Wrap(PIXEL_FORMAT_I420, holders, gfx::Size(5, 3));
  // Both passes read the same frame, so the second starts with a release token that the first has
  // already replaced.
  for (bool with_context : {true, false}) {
    auto copy =
        ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, with_context ? context_.get() : nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->format(), PIXEL_FORMAT_I420);
    for (size_t p = 0; p < 3; ++p)
      ExpectPlane(*copy, p, planes[p], p);
  }

  // NV12 with two textures keeps its format: Y as R8, UV as RG8.
  const Plane nv12[] = {{4, 4, kZkxGL_R8, 1}, {2, 2, kZkxGL_RG8, 2}};
  // Indices 5 and 6 give patterns that start at 66 and 127, so swapped planes would be noticed.
  auto two = Wrap(PIXEL_FORMAT_NV12, {MakeTexture(nv12[0], 5), MakeTexture(nv12[1], 6)},
                  gfx::Size(4, 4));
  auto copy = ReadbackTextureBackedFrameToMemorySync(*two, &ri_, context_.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->format(), PIXEL_FORMAT_NV12);
  ExpectPlane(*copy, 0, nv12[0], 5);
  ExpectPlane(*copy, 1, nv12[1], 6);
  ExpectNoLeaks();
}

TEST_F(ReadbackTest, BottomLeftTexturesAreReadUpright) {
  const Plane plane{4, 3, kZkxGL_RGBA8, 4};
  // Through the context the frame's metadata gives the origin; through the
  // raster interface the image's own origin does.
  auto frame = Wrap(PIXEL_FORMAT_ABGR, {MakeTexture(plane, 0, gpu::SurfaceOrigin::kBottomLeft)},
                    gfx::Size(4, 3));
  frame->metadata().texture_origin_is_top_left = false;
  for (bool with_context : {true, false}) {
    auto copy =
        ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, with_context ? context_.get() : nullptr);
    ASSERT_TRUE(copy);
    ExpectPlane(*copy, 0, plane, 0, /*flipped=*/true);
    // The source says false, the merge copies that, and the clear sets it back to true, matching
    // the upright rows of the copy.
    EXPECT_TRUE(copy->metadata().texture_origin_is_top_left);
  }
}

TEST_F(ReadbackTest, PlaneRectIntoCallerMemory) {
  const Plane plane{6, 4, kZkxGL_BGRA8, 4};
  auto frame = Wrap(PIXEL_FORMAT_ARGB, {MakeTexture(plane, 2)}, gfx::Size(6, 4));
  // Starts at texel 2 of row 1 and covers 3x2 texels, so 12 bytes are read per row.
  const gfx::Rect rect(2, 1, 3, 2);
  constexpr size_t kStride = 20;  // wider than 3 pixels: the gap stays
  for (bool with_context : {true, false}) {
    // The fill value marks the bytes that the read must leave alone.
    std::vector<uint8_t> dest(kStride * 2, 0xEE);
    ASSERT_TRUE(ReadbackTexturePlaneToMemorySync(*frame, 0, rect, dest.data(), kStride, &ri_,
                                                 with_context ? context_.get() : nullptr));
    for (int y = 0; y < 2; ++y) {
      // Texel 2 begins at byte 8, and the rect begins at row 1; the first byte expected is
      // therefore Pattern(2, 8, 1), which is 224.
      for (int x = 0; x < 12; ++x)
        EXPECT_EQ(dest[y * kStride + x], Pattern(2, 8 + x, 1 + y));
      // Bytes 12 to 19 of each row lie between the rect's width and the stride.
      for (size_t x = 12; x < kStride; ++x)
        EXPECT_EQ(dest[y * kStride + x], 0xEE);
    }
  }
  ExpectNoLeaks();
}

TEST_F(ReadbackTest, FormatsWithoutAReadbackFormatGiveNull) {
  const Plane rgba{4, 4, kZkxGL_RGBA8, 4};
  // 10-bit RGB, and a 16-bit frame that needs an external sampler.
  for (VideoPixelFormat format : {PIXEL_FORMAT_XR30, PIXEL_FORMAT_P016LE}) {
    // The format alone decides the outcome, before a texel is read, so the same kind of RGBA
    // texture serves both cases.
    auto frame = Wrap(format, {MakeTexture(rgba, 0)}, gfx::Size(4, 4));
    EXPECT_FALSE(ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, context_.get()));
    // Room for four rows of 16 bytes, although nothing is expected to be written.
    std::vector<uint8_t> dest(64);
    EXPECT_FALSE(ReadbackTexturePlaneToMemorySync(*frame, 0, gfx::Rect(4, 4), dest.data(), 16,
                                                  &ri_, nullptr));
    // The plane call still replaces the release token.
    frame.reset();
    // The frame call returned before touching the token, so this replacement comes from the plane
    // call.
    EXPECT_EQ(released_.namespace_id(), gpu::CommandBufferNamespace::kInProcess);
  }
  ExpectNoLeaks();
}

TEST_F(ReadbackTest, FailingReadsGiveNullAndLeaveNothingOpen) {
  const Plane plane{4, 4, kZkxGL_BGRA8, 4};
  std::vector<uint8_t> dest(64);

  // A mailbox the GPU does not know.
  gpu::MailboxHolder unknown(gpu::Mailbox::GenerateForSharedImage(), Token(1), kZkxGL_TEXTURE_2D);
  auto frame = Wrap(PIXEL_FORMAT_ARGB, {unknown}, gfx::Size(4, 4));
  // The raster road takes no texture id, so the failure shows up in its error query.
  EXPECT_FALSE(ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, nullptr));
  // The error was taken by the failed read, not left for the next one.
  EXPECT_EQ(ri_.GetError(), gpu::raster::kGLNoError);
  EXPECT_FALSE(ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, context_.get()));
  // The context road does not query errors, so this one is still pending. Reading it here also
  // removes it, and the check after the rect reads below starts from none.
  EXPECT_NE(ri_.GetError(), gpu::raster::kGLNoError);  // no texture id to take
  ExpectNoLeaks();

  // A texture whose format is not the plane's colour type: the image is
  // refused after the texture id and the access were taken.
  auto mismatch = Wrap(PIXEL_FORMAT_ARGB, {MakeTexture({4, 4, kZkxGL_RGBA8, 4}, 0)},
                       gfx::Size(4, 4));
  // The ARGB plane expects BGRA texels, while this texture is RGBA.
  EXPECT_FALSE(ReadbackTextureBackedFrameToMemorySync(*mismatch, &ri_, context_.get()));
  ExpectNoLeaks();

  // A rect outside the plane.
  auto good = Wrap(PIXEL_FORMAT_ARGB, {MakeTexture(plane, 1)}, gfx::Size(4, 4));
  for (bool with_context : {true, false}) {
    // The plane is 4x4, so a rect that starts at (8, 8) shares no texel with it.
    EXPECT_FALSE(ReadbackTexturePlaneToMemorySync(*good, 0, gfx::Rect(8, 8, 2, 2), dest.data(), 16,
                                                  &ri_, with_context ? context_.get() : nullptr));
  }
  // The raster road ran last and queried its own error, so none may remain.
  EXPECT_EQ(ri_.GetError(), gpu::raster::kGLNoError);

  // A lost context reads nothing on either road.
  ri_.LoseContext();
  for (bool with_context : {true, false}) {
    EXPECT_FALSE(
        ReadbackTextureBackedFrameToMemorySync(*good, &ri_, with_context ? context_.get() : nullptr));
  }
  ExpectNoLeaks();
}

TEST_F(ReadbackTest, TraceEventCarriesTimestampAndContext) {
  // Must exist before the reads, whose events it is to collect.
  base::test::TraceRecorder recorder("media");
  auto frame = Wrap(PIXEL_FORMAT_XRGB, {MakeTexture({2, 2, kZkxGL_BGRA8, 4}, 0)}, gfx::Size(2, 2));
  ASSERT_TRUE(ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, context_.get()));
  ASSERT_TRUE(ReadbackTextureBackedFrameToMemorySync(*frame, &ri_, nullptr));
  auto events = recorder.GetEventsByName("ReadbackTextureBackedFrameToMemorySync");
  // One event for each frame call, in call order: first with the context, then without it.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].category, "media");
  // Wrap gives its frames a timestamp of 1234 microseconds, and the event carries it in that unit.
  EXPECT_EQ(events[0].GetArgAsNumber("timestamp"), 1234);
  EXPECT_EQ(events[0].GetArgAsNumber("hx_ctx"), 1);
  EXPECT_EQ(events[1].GetArgAsNumber("hx_ctx"), 0);
}

}  // namespace
}  // namespace media
