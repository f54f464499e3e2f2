/*
 * Tests the small value types passed along the presentation path: feedback flags, overlay
 * transforms, fence and buffer handles, ink points, colours, text indexing, display colour spaces
 * and HDR metadata. Most cases are tables of inputs and expected results, while the handle tests
 * use real system objects to show that a clone shares the object but not the handle. The fence
 * test has one variant for Windows and one for POSIX.
 */
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "base/memory/unsafe_shared_memory_region.h"
#include "gfx/color_utils.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gfx/display_color_spaces.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/gpu_memory_buffer.h"
#include "gfx/hdr_metadata.h"
#include "gfx/overlay_transform_utils.h"
#include "gfx/presentation_feedback.h"
#include "gfx/utf16_indexing.h"

namespace gfx {
namespace {

TEST(PresentationFeedbackTest, FlagsAndFailure) {
  // The numeric values are pinned, so reordering or renumbering the flags fails here.
  EXPECT_EQ(PresentationFeedback::kVSync, 1u);
  EXPECT_EQ(PresentationFeedback::kHWClock, 2u);
  EXPECT_EQ(PresentationFeedback::kHWCompletion, 4u);
  EXPECT_EQ(PresentationFeedback::kZeroCopy, 8u);
  EXPECT_EQ(PresentationFeedback::kFailure, 16u);
  const PresentationFeedback failure = PresentationFeedback::Failure();
  EXPECT_TRUE(failure.failed());
  EXPECT_EQ(failure.flags, 16u);
  EXPECT_FALSE(failure.timestamp.is_null());
  EXPECT_TRUE(failure.interval.is_zero());
  EXPECT_TRUE(failure.ready_timestamp.is_null());
  // 1 | 2 | 8 is 11, which leaves the failure bit (16) clear.
  EXPECT_FALSE(PresentationFeedback(base::TimeTicks(), base::TimeDelta(), 1 | 2 | 8).failed());
}

TEST(OverlayTransformTest, MapsViewportOntoItself) {
  // Width and height differ so that mixing them up in a quarter turn shows.
  const SizeF viewport(100, 50);
  struct Case {
    OverlayTransform transform;
    PointF origin_to, x_unit_to;  // where (0,0) and (1,0) go
    SizeF out;
  } cases[] = {
      {OVERLAY_TRANSFORM_NONE, {0, 0}, {1, 0}, {100, 50}},
      {OVERLAY_TRANSFORM_FLIP_HORIZONTAL, {100, 0}, {99, 0}, {100, 50}},
      {OVERLAY_TRANSFORM_FLIP_VERTICAL, {0, 50}, {1, 50}, {100, 50}},
      // Clockwise: the x axis turns to +y.
      {OVERLAY_TRANSFORM_ROTATE_90, {50, 0}, {50, 1}, {50, 100}},
      {OVERLAY_TRANSFORM_ROTATE_180, {100, 50}, {99, 50}, {100, 50}},
      {OVERLAY_TRANSFORM_ROTATE_270, {0, 100}, {0, 99}, {50, 100}},
      {OVERLAY_TRANSFORM_INVALID, {0, 0}, {1, 0}, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.transform));
    // Two mapped points fix the direction of the x axis, and the mapped rectangle shows that the
    // result starts at (0, 0) with the expected size.
    const Transform t = OverlayTransformToTransform(c.transform, viewport);
    EXPECT_EQ(t.MapPoint(PointF(0, 0)), c.origin_to);
    EXPECT_EQ(t.MapPoint(PointF(1, 0)), c.x_unit_to);
    EXPECT_EQ(t.MapRect(RectF(viewport)), RectF(c.out));
    EXPECT_EQ(SizeF(OverlayTransformToSize(c.transform, Size(100, 50))), c.out);
    // The inverse, on the transformed viewport, undoes it.
    Transform round = OverlayTransformToTransform(InvertOverlayTransform(c.transform), c.out);
    // For ROTATE_90, (1, 0) goes to (50, 1); ROTATE_270 on the 50x100 result maps that to (1, 50 -
    // 50), which is (1, 0) again.
    round.PreConcat(t);
    EXPECT_TRUE(round.IsIdentity()) << round.ToString();
  }
}

#if defined(_WIN32)
TEST(GpuFenceHandleTest, CloneOwnsItsOwnHandle) {
  // Manual reset, initially unsignalled: the wait below can only succeed through the SetEvent
  // call.
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  GpuFenceHandle fence{ScopedNativeHandle(event)};
  EXPECT_FALSE(fence.is_null());
  GpuFenceHandle clone = fence.Clone();
  ASSERT_FALSE(clone.is_null());
  EXPECT_NE(clone.Peek(), fence.Peek());
  // One event under both handles.
  ASSERT_TRUE(::SetEvent(fence.Peek()));
  // A zero timeout polls the event, so the test cannot hang if the clone refers to something else.
  EXPECT_EQ(::WaitForSingleObject(clone.Peek(), 0), WAIT_OBJECT_0);
  // The raw value is saved first because Peek() no longer returns it after Reset().
  const HANDLE original = fence.Peek();
  fence.Reset();
  EXPECT_TRUE(fence.is_null());
  DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(original, &flags));  // closed
  EXPECT_TRUE(::GetHandleInformation(clone.Peek(), &flags));
  EXPECT_TRUE(GpuFenceHandle().Clone().is_null());
}
#else
TEST(GpuFenceHandleTest, CloneOwnsItsOwnDescriptor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Only the read end is needed; the fence takes ownership of it and closes it.
  close(fds[1]);
  GpuFenceHandle fence{ScopedNativeHandle(fds[0])};
  EXPECT_FALSE(fence.is_null());
  GpuFenceHandle clone = fence.Clone();
  ASSERT_FALSE(clone.is_null());
  EXPECT_NE(clone.Peek(), fence.Peek());
  struct stat a, b;
  ASSERT_EQ(fstat(fence.Peek(), &a), 0);
  ASSERT_EQ(fstat(clone.Peek(), &b), 0);
  // Equal inode numbers show that both descriptors refer to the same pipe.
  EXPECT_EQ(a.st_ino, b.st_ino);
  const int original = fence.Peek();
  fence.Reset();
  EXPECT_TRUE(fence.is_null());
  EXPECT_EQ(fcntl(original, F_GETFD), -1);  // closed
  // pipe() does not set close-on-exec, so the flag on the clone comes from the duplication.
  EXPECT_EQ(fcntl(clone.Peek(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_TRUE(GpuFenceHandle().Clone().is_null());
}
#endif

TEST(GpuMemoryBufferHandleTest, CloneSharesMemory) {
  GpuMemoryBufferHandle handle(base::UnsafeSharedMemoryRegion::Create(64));
  ASSERT_TRUE(handle.region.IsValid());
  // Values other than the defaults, so that a field left out of Clone() is noticed.
  handle.id = GpuMemoryBufferId::FromUnsafeValue(7);
  handle.offset = 4;
  handle.stride = 16;
  GpuMemoryBufferHandle clone = handle.Clone();
  EXPECT_EQ(clone.type, SHARED_MEMORY_BUFFER);
  EXPECT_EQ(clone.id, handle.id);
  EXPECT_EQ(clone.offset, 4u);
  EXPECT_EQ(clone.stride, 16u);
  EXPECT_EQ(clone.dxgi_token, handle.dxgi_token);
  ASSERT_TRUE(clone.region.IsValid());
  // The GUID identifies the memory rather than the handle, so it survives duplication.
  EXPECT_EQ(clone.region.GetGUID(), handle.region.GetGUID());
  auto writer = handle.region.Map();
  auto reader = clone.region.Map();
  ASSERT_TRUE(writer.IsValid() && reader.IsValid());
  // A byte written through one mapping and read through the other proves that the memory is
  // shared, not copied.
  static_cast<uint8_t*>(writer.memory())[10] = 0x5A;
  EXPECT_EQ(static_cast<const uint8_t*>(reader.memory())[10], 0x5A);
  EXPECT_TRUE(GpuMemoryBufferHandle().is_null());
  EXPECT_EQ(GpuMemoryBufferHandle().id.GetUnsafeValue(), -1);
}

TEST(DelegatedInkTest, MatchingAndTraceIds) {
  // The 1234 microseconds reappear below as the trace id.
  const base::TimeTicks t = base::TimeTicks() + base::Microseconds(1234);
  const DelegatedInkMetadata metadata(PointF(10, 20), 3.5, 0xFF00FF00, t, RectF(0, 0, 100, 100),
                                      t + base::Milliseconds(16), false);
  // Positions may differ slightly (0.005 matches, 0.1 does not), but time stamps must be equal to
  // the microsecond. The pointer id of 3 plays no part in the match.
  struct Case {
    DelegatedInkPoint point;
    bool matches;
  } cases[] = {
      {DelegatedInkPoint(PointF(10, 20), t), true},
      {DelegatedInkPoint(PointF(10.005f, 19.995f), t, 3), true},
      {DelegatedInkPoint(PointF(10.1f, 20), t), false},
      {DelegatedInkPoint(PointF(10, 20), t + base::Microseconds(1)), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.point.MatchesDelegatedInkMetadata(&metadata), c.matches) << c.point.ToString();
  EXPECT_FALSE(cases[0].point.MatchesDelegatedInkMetadata(nullptr));
  // The metadata's id has the top bit set, which keeps it distinct from the id of a point with the
  // same time stamp.
  EXPECT_EQ(metadata.trace_id(), 1234u | (uint64_t{1} << 63));
  EXPECT_EQ(cases[0].point.trace_id(), 1234u);
  EXPECT_EQ(DelegatedInkPoint().pointer_id(), -1);
  EXPECT_NE(metadata.ToString().find("color: 0xFF00FF00"), std::string::npos);
}

TEST(ColorUtilsTest, ResultingPaintColor) {
  using color_utils::GetResultingPaintColor;
  // Colours are ARGB and not premultiplied. In the two-halves case alpha is 128 + 128 * 127 / 255,
  // about 192 (0xC0), and each channel is 255 * 128 / 192, about 170 (0xAA).
  struct Case {
    uint32_t fg, bg, want;
  } cases[] = {
      {0xFF112233, 0xFFFFFFFF, 0xFF112233},  // opaque foreground wins
      {0x00112233, 0xFF445566, 0xFF445566},  // transparent foreground vanishes
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // half red over blue
      {0x80FF0000, 0x00000000, 0x80FF0000},  // over nothing: unchanged
      {0x80FFFFFF, 0x80000000, 0xC0AAAAAA},  // two halves: 3/4 alpha
      {0x00000000, 0x00000000, 0x00000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetResultingPaintColor(c.fg, c.bg), c.want) << std::hex << c.fg << " " << c.bg;
}

TEST(Utf16IndexingTest, SurrogatePairs) {
  const std::u16string s = u"a\U0001F600b";  // a, surrogate pair, b
  // Index 2 falls between the two halves of the pair; index 4 is the end of the string and counts
  // as valid, while 5 is past it.
  const bool want[] = {true, true, false, true, true};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(IsValidCodePointIndex(s, i), want[i]) << i;
  EXPECT_FALSE(IsValidCodePointIndex(s, 5));
  // A low half followed by a high half is not a pair, so the index between them splits nothing.
  EXPECT_TRUE(IsValidCodePointIndex(u"\xDC00\xD800", 1));  // lone halves
}

TEST(DisplayColorSpacesTest, ConfigurationsAndCompositing) {
  DisplayColorSpaces spaces;
  EXPECT_EQ(spaces.GetOutputColorSpace(ContentColorUsage::kHDR, true), ColorSpace::CreateSRGB());
  EXPECT_EQ(spaces.GetSDRMaxLuminanceNits(), ColorSpace::kDefaultSDRWhiteLevel);
  EXPECT_FALSE(spaces.SupportsHDR());
  spaces.SetOutputColorSpaceAndBufferFormat(ContentColorUsage::kHDR, false,
                                            ColorSpace::CreateHDR10(), BufferFormat::RGBA_1010102);
  // Slot 4 is HDR without alpha: 2 * 2 + 0. The slot with alpha, 5, keeps its sRGB default, as the
  // lookup below shows.
  EXPECT_EQ(spaces.color_spaces()[4], ColorSpace::CreateHDR10());
  EXPECT_EQ(spaces.buffer_formats()[4], BufferFormat::RGBA_1010102);
  EXPECT_EQ(spaces.GetOutputColorSpace(ContentColorUsage::kHDR, true), ColorSpace::CreateSRGB());
  EXPECT_TRUE(spaces.SupportsHDR());
  // PQ is not for blending: composite with the same primaries, extended sRGB.
  const ColorSpace compositing = spaces.GetCompositingColorSpace(false, ContentColorUsage::kHDR);
  EXPECT_EQ(compositing, ColorSpace(ColorSpace::PrimaryID::BT2020, ColorSpace::TransferID::SRGB_HDR));
  EXPECT_TRUE(compositing.IsSuitableForBlending());
  EXPECT_EQ(spaces.GetCompositingColorSpace(true, ContentColorUsage::kSRGB), ColorSpace::CreateSRGB());
  for (int u = 0; u < 3; ++u)
    for (bool alpha : {false, true})
      EXPECT_EQ(DisplayColorSpaces::ConfigIndex(static_cast<ContentColorUsage>(u), alpha),
                static_cast<size_t>(u * 2 + alpha));
  // An out-of-range usage lands in the last usage's slots: 2 * 2 + 1 is 5.
  EXPECT_EQ(DisplayColorSpaces::ConfigIndex(static_cast<ContentColorUsage>(9), true), 5u);
}

TEST(HDRMetadataTest, Validity) {
  ColorVolumeMetadata volume{kBT2020Primaries, 1000, 0.005f};
  EXPECT_TRUE(volume.IsValid());
  EXPECT_FALSE(ColorVolumeMetadata().IsValid());
  EXPECT_FALSE((ColorVolumeMetadata{kBT2020Primaries, 0.005f, 1000}).IsValid());  // min > max
  EXPECT_FALSE((ColorVolumeMetadata{kBT2020Primaries, 1000, -1}).IsValid());
  EXPECT_FALSE(HDRMetadata().IsValid());
  // A light level is enough, even with no colour volume.
  EXPECT_TRUE(HDRMetadata(ColorVolumeMetadata(), 1000, 0).IsValid());
  const HDRMetadata hdr(volume, 1000, 400);
  EXPECT_TRUE(hdr.IsValid());
  EXPECT_TRUE(hdr.HasConsistentLightLevels());
  // The frame average of 1000 exceeds the content maximum of 400.
  EXPECT_FALSE(HDRMetadata(volume, 400, 1000).HasConsistentLightLevels());
}

}  // namespace
}  // namespace gfx
