/*
 * Builds video frames over owned memory, caller memory, GPU textures or another frame, and does
 * the plane arithmetic these paths share. The static helpers turn a format and a size into
 * samples, rows, strides and byte counts. CreateFrame rounds the coded size, derives strides and
 * hands a layout to validation and then allocation, while the Wrap functions store the given
 * pointers, textures or buffer without copying pixels. A wrapping frame refers to the innermost
 * frame, and texture, buffer and YCbCr queries are answered from there. Release callbacks and
 * destruction observers run in the destructor, once the last reference to a frame is gone.
 */
#include "media/base/video_frame.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "base/bits.h"
#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/numerics/checked_math.h"
#include "base/process/memory.h"
#include "gfx/buffer_format_util.h"
#include "libyuv.h"
#include "media/base/pixel_format_table.h"

namespace media {
namespace {

// Shared by all frames of the process and atomic, so frames built on different threads get
// distinct ids. The first frame gets 1.
std::atomic<uint64_t> g_unique_id_generator{1};

// Rounds `value` up to a multiple of the power of two `alignment`.
int64_t AlignUp(int64_t value, int64_t alignment) {
  // In two's complement, -alignment has its low bits clear, so the mask drops the remainder left
  // after the addition. With value 13 and alignment 8, 13 + 7 = 20 and 20 & -8 = 16; a value of 16
  // stays 16. An alignment that is not a power of two gives a wrong mask.
  return (value + alignment - 1) & -alignment;
}

// A power of two has one bit set, and subtracting 1 clears it: 16 & 15 is 0, while 12 & 11 is 8.
// Zero would pass the mask test too, so it is excluded on its own.
bool IsPowerOfTwo(uint64_t value) {
  return value != 0 && (value & (value - 1)) == 0;
}

// The plane layouts used by WrapExternalData; none for other formats.
std::optional<VideoFrameLayout> GetDefaultLayout(VideoPixelFormat format,
                                                 const gfx::Size& coded_size) {
  // Widened to 64 bits before multiplying, because an area can exceed the range of int.
  const int64_t w = coded_size.width();
  const int64_t h = coded_size.height();
  const int64_t a = w * h;
  std::vector<ColorPlaneLayout> planes;
  switch (format) {
    case PIXEL_FORMAT_ARGB:
    case PIXEL_FORMAT_XRGB:
    case PIXEL_FORMAT_ABGR:
    case PIXEL_FORMAT_XBGR:
      // Each plane entry is stride, offset, size. A packed format has a single plane at offset 0:
      // 10x2 at four bytes per pixel gives a stride of 40 and a size of 80.
      planes = {{static_cast<int32_t>(4 * w), 0, static_cast<uint64_t>(4 * a)}};
      break;
    case PIXEL_FORMAT_Y16:
      planes = {{static_cast<int32_t>(2 * w), 0, static_cast<uint64_t>(2 * a)}};
      break;
    case PIXEL_FORMAT_I420: {
      // The chroma sizes round up so that an odd last column or row still has its chroma sample.
      // For 5x3, luma takes 15 bytes, c is 3 and ch is 2, so U is 6 bytes at offset 15, V is 6
      // bytes at offset 21, and the data ends at 27.
      const int64_t c = (w + 1) / 2, ch = (h + 1) / 2;
      planes = {{static_cast<int32_t>(w), 0, static_cast<uint64_t>(a)},
                {static_cast<int32_t>(c), static_cast<uint64_t>(a), static_cast<uint64_t>(c * ch)},
                {static_cast<int32_t>(c), static_cast<uint64_t>(a + c * ch),
                 static_cast<uint64_t>(c * ch)}};
      break;
    }
    case PIXEL_FORMAT_NV12:
    case PIXEL_FORMAT_NV12A: {
      // The interleaved plane holds two bytes per chroma column, so its stride is even even when w
      // is odd. For 5x3, u is 6 and ch is 2, which puts 12 bytes of UV at offset 15.
      const int64_t u = ((w + 1) / 2) * 2, ch = (h + 1) / 2;
      planes = {{static_cast<int32_t>(w), 0, static_cast<uint64_t>(a)},
                {static_cast<int32_t>(u), static_cast<uint64_t>(a), static_cast<uint64_t>(u * ch)}};
      // Alpha is at full resolution and follows the UV plane. In the 5x3 example it starts at 15 +
      // 12 = 27 and ends at 42.
      if (format == PIXEL_FORMAT_NV12A) {
        planes.push_back(
            {static_cast<int32_t>(w), static_cast<uint64_t>(a + u * ch), static_cast<uint64_t>(a)});
      }
      break;
    }
    default:
      return std::nullopt;
  }
  return VideoFrameLayout::CreateWithPlanes(format, coded_size, std::move(planes));
}

// Tells whether a frame may be wrapped under another format. Besides equal formats, only dropping
// alpha is allowed: I420 uses the first three planes of I420A, and the X formats read the same
// bytes as their A counterparts while ignoring alpha. The reverse is refused, since the source has
// no alpha to offer.
bool IsWrappableFormatPair(VideoPixelFormat requested, VideoPixelFormat original) {
  return requested == original ||
         (requested == PIXEL_FORMAT_I420 && original == PIXEL_FORMAT_I420A) ||
         (requested == PIXEL_FORMAT_XRGB && original == PIXEL_FORMAT_ARGB) ||
         (requested == PIXEL_FORMAT_XBGR && original == PIXEL_FORMAT_ABGR);
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

size_t VideoFrame::NumPlanes(VideoPixelFormat format) {
  return VideoFrameLayout::NumPlanes(format);
}

// Planes count from 0, so a format without planes has no valid plane at all.
bool VideoFrame::IsValidPlane(VideoPixelFormat format, size_t plane) {
  return plane < NumPlanes(format);
}

// Gives the block of pixels that one sample of the plane covers. Planes 0 and 3 count as full
// resolution whatever the format; planes 1 and 2 come from the format table, indexed from 0, hence
// plane - 1. A plane above 3 gives an empty size, which Columns, Rows and PlaneSizeInSamples turn
// into zero instead of dividing by it.
gfx::Size VideoFrame::SampleSize(VideoPixelFormat format, size_t plane) {
  if (plane == 0 || plane == 3)
    return gfx::Size(1, 1);
  if (plane > 3)
    return gfx::Size();
  const auto& row = internal::PlanesOf(format);
  return gfx::Size(row.sample_w[plane - 1], row.sample_h[plane - 1]);
}

int VideoFrame::BytesPerElement(VideoPixelFormat format, size_t plane) {
  // The bound is tested before the table lookup. The 0 makes RowBytes and the bit counts come out
  // as 0 for such a plane.
  if (plane >= kMaxPlanes)
    return 0;
  return internal::PlanesOf(format).bytes_per_element[plane];
}

// Bits the plane spends per image pixel along one row. An I420 chroma plane has one byte for two
// pixels: 8 / 2 = 4.
int VideoFrame::PlaneHorizontalBitsPerPixel(VideoPixelFormat format, size_t plane) {
  const int sample_width = SampleSize(format, plane).width();
  return sample_width ? BytesPerElement(format, plane) * 8 / sample_width : 0;
}

// Divides the horizontal figure by the sample height as well, which gives the plane's share of the
// bits of one pixel. For I420 chroma that is 4 / 2 = 2, so two chroma planes and 8 bits of luma
// make 12.
int VideoFrame::PlaneBitsPerPixel(VideoPixelFormat format, size_t plane) {
  const int sample_height = SampleSize(format, plane).height();
  return sample_height ? PlaneHorizontalBitsPerPixel(format, plane) / sample_height : 0;
}

// Number of samples in a row, rounded up so that a partly covered block still counts. Width 5 with
// samples two pixels wide gives AlignUp(5, 2) = 6 and 6 / 2 = 3. A zero or negative width, or a
// plane without a sample size, gives 0. AlignUp requires sample sizes that are powers of two.
size_t VideoFrame::Columns(size_t plane, VideoPixelFormat format, int width) {
  const int64_t sample_width = SampleSize(format, plane).width();
  if (sample_width <= 0 || width <= 0)
    return 0;
  return static_cast<size_t>(AlignUp(width, sample_width) / sample_width);
}

// Rounds up as Columns does: with samples two rows high, 1080 gives 540 and 1081 gives 541.
size_t VideoFrame::Rows(size_t plane, VideoPixelFormat format, int height) {
  const int64_t sample_height = SampleSize(format, plane).height();
  if (sample_height <= 0 || height <= 0)
    return 0;
  return static_cast<size_t>(AlignUp(height, sample_height) / sample_height);
}

// Bytes of pixel data in one row, without any stride padding. For width 5, an I420 chroma plane
// has 3 bytes and the UV plane of NV12, at two bytes per element, has 6.
size_t VideoFrame::RowBytes(size_t plane, VideoPixelFormat format, int width) {
  return static_cast<size_t>(BytesPerElement(format, plane)) * Columns(plane, format, width);
}

gfx::Size VideoFrame::PlaneSizeInSamples(VideoPixelFormat format,
                                         size_t plane,
                                         const gfx::Size& coded_size) {
  int64_t width = coded_size.width();
  int64_t height = coded_size.height();
  // For formats with even_sizes both dimensions are made even before the division, so that the
  // planes keep their ratio. A 5x3 size becomes 6x4: a plane sampled 2x2 then has 3x2 samples and
  // a full-resolution plane 6x4. Columns and Rows round plane by plane instead and would give 5x3
  // for the full-resolution plane.
  if (internal::PlanesOf(format).even_sizes) {
    width = (width + 1) & ~int64_t{1};
    height = (height + 1) & ~int64_t{1};
  }
  const gfx::Size sample = SampleSize(format, plane);
  if (sample.width() == 0 || sample.height() == 0)
    return gfx::Size();
  return gfx::Size(static_cast<int>(std::max<int64_t>(0, width / sample.width())),
                   static_cast<int>(std::max<int64_t>(0, height / sample.height())));
}

// The width of the result is in bytes and its height in rows, unlike PlaneSizeInSamples. The
// product is formed in 64 bits and capped, because gfx::Size holds ints.
gfx::Size VideoFrame::PlaneSize(VideoPixelFormat format,
                                size_t plane,
                                const gfx::Size& coded_size) {
  const gfx::Size samples = PlaneSizeInSamples(format, plane, coded_size);
  const int64_t width = int64_t{samples.width()} * BytesPerElement(format, plane);
  return gfx::Size(static_cast<int>(std::min<int64_t>(width, INT32_MAX)), samples.height());
}

// Adds up the tightly packed planes: a 4x2 I420 frame needs 8 + 2 + 2 = 12 bytes. The stride
// rounding, row rounding and padding of CreateFrame and AllocateMemory are not counted, so this is
// not the size of the block a created frame owns.
size_t VideoFrame::AllocationSize(VideoPixelFormat format, const gfx::Size& coded_size) {
  uint64_t total = 0;
  for (size_t plane = 0; plane < NumPlanes(format); ++plane) {
    const gfx::Size samples = PlaneSizeInSamples(format, plane, coded_size);
    total += uint64_t{static_cast<uint32_t>(samples.width())} *
             static_cast<uint64_t>(BytesPerElement(format, plane)) *
             static_cast<uint32_t>(samples.height());
  }
  return static_cast<size_t>(total);
}

// Takes the largest sample width and height over the planes, so that a size aligned to the result
// divides evenly in each plane. I420 has 1x1, 2x2 and 2x2, which gives 2x2. A format without
// planes gives 0x0.
gfx::Size VideoFrame::CommonAlignment(VideoPixelFormat format) {
  int max_w = 0, max_h = 0;
  for (size_t plane = 0; plane < NumPlanes(format); ++plane) {
    const gfx::Size s = SampleSize(format, plane);
    max_w = std::max(max_w, s.width());
    max_h = std::max(max_h, s.height());
  }
  return gfx::Size(max_w, max_h);
}

// Rounds a size up to whole sample blocks: 5x3 in I420 becomes 6x4.
gfx::Size VideoFrame::DetermineAlignedSize(VideoPixelFormat format, const gfx::Size& size) {
  const gfx::Size alignment = CommonAlignment(format);
  // Has to precede AlignUp, whose mask would be 0 for an alignment of 0 and turn each value into
  // 0.
  if (alignment.IsEmpty())
    return gfx::Size();
  // Done in 64 bits because rounding up a value near INT32_MAX would overflow an int; the clamp
  // then brings the result back into range.
  const int64_t w = AlignUp(size.width(), alignment.width());
  const int64_t h = AlignUp(size.height(), alignment.height());
  return gfx::Size(static_cast<int>(std::clamp<int64_t>(w, 0, INT32_MAX)),
                   static_cast<int>(std::clamp<int64_t>(h, 0, INT32_MAX)));
}

std::vector<int32_t> VideoFrame::ComputeStrides(VideoPixelFormat format,
                                                const gfx::Size& coded_size) {
  std::vector<int32_t> strides;
  const size_t num_planes = NumPlanes(format);
  // A single-plane format gets its exact row size as stride, with no padding.
  if (num_planes == 1) {
    strides.push_back(static_cast<int32_t>(RowBytes(0, format, coded_size.width())));
    return strides;
  }
  // With several planes, each row is padded to a multiple of kFrameAddressAlignment, so a plane
  // that starts on such an address has its later rows aligned as well. The rounding is done in 64
  // bits and capped at INT32_MAX to fit the stride type.
  for (size_t plane = 0; plane < num_planes; ++plane) {
    const int64_t row_bytes = static_cast<int64_t>(RowBytes(plane, format, coded_size.width()));
    strides.push_back(static_cast<int32_t>(
        std::min<int64_t>(AlignUp(row_bytes, kFrameAddressAlignment), INT32_MAX)));
  }
  return strides;
}

// ---------------------------------------------------------------------------
// Validity

bool VideoFrame::IsValidCodedSize(const gfx::Size& size) {
  // Multiplied in 64 bits, since two valid ints can overflow an int. The sides are tested apart
  // from the area, because a very long size of one row has a small area. Empty sizes pass here and
  // are dealt with in IsValidConfigInternal.
  const int64_t area = int64_t{size.width()} * size.height();
  return area <= kMaxCanvas && size.width() <= kMaxDimension && size.height() <= kMaxDimension;
}

// The visible rectangle must lie inside the coded size, and its edge may touch the border: with a
// coded width of 640 and x = 10, a width of 630 passes and 631 fails. The sums are widened so that
// x + width cannot wrap around. The natural size has only its own limits to meet and may be larger
// than the coded size.
bool VideoFrame::IsValidSize(const gfx::Size& coded_size,
                             const gfx::Rect& visible_rect,
                             const gfx::Size& natural_size) {
  return IsValidCodedSize(coded_size) && IsValidCodedSize(natural_size) && visible_rect.x() >= 0 &&
         visible_rect.y() >= 0 &&
         int64_t{visible_rect.x()} + visible_rect.width() <= coded_size.width() &&
         int64_t{visible_rect.y()} + visible_rect.height() <= coded_size.height();
}

// Checks as for an ordinary frame, so empty sizes are refused. The storage type has no influence
// on the result.
bool VideoFrame::IsValidConfig(VideoPixelFormat format,
                               StorageType,
                               const gfx::Size& coded_size,
                               const gfx::Rect& visible_rect,
                               const gfx::Size& natural_size) {
  return IsValidConfigInternal(format, FrameControlType::kNone, coded_size, visible_rect,
                               natural_size);
}

bool VideoFrame::IsValidConfigInternal(VideoPixelFormat,
                                       FrameControlType frame_control_type,
                                       const gfx::Size& coded_size,
                                       const gfx::Rect& visible_rect,
                                       const gfx::Size& natural_size) {
  if (!IsValidSize(coded_size, visible_rect, natural_size))
    return false;
  // An end-of-stream frame is valid only when all three sizes are empty, any other frame only when
  // none of them is.
  if (frame_control_type == FrameControlType::kEos)
    return coded_size.IsEmpty() && visible_rect.IsEmpty() && natural_size.IsEmpty();
  return !coded_size.IsEmpty() && !visible_rect.IsEmpty() && !natural_size.IsEmpty();
}

// ---------------------------------------------------------------------------
// Construction

VideoFrame::VideoFrame(VideoFrameLayout layout,
                       StorageType storage_type,
                       const gfx::Rect& visible_rect,
                       const gfx::Size& natural_size,
                       base::TimeDelta timestamp,
                       FrameControlType)
    : layout_(std::move(layout)),
      storage_type_(storage_type),
      visible_rect_(gfx::IntersectRects(visible_rect, gfx::Rect(layout_.coded_size()))),
      natural_size_(natural_size),
      timestamp_(timestamp),
      unique_id_(g_unique_id_generator.fetch_add(1)) {}

// Hands back what the frame borrowed, then runs the observers in the order they were added, and
// frees the pixel block last, so an observer runs while the frame's own memory still exists. The
// reference in wrapped_frame_ is dropped after this body, when the members are destroyed.
VideoFrame::~VideoFrame() {
  if (mailbox_holders_and_gmb_release_cb_) {
    gpu::SyncToken release_sync_token;
    {
      // The token is copied under the lock and the lock is released before the callback runs, so
      // the callback does not run while holding it.
      base::AutoLock lock(release_sync_token_lock_);
      release_sync_token = release_sync_token_;
    }
    // Ownership of the GPU memory buffer goes to the callback; it is null for frames that never
    // had one.
    std::move(mailbox_holders_and_gmb_release_cb_)
        .Run(release_sync_token, std::move(gpu_memory_buffer_));
  }
  for (auto& callback : done_callbacks_)
    std::move(callback).Run();
  base::UncheckedFree(private_data_);
}

scoped_refptr<VideoFrame> VideoFrame::CreateFrame(VideoPixelFormat format,
                                                  const gfx::Size& coded_size,
                                                  const gfx::Rect& visible_rect,
                                                  const gfx::Size& natural_size,
                                                  base::TimeDelta timestamp) {
  return CreateFrameInternal(format, coded_size, visible_rect, natural_size, timestamp, false);
}

// Takes the zero-filling path in AllocateMemory, which clears the whole block, stride padding and
// trailing bytes included.
scoped_refptr<VideoFrame> VideoFrame::CreateZeroInitializedFrame(VideoPixelFormat format,
                                                                 const gfx::Size& coded_size,
                                                                 const gfx::Rect& visible_rect,
                                                                 const gfx::Size& natural_size,
                                                                 base::TimeDelta timestamp) {
  return CreateFrameInternal(format, coded_size, visible_rect, natural_size, timestamp, true);
}

scoped_refptr<VideoFrame> VideoFrame::CreateFrameInternal(VideoPixelFormat format,
                                                          const gfx::Size& coded_size,
                                                          const gfx::Rect& visible_rect,
                                                          const gfx::Size& natural_size,
                                                          base::TimeDelta timestamp,
                                                          bool zero_initialize_memory) {
  // The frame may end up with a larger coded size than requested, 6x4 for 5x3 in I420, while the
  // visible rectangle and natural size stay as given. Validation in CreateFrameWithLayout
  // therefore sees the rounded size. IsSameAllocation relies on the same rounding.
  const gfx::Size coded = DetermineAlignedSize(format, coded_size);
  auto layout = VideoFrameLayout::CreateWithStrides(format, coded, ComputeStrides(format, coded));
  return CreateFrameWithLayout(*layout, visible_rect, natural_size, timestamp,
                               zero_initialize_memory);
}

scoped_refptr<VideoFrame> VideoFrame::CreateFrameWithLayout(const VideoFrameLayout& layout,
                                                            const gfx::Rect& visible_rect,
                                                            const gfx::Size& natural_size,
                                                            base::TimeDelta timestamp,
                                                            bool zero_initialize_memory) {
  if (!IsValidConfigInternal(layout.format(), FrameControlType::kNone, layout.coded_size(),
                             visible_rect, natural_size)) {
    return nullptr;
  }
  // AllocateMemory reads one layout entry for each plane of the format, so a layout with fewer
  // entries has to be turned down before it.
  if (layout.num_planes() < NumPlanes(layout.format()))
    return nullptr;
  // AllocateMemory aligns with a mask of align - 1, which works only for powers of two. The upper
  // limit also bounds the spare bytes added to each allocation.
  if (!IsPowerOfTwo(layout.buffer_addr_align()) ||
      layout.buffer_addr_align() > (uint64_t{1} << 31)) {
    return nullptr;
  }
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(layout, STORAGE_OWNED_MEMORY, visible_rect, natural_size, timestamp));
  // On failure the only reference goes out of scope, which destroys the half-built frame, and the
  // caller gets null.
  if (!frame->AllocateMemory(zero_initialize_memory))
    return nullptr;
  return frame;
}

// Puts all planes one after another into a single block and points data_ at them. The layout must
// have at least as many entries as the format has planes. Returns false, with private_data_ and
// data_ untouched, when a size overflows or the allocation fails.
bool VideoFrame::AllocateMemory(bool zero_initialize_memory) {
  const size_t num_planes = NumPlanes(format());
  const auto& planes = layout_.planes();
  std::array<uint64_t, kMaxPlanes> plane_size{};
  // All or nothing: the sizes of the layout are used only if each plane has one. A single zero
  // makes the loop compute every plane from its stride and row count.
  const bool sizes_given = std::all_of(planes.begin(), planes.begin() + num_planes,
                                       [](const ColorPlaneLayout& p) { return p.size != 0; });
  // All arithmetic is checked in 64 bits: strides and sizes arrive from
  // outside this process.
  base::CheckedNumeric<uint64_t> total = 0;
  for (size_t i = 0; i < num_planes; ++i) {
    if (sizes_given) {
      plane_size[i] = planes[i].size;
    } else {
      // A stride can be negative for rows stored bottom up, so its magnitude counts. It is widened
      // before abs because the magnitude of INT32_MIN does not fit in an int.
      const uint64_t stride = static_cast<uint64_t>(std::abs(int64_t{planes[i].stride}));
      // The row count is rounded up to the frame address alignment.
      const uint64_t rows =
          (uint64_t{Rows(i, format(), coded_size().height())} + kFrameAddressAlignment - 1) &
          ~uint64_t{kFrameAddressAlignment - 1};
      base::CheckedNumeric<uint64_t> size = stride;
      size *= rows;
      // ValueOrDie ends the process on an invalid value, so an overflow has to be caught first and
      // reported as a failed allocation.
      if (!size.IsValid())
        return false;
      plane_size[i] = size.ValueOrDie();
    }
    total += plane_size[i];
  }
  // Computed sizes get one extra row of plane 1 plus kFrameSizePadding behind the last plane.
  // Sizes given by the layout are taken exactly, and single-plane formats get nothing extra. The
  // padding goes into both the plane size and the total, so the two stay in step.
  if (!sizes_given && num_planes > 1) {
    const uint64_t padding =
        static_cast<uint64_t>(std::abs(int64_t{planes[1].stride})) + kFrameSizePadding;
    plane_size[num_planes - 1] += padding;
    total += padding;
  }
  // Leaves room to move the start up to an aligned address wherever the allocator places the
  // block.
  total += layout_.buffer_addr_align() - 1;
  size_t allocation_size = 0;
  // Fails if any earlier step overflowed, and also if the total does not fit in size_t, which is
  // narrower than 64 bits on 32-bit builds.
  if (!total.AssignIfValid(&allocation_size))
    return false;

  void* block = nullptr;
  // The unchecked allocators report failure through their result instead of ending the process, so
  // an oversized request becomes a null frame.
  const bool ok = zero_initialize_memory ? base::UncheckedCalloc(1, allocation_size, &block)
                                         : base::UncheckedMalloc(allocation_size, &block);
  if (!ok || !block)
    return false;
  // The allocator's own pointer is kept for the destructor, because the aligned address below may
  // differ from it and could not be freed.
  private_data_ = block;
  const uintptr_t align = static_cast<uintptr_t>(layout_.buffer_addr_align());
  // Rounds the address up. With align 16, a block at 0x1008 gives 0x1008 + 15 = 0x1017, masked to
  // 0x1010, which uses 8 of the 15 spare bytes.
  uint8_t* aligned =
      reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + align - 1) & ~(align - 1));
  // Each plane starts where the previous one ends. Only the first is placed by the mask above; a
  // later plane is as well aligned as the sum of the sizes before it.
  uint64_t offset = 0;
  for (size_t i = 0; i < num_planes; ++i) {
    data_[i] = aligned + offset;
    offset += plane_size[i];
  }
  return true;
}

scoped_refptr<VideoFrame> VideoFrame::CreateColorFrame(const gfx::Size& size,
                                                       uint8_t y,
                                                       uint8_t u,
                                                       uint8_t v,
                                                       base::TimeDelta timestamp) {
  auto frame = CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), size, timestamp);
  if (!frame)
    return nullptr;
  // Fills the coded area rather than the visible one, so the column and row added by rounding have
  // the colour too: a 5x3 frame is painted as 6x4.
  libyuv::I420Rect(frame->writable_data(kYPlane), frame->stride(kYPlane),
                   frame->writable_data(kUPlane), frame->stride(kUPlane),
                   frame->writable_data(kVPlane), frame->stride(kVPlane), 0, 0,
                   frame->coded_size().width(), frame->coded_size().height(), y, u, v);
  return frame;
}

// Luma 0 with both chroma values at their midpoint 0x80 means no colour, hence black. The
// timestamp is zero.
scoped_refptr<VideoFrame> VideoFrame::CreateBlackFrame(const gfx::Size& size) {
  return CreateColorFrame(size, 0x00, 0x80, 0x80, base::TimeDelta());
}

scoped_refptr<VideoFrame> VideoFrame::CreateTransparentFrame(const gfx::Size& size) {
  auto frame = CreateFrame(PIXEL_FORMAT_I420A, size, gfx::Rect(size), size, base::TimeDelta());
  if (!frame)
    return nullptr;
  libyuv::I420Rect(frame->writable_data(kYPlane), frame->stride(kYPlane),
                   frame->writable_data(kUPlane), frame->stride(kUPlane),
                   frame->writable_data(kVPlane), frame->stride(kVPlane), 0, 0,
                   frame->coded_size().width(), frame->coded_size().height(), 0, 0, 0);
  // I420Rect covers only the Y, U and V planes, so alpha is cleared separately. The width is
  // row_bytes, not the stride, which leaves row padding alone.
  libyuv::SetPlane(frame->writable_data(kAPlane), frame->stride(kAPlane),
                   static_cast<int>(frame->row_bytes(kAPlane)),
                   static_cast<int>(frame->rows(kAPlane)), 0);
  return frame;
}

// Has no pixels, an unknown format and empty sizes. The end_of_stream flag in the metadata is what
// marks it, and AsHumanReadableString looks at that flag before anything else.
scoped_refptr<VideoFrame> VideoFrame::CreateEOSFrame() {
  auto layout = VideoFrameLayout::Create(PIXEL_FORMAT_UNKNOWN, gfx::Size());
  scoped_refptr<VideoFrame> frame(new VideoFrame(*layout, STORAGE_UNKNOWN, gfx::Rect(), gfx::Size(),
                                                 base::TimeDelta::Min(), FrameControlType::kEos));
  frame->metadata().end_of_stream = true;
  return frame;
}

// Has no pixel data or textures. The metadata carries the overlay plane's token, and the natural
// size also serves as coded size and visible rectangle.
scoped_refptr<VideoFrame> VideoFrame::CreateVideoHoleFrame(
    const base::UnguessableToken& overlay_plane_id,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp) {
  auto layout = VideoFrameLayout::Create(PIXEL_FORMAT_UNKNOWN, natural_size);
  scoped_refptr<VideoFrame> frame(new VideoFrame(*layout, STORAGE_OPAQUE, gfx::Rect(natural_size),
                                                 natural_size, timestamp,
                                                 FrameControlType::kVideoHole));
  frame->metadata().overlay_plane_id = overlay_plane_id;
  return frame;
}

scoped_refptr<VideoFrame> VideoFrame::WrapExternalData(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       const uint8_t* data,
                                                       size_t data_size,
                                                       base::TimeDelta timestamp) {
  // The default layout multiplies the coded dimensions: check them first.
  if (!IsValidConfigInternal(format, FrameControlType::kNone, coded_size, visible_rect,
                             natural_size)) {
    return nullptr;
  }
  // The default layout has neither row padding nor gaps between planes. Data laid out in another
  // way has to go through WrapExternalDataWithLayout.
  auto layout = GetDefaultLayout(format, coded_size);
  if (!layout)
    return nullptr;
  return WrapExternalDataWithLayout(*layout, visible_rect, natural_size, data, data_size,
                                    timestamp);
}

scoped_refptr<VideoFrame> VideoFrame::WrapExternalDataWithLayout(const VideoFrameLayout& layout,
                                                                 const gfx::Rect& visible_rect,
                                                                 const gfx::Size& natural_size,
                                                                 const uint8_t* data,
                                                                 size_t data_size,
                                                                 base::TimeDelta timestamp) {
  if (!IsValidConfigInternal(layout.format(), FrameControlType::kNone, layout.coded_size(),
                             visible_rect, natural_size)) {
    return nullptr;
  }
  // planes().back() is undefined on an empty list, and the loop below writes one data_ slot per
  // layout plane, of which there are kMaxPlanes.
  if (layout.num_planes() == 0 || layout.num_planes() > kMaxPlanes)
    return nullptr;
  const ColorPlaneLayout& last = layout.planes().back();
  base::CheckedNumeric<uint64_t> end = last.offset;
  end += last.size;
  if (!end.IsValid() || data_size < end.ValueOrDie())
    return nullptr;
  // The caller keeps ownership: private_data_ is not set, so the destructor does not free the
  // pixels. The memory must outlive the frame and the frames that wrap it; AddDestructionObserver
  // can tell the caller when it is no longer used.
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(layout, STORAGE_UNOWNED_MEMORY, visible_rect, natural_size, timestamp));
  for (size_t i = 0; i < layout.num_planes(); ++i)
    frame->data_[i] = const_cast<uint8_t*>(data) + layout.planes()[i].offset;
  return frame;
}

scoped_refptr<VideoFrame> VideoFrame::WrapExternalYuvData(VideoPixelFormat format,
                                                          const gfx::Size& coded_size,
                                                          const gfx::Rect& visible_rect,
                                                          const gfx::Size& natural_size,
                                                          int32_t y_stride,
                                                          int32_t u_stride,
                                                          int32_t v_stride,
                                                          const uint8_t* y_data,
                                                          const uint8_t* u_data,
                                                          const uint8_t* v_data,
                                                          base::TimeDelta timestamp) {
  auto layout =
      VideoFrameLayout::CreateWithStrides(format, coded_size, {y_stride, u_stride, v_stride});
  return WrapExternalYuvDataWithLayout(*layout, visible_rect, natural_size, y_data, u_data, v_data,
                                       timestamp);
}

// Strides come from the layout and pointers from the caller, so the three planes may lie in
// unrelated buffers. No buffer length is passed: each plane must really hold its stride times its
// rows and stay alive as long as the frame.
scoped_refptr<VideoFrame> VideoFrame::WrapExternalYuvDataWithLayout(const VideoFrameLayout& layout,
                                                                    const gfx::Rect& visible_rect,
                                                                    const gfx::Size& natural_size,
                                                                    const uint8_t* y_data,
                                                                    const uint8_t* u_data,
                                                                    const uint8_t* v_data,
                                                                    base::TimeDelta timestamp) {
  if (!IsValidConfigInternal(layout.format(), FrameControlType::kNone, layout.coded_size(),
                             visible_rect, natural_size) ||
      !IsYuvPlanar(layout.format())) {
    return nullptr;
  }
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(layout, STORAGE_UNOWNED_MEMORY, visible_rect, natural_size, timestamp));
  frame->data_[kYPlane] = const_cast<uint8_t*>(y_data);
  frame->data_[kUPlane] = const_cast<uint8_t*>(u_data);
  frame->data_[kVPlane] = const_cast<uint8_t*>(v_data);
  return frame;
}

scoped_refptr<VideoFrame> VideoFrame::WrapExternalYuvData(VideoPixelFormat format,
                                                          const gfx::Size& coded_size,
                                                          const gfx::Rect& visible_rect,
                                                          const gfx::Size& natural_size,
                                                          int32_t y_stride,
                                                          int32_t uv_stride,
                                                          const uint8_t* y_data,
                                                          const uint8_t* uv_data,
                                                          base::TimeDelta timestamp) {
  // This overload has two strides and two pointers, so only formats with exactly two planes, such
  // as NV12, fit. A third plane would have neither.
  if (!IsValidConfigInternal(format, FrameControlType::kNone, coded_size, visible_rect,
                             natural_size) ||
      NumPlanes(format) != 2) {
    return nullptr;
  }
  auto layout = VideoFrameLayout::CreateWithStrides(format, coded_size, {y_stride, uv_stride});
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(*layout, STORAGE_UNOWNED_MEMORY, visible_rect, natural_size, timestamp));
  frame->data_[kYPlane] = const_cast<uint8_t*>(y_data);
  frame->data_[kUVPlane] = const_cast<uint8_t*>(uv_data);
  return frame;
}

scoped_refptr<VideoFrame> VideoFrame::WrapExternalYuvaData(VideoPixelFormat format,
                                                           const gfx::Size& coded_size,
                                                           const gfx::Rect& visible_rect,
                                                           const gfx::Size& natural_size,
                                                           int32_t y_stride,
                                                           int32_t u_stride,
                                                           int32_t v_stride,
                                                           int32_t a_stride,
                                                           const uint8_t* y_data,
                                                           const uint8_t* u_data,
                                                           const uint8_t* v_data,
                                                           const uint8_t* a_data,
                                                           base::TimeDelta timestamp) {
  // Requires exactly four planes, so that each plane IsValidPlane accepts for the format gets a
  // stride and a pointer below.
  if (!IsValidConfigInternal(format, FrameControlType::kNone, coded_size, visible_rect,
                             natural_size) ||
      NumPlanes(format) != 4) {
    return nullptr;
  }
  auto layout = VideoFrameLayout::CreateWithStrides(format, coded_size,
                                                    {y_stride, u_stride, v_stride, a_stride});
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(*layout, STORAGE_UNOWNED_MEMORY, visible_rect, natural_size, timestamp));
  frame->data_[kYPlane] = const_cast<uint8_t*>(y_data);
  frame->data_[kUPlane] = const_cast<uint8_t*>(u_data);
  frame->data_[kVPlane] = const_cast<uint8_t*>(v_data);
  frame->data_[kAPlane] = const_cast<uint8_t*>(a_data);
  return frame;
}

// The pixels stay on the GPU: no data_ pointer is set, and STORAGE_OPAQUE is not a mappable type.
// The callback is stored only on success. When null is returned it is destroyed without being run,
// so the caller still has to release the textures itself.
scoped_refptr<VideoFrame> VideoFrame::WrapNativeTextures(
    VideoPixelFormat format,
    const std::array<gpu::MailboxHolder, kMaxPlanes>& mailbox_holders,
    ReleaseMailboxCB mailbox_holders_release_cb,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp) {
  switch (format) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_YV12:
    case PIXEL_FORMAT_NV12:
    case PIXEL_FORMAT_ARGB:
    case PIXEL_FORMAT_XRGB:
    case PIXEL_FORMAT_ABGR:
    case PIXEL_FORMAT_XBGR:
    case PIXEL_FORMAT_P016LE:
    case PIXEL_FORMAT_XR30:
    case PIXEL_FORMAT_XB30:
    case PIXEL_FORMAT_RGBAF16:
    case PIXEL_FORMAT_NV12A:
      break;
    default:
      return nullptr;
  }
  if (!IsValidConfigInternal(format, FrameControlType::kNone, coded_size, visible_rect,
                             natural_size)) {
    return nullptr;
  }
  auto layout = VideoFrameLayout::Create(format, coded_size);
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(*layout, STORAGE_OPAQUE, visible_rect, natural_size, timestamp));
  frame->mailbox_holders_ = mailbox_holders;
  frame->SetReleaseMailboxCB(std::move(mailbox_holders_release_cb));
  return frame;
}

scoped_refptr<VideoFrame> VideoFrame::WrapExternalGpuMemoryBuffer(
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    std::unique_ptr<gfx::GpuMemoryBuffer> gpu_memory_buffer,
    const std::array<gpu::MailboxHolder, kMaxPlanes>& mailbox_holders,
    ReleaseMailboxAndGpuMemoryBufferCB mailbox_holder_and_gmb_release_cb,
    base::TimeDelta timestamp) {
  // Format and coded size come from the buffer, not the caller. The buffer and callback are taken
  // by value, so if null is returned the buffer is destroyed and the callback never runs.
  const auto format = GfxBufferFormatToVideoPixelFormat(gpu_memory_buffer->GetFormat());
  if (!format)
    return nullptr;
  const gfx::Size coded_size = gpu_memory_buffer->GetSize();
  if (!IsValidConfigInternal(*format, FrameControlType::kNone, coded_size, visible_rect,
                             natural_size)) {
    return nullptr;
  }
  const size_t num_planes =
      gfx::NumberOfPlanesForLinearBufferFormat(gpu_memory_buffer->GetFormat());
  // The layout takes one entry per plane of the buffer, with the buffer's own strides.
  std::vector<ColorPlaneLayout> planes(num_planes);
  for (size_t i = 0; i < num_planes; ++i)
    planes[i].stride = gpu_memory_buffer->stride(i);
  auto layout = VideoFrameLayout::CreateWithPlanes(*format, coded_size, std::move(planes));
  scoped_refptr<VideoFrame> frame(
      new VideoFrame(*layout, STORAGE_GPU_MEMORY_BUFFER, visible_rect, natural_size, timestamp));
  frame->gpu_memory_buffer_ = std::move(gpu_memory_buffer);
  frame->mailbox_holders_ = mailbox_holders;
  // With a callback set, the destructor passes the buffer back through it, for instance for reuse
  // in a pool. Without one the buffer is destroyed together with the frame.
  frame->mailbox_holders_and_gmb_release_cb_ = std::move(mailbox_holder_and_gmb_release_cb);
  return frame;
}

// Makes a second frame over the same pixels, with its own visible rectangle, natural size and
// possibly a format without alpha. Null for a null frame, a format pair that cannot be wrapped, or
// sizes that do not fit the source's coded size.
scoped_refptr<VideoFrame> VideoFrame::WrapVideoFrame(scoped_refptr<VideoFrame> frame,
                                                     VideoPixelFormat format,
                                                     const gfx::Rect& visible_rect,
                                                     const gfx::Size& natural_size) {
  if (!frame || !IsWrappableFormatPair(format, frame->format()) ||
      !IsValidConfigInternal(format, FrameControlType::kNone, frame->coded_size(), visible_rect,
                             natural_size)) {
    return nullptr;
  }
  std::optional<VideoFrameLayout> layout;
  if (format == frame->format()) {
    layout = frame->layout();
  } else {
    // The source's strides, offsets and sizes are kept and surplus planes cut off at the end:
    // I420A seen as I420 goes from four planes to three. CreateWithPlanes then labels the rest
    // with the new format.
    std::vector<ColorPlaneLayout> planes = frame->layout().planes();
    if (planes.size() < NumPlanes(format))
      return nullptr;
    planes.resize(NumPlanes(format));
    layout = VideoFrameLayout::CreateWithPlanes(format, frame->coded_size(), std::move(planes));
  }

  scoped_refptr<VideoFrame> wrapping(new VideoFrame(
      std::move(*layout), frame->storage_type(), visible_rect, natural_size, frame->timestamp()));
  wrapping->metadata().MergeMetadataFrom(frame->metadata());
  wrapping->color_space_ = frame->color_space_;
  wrapping->hdr_metadata_ = frame->hdr_metadata_;
  // The pointers are shared, so a write through either frame is seen in both. A frame that is not
  // mappable has none to share, and its textures are reached through wrapped_frame_.
  if (frame->IsMappable()) {
    for (size_t i = 0; i < NumPlanes(format); ++i)
      wrapping->data_[i] = frame->data_[i];
  }
  // Only the pointer to the region is passed on. It may point into the source frame itself, which
  // the reference taken below keeps alive.
  if (frame->storage_type() == STORAGE_SHMEM)
    wrapping->BackWithSharedMemory(frame->shm_region_);

  if (frame->wrapped_frame_) {
    // Keep the middle frame alive and point at the innermost one.
    wrapping->AddDestructionObserver(base::BindOnce([](scoped_refptr<VideoFrame>) {}, frame));
    wrapping->wrapped_frame_ = frame->wrapped_frame_;
  } else {
    wrapping->wrapped_frame_ = std::move(frame);
  }
  return wrapping;
}

// ---------------------------------------------------------------------------
// Members

void VideoFrame::BackWithSharedMemory(const base::ReadOnlySharedMemoryRegion* region) {
  storage_type_ = STORAGE_SHMEM;
  shm_region_ = region;
}

void VideoFrame::BackWithOwnedSharedMemory(base::ReadOnlySharedMemoryRegion region,
                                           base::ReadOnlySharedMemoryMapping mapping) {
  storage_type_ = STORAGE_SHMEM;
  owned_shm_region_ = std::move(region);
  owned_shm_mapping_ = std::move(mapping);
  // Pointing at the frame's own member lets code that reads shm_region_, such as WrapVideoFrame,
  // treat owned and borrowed regions alike.
  shm_region_ = &owned_shm_region_;
}

// Observers add up rather than replace each other, and run on whichever thread drops the last
// reference.
void VideoFrame::AddDestructionObserver(base::OnceClosure callback) {
  done_callbacks_.push_back(std::move(callback));
}

int32_t VideoFrame::stride(size_t plane) const {
  CHECK(IsValidPlane(format(), plane));
  // The format and the layout each have a plane count, and the layout may have fewer entries, so
  // both are checked before indexing.
  CHECK_LT(plane, layout_.num_planes());
  return layout_.planes()[plane].stride;
}

// Counts rows of the coded size, including those outside the visible rectangle; columns and
// row_bytes do the same for the width.
size_t VideoFrame::rows(size_t plane) const {
  return Rows(plane, format(), coded_size().height());
}

size_t VideoFrame::columns(size_t plane) const {
  return Columns(plane, format(), coded_size().width());
}

size_t VideoFrame::row_bytes(size_t plane) const {
  return RowBytes(plane, format(), coded_size().width());
}

const uint8_t* VideoFrame::data(size_t plane) const {
  CHECK(IsValidPlane(format(), plane));
  return data_[plane];
}

uint8_t* VideoFrame::writable_data(size_t plane) {
  CHECK(IsValidPlane(format(), plane));
  return data_[plane];
}

// Points at the first visible sample of the plane. The origin is first rounded down to a whole
// sample block, so that the pointers of all planes refer to the same pixel. In I420, an origin of
// (5, 3) becomes (4, 2): luma starts at 2 * stride + 4, chroma at 1 * stride + 2. The result can
// therefore lie slightly left of or above the visible rectangle.
const uint8_t* VideoFrame::visible_data(size_t plane) const {
  CHECK(IsValidPlane(format(), plane));
  CHECK(IsMappable());
  const gfx::Size alignment = CommonAlignment(format());
  const int64_t x0 = visible_rect_.x() / alignment.width() * alignment.width();
  const int64_t y0 = visible_rect_.y() / alignment.height() * alignment.height();
  const gfx::Size sample = SampleSize(format(), plane);
  // The row offset is computed in 64 bits, since stride times row can exceed an int, and it stays
  // correct for a negative stride.
  return data(plane) + int64_t{stride(plane)} * (y0 / sample.height()) +
         BytesPerElement(format(), plane) * (x0 / sample.width());
}

uint8_t* VideoFrame::GetWritableVisibleData(size_t plane) {
  return const_cast<uint8_t*>(visible_data(plane));
}

// Tells whether CreateFrame with these arguments would give a frame of the same shape, so that
// this one can be reused. The request is rounded as in CreateFrameInternal; otherwise a 5x3 I420
// request would never match the 6x4 frame it produced. Strides and storage type are not compared.
bool VideoFrame::IsSameAllocation(VideoPixelFormat format,
                                  const gfx::Size& coded_size,
                                  const gfx::Rect& visible_rect,
                                  const gfx::Size& natural_size) const {
  return this->format() == format &&
         this->coded_size() == DetermineAlignedSize(format, coded_size) &&
         visible_rect_ == visible_rect && natural_size_ == natural_size;
}

size_t VideoFrame::BitDepth() const {
  return media::BitDepth(format());
}

// Follows wrapped_frame_ to the frame that wraps nothing. WrapVideoFrame already links to the
// innermost frame, so the loop takes at most one step.
const VideoFrame& VideoFrame::Innermost() const {
  const VideoFrame* frame = this;
  while (frame->wrapped_frame_)
    frame = frame->wrapped_frame_.get();
  return *frame;
}

VideoFrame& VideoFrame::Innermost() {
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting const away is fine, as the call started from a non-const frame.
  return const_cast<VideoFrame&>(std::as_const(*this).Innermost());
}

const std::optional<gpu::VulkanYCbCrInfo>& VideoFrame::ycbcr_info() const {
  return Innermost().ycbcr_info_;
}

// Stored in the innermost frame, so a change made through one wrapping frame is seen through all
// the others.
void VideoFrame::set_ycbcr_info(const std::optional<gpu::VulkanYCbCrInfo>& info) {
  Innermost().ycbcr_info_ = info;
}

// Looks at the first slot alone, because textures fill the slots from 0 upwards.
bool VideoFrame::HasTextures() const {
  return !Innermost().mailbox_holders_[0].mailbox.IsZero();
}

// Counts up to the first empty mailbox, and at most the planes of the innermost frame's format.
// NV12 gives 2 with a texture per plane, and 1 when a single texture holds both.
size_t VideoFrame::NumTextures() const {
  const VideoFrame& inner = Innermost();
  size_t count = 0;
  const size_t limit = NumPlanes(inner.format());
  while (count < limit && !inner.mailbox_holders_[count].mailbox.IsZero())
    ++count;
  return count;
}

const gpu::MailboxHolder& VideoFrame::mailbox_holder(size_t plane) const {
  CHECK_LT(plane, kMaxPlanes);
  return Innermost().mailbox_holders_[plane];
}

// A single texture for a format with several planes means the planes cannot be sampled one by one,
// so the sampler has to do the conversion to RGB. With one texture per plane the answer is false.
bool VideoFrame::RequiresExternalSampler() const {
  const auto f = format();
  return (f == PIXEL_FORMAT_YV12 || f == PIXEL_FORMAT_NV12 || f == PIXEL_FORMAT_P016LE) &&
         NumTextures() == 1;
}

bool VideoFrame::HasGpuMemoryBuffer() const {
  return Innermost().gpu_memory_buffer_ != nullptr;
}

// The frame keeps ownership. The pointer is null without a buffer and must not be used after the
// innermost frame is gone.
gfx::GpuMemoryBuffer* VideoFrame::GetGpuMemoryBuffer() const {
  return Innermost().gpu_memory_buffer_.get();
}

bool VideoFrame::HasReleaseMailboxCB() const {
  return !Innermost().mailbox_holders_and_gmb_release_cb_.is_null();
}

void VideoFrame::SetReleaseMailboxCB(ReleaseMailboxCB release_mailbox_cb) {
  // Wrapping a null callback would give a non-null one that fails when the destructor runs it, so
  // null clears the stored callback instead.
  if (release_mailbox_cb.is_null()) {
    mailbox_holders_and_gmb_release_cb_.Reset();
    return;
  }
  // Adapts the one-argument callback to the stored two-argument type, so the destructor has just
  // one kind to run. Any buffer passed along is destroyed when the adapter returns, after the
  // callback has run.
  mailbox_holders_and_gmb_release_cb_ =
      base::BindOnce([](ReleaseMailboxCB cb, const gpu::SyncToken& token,
                        std::unique_ptr<gfx::GpuMemoryBuffer>) { std::move(cb).Run(token); },
                     std::move(release_mailbox_cb));
}

void VideoFrame::SetReleaseMailboxAndGpuMemoryBufferCB(ReleaseMailboxAndGpuMemoryBufferCB cb) {
  mailbox_holders_and_gmb_release_cb_ = std::move(cb);
}

// Records one more use of the innermost frame's textures. Waiting on the old token before
// generating the new one makes the new token cover the earlier uses too, which matters because the
// destructor passes on only the last token. The lock is held over both steps, so two threads
// cannot replace the same token and lose one of the uses.
gpu::SyncToken VideoFrame::UpdateReleaseSyncToken(SyncTokenClient* client) {
  VideoFrame& inner = Innermost();
  base::AutoLock lock(inner.release_sync_token_lock_);
  if (inner.release_sync_token_.HasData())
    client->WaitSyncToken(inner.release_sync_token_);
  client->GenerateSyncToken(&inner.release_sync_token_);
  return inner.release_sync_token_;
}

gpu::SyncToken VideoFrame::UpdateMailboxHolderSyncToken(size_t plane, SyncTokenClient* client) {
  CHECK_LT(plane, kMaxPlanes);
  gpu::MailboxHolder& holder = mailbox_holders_[plane];
  if (holder.sync_token.HasData())
    client->WaitSyncToken(holder.sync_token);
  client->GenerateSyncToken(&holder.sync_token);
  return holder.sync_token;
}

// ---------------------------------------------------------------------------
// Text

std::string VideoFrame::StorageTypeToString(StorageType storage_type) {
  switch (storage_type) {
    case STORAGE_UNKNOWN:
      return "UNKNOWN";
    case STORAGE_OPAQUE:
      return "OPAQUE";
    case STORAGE_UNOWNED_MEMORY:
      return "UNOWNED_MEMORY";
    case STORAGE_OWNED_MEMORY:
      return "OWNED_MEMORY";
    case STORAGE_SHMEM:
      return "SHMEM";
    case STORAGE_GPU_MEMORY_BUFFER:
      return "GPU_MEMORY_BUFFER";
  }
  // Reached only for a value outside the enum, such as one cast from an integer.
  return "INVALID";
}

// Covers the types whose frames have CPU pointers in data_. GPU memory buffers are left out, since
// WrapExternalGpuMemoryBuffer sets no such pointers.
bool VideoFrame::IsStorageTypeMappable(StorageType storage_type) {
  return storage_type == STORAGE_UNOWNED_MEMORY || storage_type == STORAGE_OWNED_MEMORY ||
         storage_type == STORAGE_SHMEM;
}

std::string VideoFrame::ConfigToString(VideoPixelFormat format,
                                       StorageType storage_type,
                                       const gfx::Size& coded_size,
                                       const gfx::Rect& visible_rect,
                                       const gfx::Size& natural_size) {
  return "format:" + VideoPixelFormatToString(format) +
         " storage_type:" + StorageTypeToString(storage_type) +
         " coded_size:" + coded_size.ToString() + " visible_rect:" + visible_rect.ToString() +
         " natural_size:" + natural_size.ToString();
}

std::string VideoFrame::AsHumanReadableString() const {
  // Comes first because the format, sizes and timestamp of such a frame say nothing useful.
  if (metadata_.end_of_stream)
    return "end of stream";
  std::string text =
      ConfigToString(format(), storage_type_, coded_size(), visible_rect_, natural_size_) +
      " timestamp:" + std::to_string(timestamp_.InMicroseconds());
  if (HasTextures())
    text += " textures: " + std::to_string(NumTextures());
  return text;
}

// ---------------------------------------------------------------------------
// Buffer formats and sync token clients

std::optional<VideoPixelFormat> GfxBufferFormatToVideoPixelFormat(gfx::BufferFormat format) {
  switch (format) {
    case gfx::BufferFormat::RGBX_8888:
    case gfx::BufferFormat::BGRX_8888:
      return PIXEL_FORMAT_XRGB;
    case gfx::BufferFormat::RGBA_8888:
      return PIXEL_FORMAT_ABGR;
    case gfx::BufferFormat::BGRA_8888:
      return PIXEL_FORMAT_ARGB;
    case gfx::BufferFormat::YVU_420:
      return PIXEL_FORMAT_YV12;
    case gfx::BufferFormat::YUV_420_BIPLANAR:
      return PIXEL_FORMAT_NV12;
    case gfx::BufferFormat::YUVA_420_TRIPLANAR:
      return PIXEL_FORMAT_NV12A;
    case gfx::BufferFormat::P010:
      return PIXEL_FORMAT_P016LE;
    default:
      return std::nullopt;
  }
}

std::optional<gfx::BufferFormat> VideoPixelFormatToGfxBufferFormat(VideoPixelFormat pixel_format) {
  switch (pixel_format) {
    case PIXEL_FORMAT_YV12:
      return gfx::BufferFormat::YVU_420;
    case PIXEL_FORMAT_NV12:
      return gfx::BufferFormat::YUV_420_BIPLANAR;
    // The gfx names list the channels in memory order, the pixel format names from the highest
    // byte of a little-endian word, so the letters appear reversed: ARGB is stored as B, G, R, A.
    case PIXEL_FORMAT_ARGB:
      return gfx::BufferFormat::BGRA_8888;
    case PIXEL_FORMAT_XRGB:
      return gfx::BufferFormat::BGRX_8888;
    case PIXEL_FORMAT_ABGR:
      return gfx::BufferFormat::RGBA_8888;
    case PIXEL_FORMAT_XBGR:
      return gfx::BufferFormat::RGBX_8888;
    case PIXEL_FORMAT_P016LE:
      return gfx::BufferFormat::P010;
    case PIXEL_FORMAT_NV12A:
      return gfx::BufferFormat::YUVA_420_TRIPLANAR;
    default:
      return std::nullopt;
  }
}

void SimpleSyncTokenClient::GenerateSyncToken(gpu::SyncToken* sync_token) {
  *sync_token = token_;
}

// No wait is issued, so with this client UpdateReleaseSyncToken simply replaces the stored token
// with token_.
void SimpleSyncTokenClient::WaitSyncToken(const gpu::SyncToken&) {}

// Writes the new token in place. UpdateReleaseSyncToken calls WaitSyncToken first, so the wait is
// issued on the same interface before the token that follows it.
void WaitAndReplaceSyncTokenClient::GenerateSyncToken(gpu::SyncToken* sync_token) {
  interface_->GenSyncTokenTAVORIN(sync_token->GetData());
}

void WaitAndReplaceSyncTokenClient::WaitSyncToken(const gpu::SyncToken& sync_token) {
  interface_->WaitSyncTokenTAVORIN(sync_token.GetConstData());
}

}  // namespace media
