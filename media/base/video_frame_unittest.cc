/*
 * Exercises how frames are created, wrapped, described and destroyed. Some tests allocate memory,
 * others wrap caller memory, textures or another frame, and then check the geometry, plane
 * pointers and storage type that result. Refused arguments show up as a null frame, so most
 * creation tests pair a refusal with a nearby accepted case. The lifetime tests drop references in
 * a chosen order and watch callbacks write into locals, which must therefore outlive the frames.
 * FakeCommandInterface stands in for the GPU side where sync tokens are generated and waited for.
 */
#include "media/base/video_frame.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "gpu/mailbox.h"

namespace media {
namespace {

// Makes a frame whose visible area and natural size both equal the given size, with a zero
// timestamp. The result is null when CreateFrame refuses the arguments.
scoped_refptr<VideoFrame> MakeFrame(VideoPixelFormat format, gfx::Size size) {
  return VideoFrame::CreateFrame(format, size, gfx::Rect(size), size, base::TimeDelta());
}

// I420 halves its chroma in both directions, so the odd 5x5 size grows to 6x6. Luma rows then take
// 6 bytes and chroma rows 3, and both round up to a stride of 32. The visible rectangle keeps the
// requested 5x5.
TEST(VideoFrameTest, CreateFrameRoundsCodedSizeAndStrides) {
  auto frame = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, gfx::Size(5, 5), gfx::Rect(0, 0, 5, 5),
                                       gfx::Size(5, 5), base::TimeDelta());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->coded_size(), gfx::Size(6, 6));
  EXPECT_EQ(frame->stride(0), 32);
  EXPECT_EQ(frame->stride(1), 32);
  EXPECT_EQ(frame->stride(2), 32);
  EXPECT_EQ(frame->visible_rect(), gfx::Rect(0, 0, 5, 5));
  EXPECT_EQ(frame->storage_type(), VideoFrame::STORAGE_OWNED_MEMORY);
  // The first plane's address is aligned as well as the strides; with both at 32, each later row
  // of that plane starts aligned too.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->data(0)) % 32, 0u);
}

TEST(VideoFrameTest, PlanesArePlacedBySizeWithPaddingAfterTheLast) {
  auto frame = MakeFrame(PIXEL_FORMAT_I420, gfx::Size(640, 480));
  ASSERT_TRUE(frame);
  // 640 bytes times 480 rows is 307200: both numbers are already multiples of 32, so no rounding
  // is added.
  EXPECT_EQ(frame->data(1) - frame->data(0), 307200);
  // Chroma rows are 320 bytes, and 320 times 256 is 81920.
  EXPECT_EQ(frame->data(2) - frame->data(1), 81920);  // 240 rows rounded to 256
  // The last plane (81920 + 320 + 16 bytes) is writable to its end.
  frame->writable_data(2)[81920 + 320 + 15] = 1;
}

// The coded sizes probe a side limit and an area limit separately. 32767x8192 has 268427264
// pixels, just under 2^28, and passes; 16384x16385 has 268451840, just over, and fails although
// each side is allowed. A side of 32768 fails even with a tiny area. The remaining rows keep a
// good coded size and break the visible rectangle (too wide, negative origin) or the natural size
// (empty, too wide).
TEST(VideoFrameTest, ValidityLimits) {
  struct {
    gfx::Size coded;
    gfx::Rect visible;
    gfx::Size natural;
    bool valid;
  } cases[] = {
      {{32767, 8192}, {0, 0, 8, 8}, {8, 8}, true}, {{32768, 2}, {0, 0, 2, 2}, {2, 2}, false},
      {{2, 32768}, {0, 0, 2, 2}, {2, 2}, false},   {{16384, 16385}, {0, 0, 2, 2}, {2, 2}, false},
      {{16, 16}, {0, 0, 17, 16}, {16, 16}, false}, {{16, 16}, {-1, 0, 8, 8}, {16, 16}, false},
      {{16, 16}, {0, 0, 16, 16}, {0, 0}, false},   {{16, 16}, {0, 0, 16, 16}, {40000, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coded.ToString() + " " + c.visible.ToString() + " " + c.natural.ToString());
    EXPECT_EQ(VideoFrame::IsValidConfig(PIXEL_FORMAT_ARGB, VideoFrame::STORAGE_OWNED_MEMORY,
                                        c.coded, c.visible, c.natural),
              c.valid);
    // Creation is tried only for refused cases. The accepted one would need about 1 GB at four
    // bytes per pixel.
    if (!c.valid) {
      EXPECT_FALSE(VideoFrame::CreateFrame(PIXEL_FORMAT_ARGB, c.coded, c.visible, c.natural,
                                           base::TimeDelta()));
    }
  }
  // Wrapping applies the same containment rule: a visible width of 17 does not fit the 16 pixels
  // of the wrapped frame.
  auto frame = MakeFrame(PIXEL_FORMAT_I420, gfx::Size(16, 16));
  EXPECT_FALSE(VideoFrame::WrapVideoFrame(frame, PIXEL_FORMAT_I420, gfx::Rect(0, 0, 17, 16),
                                          gfx::Size(16, 16)));
  // End-of-stream and video hole frames carry no pixels and are not held to these limits; the hole
  // frame is created even with an empty natural size.
  EXPECT_TRUE(VideoFrame::CreateEOSFrame());
  EXPECT_TRUE(VideoFrame::CreateVideoHoleFrame(base::UnguessableToken::Create(), gfx::Size(),
                                               base::TimeDelta()));
}

TEST(VideoFrameTest, LayoutAlignmentMustBeANonZeroPowerOfTwo) {
  // Zero, 3 and 48 are not powers of two. 2^40 is one and is still refused, so the power-of-two
  // rule alone is not enough for an alignment to be accepted.
  for (uint64_t align : {uint64_t{0}, uint64_t{3}, uint64_t{48}, uint64_t{1} << 40}) {
    SCOPED_TRACE(align);
    auto layout =
        VideoFrameLayout::CreateWithStrides(PIXEL_FORMAT_ARGB, gfx::Size(4, 4), {16}, align);
    EXPECT_FALSE(VideoFrame::CreateFrameWithLayout(*layout, gfx::Rect(4, 4), gfx::Size(4, 4),
                                                   base::TimeDelta(), false));
  }
  // An accepted alignment reaches the allocation itself: the first plane must start on a 4096-byte
  // boundary, not merely on the usual 32.
  auto layout = VideoFrameLayout::CreateWithStrides(PIXEL_FORMAT_ARGB, gfx::Size(4, 4), {16}, 4096);
  auto frame = VideoFrame::CreateFrameWithLayout(*layout, gfx::Rect(4, 4), gfx::Size(4, 4),
                                                 base::TimeDelta(), true);
  ASSERT_TRUE(frame);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->data(0)) % 4096, 0u);
}

TEST(VideoFrameTest, LayoutSizeArithmeticDoesNotWrap) {
  // A stride near the 32-bit limit times the rows, padded, would wrap a
  // 32-bit size; the frame is refused (allocation fails) instead of being
  // placed over a tiny block.
  auto layout = VideoFrameLayout::CreateWithStrides(PIXEL_FORMAT_I420, gfx::Size(32766, 8192),
                                                    {INT32_MAX, INT32_MIN, INT32_MAX});
  // INT32_MAX bytes times 8192 rows is about 17.6 TB. The INT32_MIN stride adds a second trap,
  // because its magnitude of 2^31 does not fit a signed 32-bit integer.
  EXPECT_FALSE(VideoFrame::CreateFrameWithLayout(*layout, gfx::Rect(2, 2), gfx::Size(2, 2),
                                                 base::TimeDelta(), false));
  // Plane sizes whose sum overflows 64 bits.
  auto sized = VideoFrameLayout::CreateWithPlanes(PIXEL_FORMAT_ARGB, gfx::Size(4, 4),
                                                  {ColorPlaneLayout(16, 0, UINT64_MAX - 8)});
  // Only 8 more bytes fit below the 64-bit limit, so adding as few as 9 bytes of padding would
  // wrap the total to 0 and make a tiny allocation look sufficient.
  EXPECT_FALSE(VideoFrame::CreateFrameWithLayout(*sized, gfx::Rect(4, 4), gfx::Size(4, 4),
                                                 base::TimeDelta(), false));
  // Offset UINT64_MAX plus size 2 wraps to 1, which is exactly the data size passed here. A check
  // that adds without testing for overflow would accept this plane.
  EXPECT_FALSE(VideoFrame::WrapExternalDataWithLayout(
      *VideoFrameLayout::CreateWithPlanes(PIXEL_FORMAT_ARGB, gfx::Size(4, 4),
                                          {ColorPlaneLayout(16, UINT64_MAX, 2)}),
      gfx::Rect(4, 4), gfx::Size(4, 4), reinterpret_cast<const uint8_t*>(""), 1,
      base::TimeDelta()));
}

TEST(VideoFrameTest, WrapExternalDataChecksTheDataSize) {
  // A 6x4 luma plane takes 24 bytes and each 3x2 chroma plane takes 6, 36 in all. The layout below
  // packs them without gaps at offsets 0, 24 and 30, so its last plane ends exactly at 36.
  std::vector<uint8_t> memory(6 * 4 + 3 * 2 * 2);
  auto layout = VideoFrameLayout::CreateWithPlanes(
      PIXEL_FORMAT_I420, gfx::Size(6, 4),
      {ColorPlaneLayout(6, 0, 24), ColorPlaneLayout(3, 24, 6), ColorPlaneLayout(3, 30, 6)});
  // One byte short of the end of the last plane is enough for a refusal.
  EXPECT_FALSE(VideoFrame::WrapExternalDataWithLayout(*layout, gfx::Rect(6, 4), gfx::Size(6, 4),
                                                      memory.data(), memory.size() - 1,
                                                      base::TimeDelta()));
  auto frame = VideoFrame::WrapExternalDataWithLayout(
      *layout, gfx::Rect(6, 4), gfx::Size(6, 4), memory.data(), memory.size(), base::TimeDelta());
  ASSERT_TRUE(frame);
  // The frame points into the caller's memory instead of copying it, so the vector has to outlive
  // the frame.
  EXPECT_EQ(frame->data(2), memory.data() + 30);
  EXPECT_EQ(frame->storage_type(), VideoFrame::STORAGE_UNOWNED_MEMORY);
  // Without an explicit layout the planes are still measured against the data size, and 35 bytes
  // are one too few.
  EXPECT_FALSE(VideoFrame::WrapExternalData(PIXEL_FORMAT_I420, gfx::Size(6, 4), gfx::Rect(6, 4),
                                            gfx::Size(6, 4), memory.data(), 35, base::TimeDelta()));
  // Three full 6x4 planes need 72 bytes and the stated size is 1000, so it is the format that is
  // refused here, not the size.
  EXPECT_FALSE(VideoFrame::WrapExternalData(PIXEL_FORMAT_I444, gfx::Size(6, 4), gfx::Rect(6, 4),
                                            gfx::Size(6, 4), memory.data(), 1000,
                                            base::TimeDelta()));
}

TEST(VideoFrameTest, WrapVideoFrameFormats) {
  auto i420a = MakeFrame(PIXEL_FORMAT_I420A, gfx::Size(8, 8));
  // Going from I420A to I420 only drops the alpha plane; the three planes left have the same
  // layout and can be shared.
  auto as_i420 =
      VideoFrame::WrapVideoFrame(i420a, PIXEL_FORMAT_I420, gfx::Rect(2, 2, 4, 4), gfx::Size(4, 4));
  ASSERT_TRUE(as_i420);
  EXPECT_EQ(as_i420->layout().num_planes(), 3u);
  // Plane pointers stay at the start of the coded area even though the visible rectangle begins at
  // (2, 2).
  EXPECT_EQ(as_i420->data(0), i420a->data(0));
  EXPECT_EQ(as_i420->data(2), i420a->data(2));
  EXPECT_EQ(as_i420->wrapped_frame(), i420a);

  auto i420 = MakeFrame(PIXEL_FORMAT_I420, gfx::Size(8, 8));
  // The reverse direction fails because the source has no alpha plane to point at.
  EXPECT_FALSE(
      VideoFrame::WrapVideoFrame(i420, PIXEL_FORMAT_I420A, gfx::Rect(8, 8), gfx::Size(8, 8)));
  // NV12 interleaves its chroma in one plane while I420 keeps two, so the same memory cannot be
  // read as both.
  EXPECT_FALSE(
      VideoFrame::WrapVideoFrame(i420, PIXEL_FORMAT_NV12, gfx::Rect(8, 8), gfx::Size(8, 8)));
}

TEST(VideoFrameTest, TwoLevelWrappingPointsInwardAndKeepsTheMiddleAlive) {
  auto inner = MakeFrame(PIXEL_FORMAT_I420, gfx::Size(8, 8));
  auto middle =
      VideoFrame::WrapVideoFrame(inner, PIXEL_FORMAT_I420, gfx::Rect(8, 8), gfx::Size(8, 8));
  // The observer writes through a raw pointer, so this flag has to outlive the middle frame.
  bool middle_destroyed = false;
  middle->AddDestructionObserver(
      base::BindOnce([](bool* destroyed) { *destroyed = true; }, &middle_destroyed));
  auto outer =
      VideoFrame::WrapVideoFrame(middle, PIXEL_FORMAT_I420, gfx::Rect(8, 8), gfx::Size(8, 8));
  ASSERT_TRUE(outer);
  // The outer wrapper reports the innermost frame, so a caller reaches the real storage in one
  // step.
  EXPECT_EQ(outer->wrapped_frame(), inner);
  // Only the test's own reference goes away. The outer frame must hold another one, or the middle
  // frame's observer would run too early, while its pixels are still in use.
  middle.reset();
  EXPECT_FALSE(middle_destroyed);
  // This drops the last reference to the middle frame and runs its observer before the reset
  // returns.
  outer.reset();
  EXPECT_TRUE(middle_destroyed);
}

TEST(VideoFrameTest, DestructionRunsReleaseCallbackThenObserversInOrder) {
  // Callbacks keep a raw pointer to this list, so it is declared before the frame and outlives it.
  std::vector<std::string> events;
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  holders[0].mailbox = gpu::Mailbox::Generate();
  auto frame = VideoFrame::WrapNativeTextures(
      PIXEL_FORMAT_ARGB, holders,
      base::BindOnce(
          [](std::vector<std::string>* e, const gpu::SyncToken&) { e->push_back("release"); },
          &events),
      gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4), base::TimeDelta());
  ASSERT_TRUE(frame);
  for (const char* name : {"first", "second"}) {
    frame->AddDestructionObserver(base::BindOnce(
        [](std::vector<std::string>* e, const char* n) { e->push_back(n); }, &events, name));
  }
  // The test holds the only reference, so the reset destroys the frame and all three callbacks
  // have run when it returns.
  frame.reset();
  // The release callback comes first although the observers are also registered by then; observers
  // follow in order of registration.
  EXPECT_EQ(events, (std::vector<std::string>{"release", "first", "second"}));
}

TEST(VideoFrameTest, UniqueIdsAdvanceByOne) {
  auto a = VideoFrame::CreateEOSFrame();
  auto b = VideoFrame::CreateEOSFrame();
  EXPECT_GE(a->unique_id(), 1u);
  // Holds only while no other frame is created between the two calls, for instance on another
  // thread.
  EXPECT_EQ(b->unique_id(), a->unique_id() + 1);
}

TEST(VideoFrameTest, TextForms) {
  EXPECT_EQ(VideoFrame::CreateEOSFrame()->AsHumanReadableString(), "end of stream");
  auto frame = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, gfx::Size(4, 4), gfx::Rect(4, 4),
                                       gfx::Size(4, 4), base::Microseconds(1234));
  // The timestamp is printed as a plain count of microseconds. The geometry text is built from the
  // gfx types' own ToString, so a change in their format does not break this test.
  EXPECT_EQ(frame->AsHumanReadableString(),
            "format:PIXEL_FORMAT_I420 storage_type:OWNED_MEMORY coded_size:" +
                gfx::Size(4, 4).ToString() + " visible_rect:" + gfx::Rect(4, 4).ToString() +
                " natural_size:" + gfx::Size(4, 4).ToString() + " timestamp:1234");
  // A number outside the named storage types gives a fixed text.
  EXPECT_EQ(VideoFrame::StorageTypeToString(static_cast<VideoFrame::StorageType>(5)), "INVALID");
}

TEST(VideoFrameTest, VisibleDataRoundsTheOriginToTheCommonAlignment) {
  auto frame = VideoFrame::CreateFrame(PIXEL_FORMAT_I420, gfx::Size(16, 16), gfx::Rect(3, 5, 8, 8),
                                       gfx::Size(8, 8), base::TimeDelta());
  // Chroma samples cover 2x2 pixels, so the origin (3, 5) rounds down to (2, 4), where all planes
  // have a sample. Luma then starts 4 rows and 2 bytes in, and chroma, at half of that, 2 rows and
  // 1 byte in.
  EXPECT_EQ(frame->visible_data(0) - frame->data(0), 4 * frame->stride(0) + 2);
  EXPECT_EQ(frame->visible_data(1) - frame->data(1), 2 * frame->stride(1) + 1);
}

TEST(VideoFrameTest, TexturesAndSyncTokensLookThroughWrappers) {
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  holders[0].mailbox = gpu::Mailbox::Generate();
  // The mailbox is filled in, so this refusal is about the BGRA format.
  EXPECT_FALSE(VideoFrame::WrapNativeTextures(PIXEL_FORMAT_BGRA, holders, base::NullCallback(),
                                              gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4),
                                              base::TimeDelta()));
  gpu::SyncToken released;
  auto frame = VideoFrame::WrapNativeTextures(
      PIXEL_FORMAT_NV12, holders,
      base::BindOnce([](gpu::SyncToken* out, const gpu::SyncToken& t) { *out = t; }, &released),
      gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4), base::TimeDelta());
  ASSERT_TRUE(frame);
  // NV12 has two planes but only one mailbox is set. A single texture for several planes means
  // that the sampler has to do the conversion, hence the external sampler.
  EXPECT_EQ(frame->NumTextures(), 1u);
  EXPECT_TRUE(frame->RequiresExternalSampler());
  auto wrapper =
      VideoFrame::WrapVideoFrame(frame, PIXEL_FORMAT_NV12, gfx::Rect(2, 2), gfx::Size(2, 2));
  // The wrapper was given no mailboxes or callback of its own; these answers come from the wrapped
  // frame.
  EXPECT_TRUE(wrapper->HasTextures());
  EXPECT_TRUE(wrapper->HasReleaseMailboxCB());
  EXPECT_EQ(wrapper->mailbox_holder(0).mailbox, holders[0].mailbox);

  const gpu::SyncToken token(gpu::CommandBufferNamespace::kGpuIo,
                             gpu::CommandBufferId::FromUnsafeValue(1), 7);
  SimpleSyncTokenClient client(token);
  // The token is stored with the wrapped frame, although the update goes through the wrapper. The
  // release callback below proves it by receiving this token.
  EXPECT_EQ(wrapper->UpdateReleaseSyncToken(&client), token);
  // The wrapper holds a reference to the frame, so the release callback runs only once both are
  // gone.
  wrapper.reset();
  frame.reset();
  EXPECT_EQ(released, token);

  auto no_cb = VideoFrame::WrapNativeTextures(PIXEL_FORMAT_ARGB, holders, base::NullCallback(),
                                              gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4),
                                              base::TimeDelta());
  EXPECT_FALSE(no_cb->HasReleaseMailboxCB());
}

// Records the tokens it is asked to wait for and hands out numbered ones.
class FakeCommandInterface : public gpu::InterfaceBase {
 public:
  // The argument must point at a whole gpu::SyncToken. The counter is raised before use, so tokens
  // are numbered from 1 and no two are equal.
  void GenSyncTokenTAVORIN(GLbyte* sync_token) override {
    *reinterpret_cast<gpu::SyncToken*>(sync_token) = gpu::SyncToken(
        gpu::CommandBufferNamespace::kGpuIo, gpu::CommandBufferId::FromUnsafeValue(1), ++next_);
  }
  void WaitSyncTokenTAVORIN(const GLbyte* sync_token) override {
    waited.push_back(*reinterpret_cast<const gpu::SyncToken*>(sync_token));
  }
  std::vector<gpu::SyncToken> waited;

 private:
  uint64_t next_ = 0;
};

TEST(VideoFrameTest, WaitAndReplaceWaitsOnlyForATokenWithData) {
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  holders[0].mailbox = gpu::Mailbox::Generate();
  auto frame = VideoFrame::WrapNativeTextures(PIXEL_FORMAT_ARGB, holders, base::NullCallback(),
                                              gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4),
                                              base::TimeDelta());
  FakeCommandInterface gl;
  WaitAndReplaceSyncTokenClient client(&gl);
  // The frame has no release token yet, so there is nothing to wait for and the client only
  // generates token 1.
  const gpu::SyncToken first = frame->UpdateReleaseSyncToken(&client);
  EXPECT_TRUE(gl.waited.empty());
  // Now token 1 is present: the client waits for it and then replaces it with token 2, which keeps
  // the users of the frame in order.
  const gpu::SyncToken second = frame->UpdateReleaseSyncToken(&client);
  ASSERT_EQ(gl.waited.size(), 1u);
  EXPECT_EQ(gl.waited[0], first);
  EXPECT_NE(second, first);
}

TEST(VideoFrameTest, ColorTransparentAndHashedFrames) {
  auto color = VideoFrame::CreateColorFrame(gfx::Size(5, 3), 0x10, 0x20, 0x30, base::TimeDelta());
  ASSERT_TRUE(color);
  EXPECT_EQ(color->coded_size(), gfx::Size(6, 4));
  // Row 3, column 5 is the last luma byte of the 6x4 coded area and lies outside the requested
  // 5x3, so the fill must cover the rounded size.
  EXPECT_EQ(color->data(0)[3 * color->stride(0) + 5], 0x10);
  // Chroma is 3x2 for this size, which makes row 1, column 2 its last sample.
  EXPECT_EQ(color->data(2)[1 * color->stride(2) + 2], 0x30);
  auto transparent = VideoFrame::CreateTransparentFrame(gfx::Size(4, 4));
  EXPECT_EQ(transparent->format(), PIXEL_FORMAT_I420A);
  // Plane 3 is alpha, and zero there means fully transparent.
  EXPECT_EQ(transparent->data(3)[3 * transparent->stride(3) + 3], 0);

  // The hash covers row bytes only, not stride padding.
  auto a = VideoFrame::CreateColorFrame(gfx::Size(4, 4), 1, 2, 3, base::TimeDelta());
  auto b = VideoFrame::CreateColorFrame(gfx::Size(4, 4), 1, 2, 3, base::TimeDelta());
  b->writable_data(0)[b->stride(0) - 1] = 0x77;  // padding
  base::MD5Context ca, cb;
  base::MD5Init(&ca);
  base::MD5Init(&cb);
  VideoFrame::HashFrameForTesting(&ca, *a);
  VideoFrame::HashFrameForTesting(&cb, *b);
  base::MD5Digest da, db;
  base::MD5Final(&da, &ca);
  base::MD5Final(&db, &cb);
  EXPECT_EQ(base::MD5DigestToBase16(da), base::MD5DigestToBase16(db));
}

TEST(VideoFrameTest, SharedMemoryBackingPassesToWrappers) {
  // 64 bytes hold exactly 4x4 pixels of four bytes each.
  auto mapped = base::ReadOnlySharedMemoryRegion::Create(64);
  ASSERT_TRUE(mapped.IsValid());
  base::ReadOnlySharedMemoryMapping read_only = mapped.region.Map();
  auto frame = VideoFrame::WrapExternalData(
      PIXEL_FORMAT_ARGB, gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4),
      static_cast<const uint8_t*>(read_only.memory()), 64, base::TimeDelta());
  ASSERT_TRUE(frame);
  // The pixel pointer was taken from this mapping, so the mapping moves in together with the
  // region and has to live as long as the pixels are read.
  frame->BackWithOwnedSharedMemory(std::move(mapped.region), std::move(read_only));
  EXPECT_EQ(frame->storage_type(), VideoFrame::STORAGE_SHMEM);
  EXPECT_TRUE(frame->IsMappable());
  // XRGB has the byte layout of ARGB with the alpha ignored, so the wrapper can share the plane.
  auto wrapper =
      VideoFrame::WrapVideoFrame(frame, PIXEL_FORMAT_XRGB, gfx::Rect(2, 2), gfx::Size(2, 2));
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->storage_type(), VideoFrame::STORAGE_SHMEM);
  // Comparing pointers shows that the wrapper refers to the same region object and not to a
  // duplicate.
  EXPECT_EQ(wrapper->shm_region(), frame->shm_region());
  EXPECT_EQ(wrapper->data(0), frame->data(0));
}

// The two tables are not inverses: XBGR maps to RGBX_8888, which maps back to XRGB. Formats
// without an entry give an empty result instead of a default.
TEST(VideoFrameTest, BufferFormatTables) {
  EXPECT_EQ(GfxBufferFormatToVideoPixelFormat(gfx::BufferFormat::RGBX_8888), PIXEL_FORMAT_XRGB);
  EXPECT_EQ(VideoPixelFormatToGfxBufferFormat(PIXEL_FORMAT_XBGR), gfx::BufferFormat::RGBX_8888);
  EXPECT_FALSE(GfxBufferFormatToVideoPixelFormat(gfx::BufferFormat::R_8));
  EXPECT_FALSE(VideoPixelFormatToGfxBufferFormat(PIXEL_FORMAT_I420));
}

}  // namespace
}  // namespace media
