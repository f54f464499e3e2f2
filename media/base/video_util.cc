/*
 * Computes sizes and rectangles for fitting video into a target, and fills, letterboxes, rotates,
 * copies and wraps frame data. The scaling functions share one cross-multiplying helper, and the
 * letterbox and crop rectangles are built on its result. The pixel functions work plane by plane
 * on 8-bit data, with chroma areas derived from the luma area. Functions that write to frames do
 * so in place in the caller's memory, and GPU memory buffers are mapped only for the duration of a
 * letterbox call.
 */
#include "media/base/video_util.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/check.h"
#include "base/check_op.h"
#include "libyuv.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

// (a + b / 2) / b for a non-negative 64-bit a and a positive b; saturates at
// the 32-bit maximum.
int RoundedDivision(int64_t a, int b) {
  // Adding half the divisor first rounds to nearest: 640000 / 720 is 888.9 and gives 889, where
  // plain integer division would give 888.
  const int64_t result = (a + b / 2) / b;
  // The clamp comes before the narrowing cast, so a huge quotient becomes the largest int and does
  // not wrap to a negative size.
  return static_cast<int>(std::min<int64_t>(result, std::numeric_limits<int>::max()));
}

gfx::Size ScaleSizeToTarget(const gfx::Size& size, const gfx::Size& target, bool fit) {
  // Both dimensions of the size serve as divisors below, so an empty size must leave here.
  if (size.IsEmpty())
    return gfx::Size();
  // The aspect ratios are compared by cross-multiplication, which needs no floating point. The
  // operands are widened first because the product of two ints can exceed 32 bits.
  const int64_t x = int64_t{size.width()} * target.height();
  const int64_t y = int64_t{size.height()} * target.width();
  // For 1280x720 into 500x500, x is 640000 and y is 360000. Fitting takes the target width and
  // gives 500x281, while encompassing takes the target height and gives 889x500. When x equals y
  // the ratios match, and the height branch returns the target itself.
  const bool use_target_width = fit ? (y < x) : (x < y);
  if (use_target_width)
    return gfx::Size(target.width(), RoundedDivision(y, size.width()));
  return gfx::Size(RoundedDivision(x, size.height()), target.height());
}

// Fills everything of one plane outside `view_area` (in pixels) with `fill`.
void LetterboxPlane(VideoFrame* frame,
                    size_t plane,
                    uint8_t* memory,
                    const gfx::Rect& view_area_in_pixels,
                    uint8_t fill) {
  const int rows = static_cast<int>(frame->rows(plane));
  const int row_bytes = static_cast<int>(frame->row_bytes(plane));
  const int stride = frame->stride(plane);
  // Horizontal positions are scaled from elements to bytes, while vertical ones stay in rows. With
  // 4-byte pixels, a view starting at x = 2 starts at byte 8.
  const int bytes_per_element = VideoFrame::BytesPerElement(frame->format(), plane);
  const gfx::Rect view_area_in_bytes(
      view_area_in_pixels.x() * bytes_per_element, view_area_in_pixels.y(),
      view_area_in_pixels.width() * bytes_per_element, view_area_in_pixels.height());
  // These checks bound all the writes below. They run before the test for an empty area, so even
  // an empty view area must lie within the plane.
  CHECK_GE(stride, row_bytes);
  CHECK_GE(view_area_in_bytes.x(), 0);
  CHECK_GE(view_area_in_bytes.y(), 0);
  CHECK_LE(view_area_in_bytes.right(), row_bytes);
  CHECK_LE(view_area_in_bytes.bottom(), rows);

  if (view_area_in_bytes.IsEmpty()) {
    // Only row_bytes are set in each row, which leaves the stride padding untouched.
    for (int row = 0; row < rows; ++row)
      std::memset(memory + int64_t{row} * stride, fill, static_cast<size_t>(row_bytes));
    return;
  }
  // The outside is painted as up to four bands that do not overlap: full-width rows above, the
  // left and right sides of the view's own rows, then full-width rows below.
  if (view_area_in_bytes.y() > 0)
    libyuv::SetPlane(memory, stride, row_bytes, view_area_in_bytes.y(), fill);
  if (view_area_in_bytes.width() < row_bytes) {
    // The row offset is computed in 64 bits so that a large plane cannot overflow int.
    uint8_t* band = memory + int64_t{view_area_in_bytes.y()} * stride;
    if (view_area_in_bytes.x() > 0) {
      libyuv::SetPlane(band, stride, view_area_in_bytes.x(), view_area_in_bytes.height(), fill);
    }
    // With 8-byte rows and a view covering bytes 2 to 5, right() is 6 and two bytes remain to be
    // filled.
    const int right_width = row_bytes - view_area_in_bytes.right();
    if (right_width > 0) {
      libyuv::SetPlane(band + view_area_in_bytes.right(), stride, right_width,
                       view_area_in_bytes.height(), fill);
    }
  }
  const int bottom_rows = rows - view_area_in_bytes.bottom();
  if (bottom_rows > 0) {
    libyuv::SetPlane(memory + int64_t{view_area_in_bytes.bottom()} * stride, stride, row_bytes,
                     bottom_rows, fill);
  }
}

// Pads one plane of `coded` size whose top-left `visible` part is filled.
void PadPlane(uint8_t* memory, int stride, const gfx::Size& coded, const gfx::Size& visible) {
  // Without visible pixels there is no edge to repeat, and the code below would index column or
  // row -1.
  if (visible.IsEmpty()) {
    if (!coded.IsEmpty())
      std::memset(memory, 0, static_cast<size_t>(stride) * static_cast<size_t>(coded.height()));
    return;
  }
  // The right side is extended before the rows below are made, because those are full-width copies
  // of the last visible row. In the other order the bottom right corner would be filled with stale
  // bytes.
  if (visible.width() < coded.width()) {
    for (int row = 0; row < visible.height(); ++row) {
      uint8_t* line = memory + int64_t{row} * stride;
      std::memset(line + visible.width(), line[visible.width() - 1],
                  static_cast<size_t>(coded.width() - visible.width()));
    }
  }
  const uint8_t* last_row = memory + int64_t{visible.height() - 1} * stride;
  for (int row = visible.height(); row < coded.height(); ++row)
    std::memcpy(memory + int64_t{row} * stride, last_row, static_cast<size_t>(coded.width()));
}

}  // namespace

void FillYUV(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v) {
  // libyuv halves the width and height for the chroma planes itself, rounding up, so only luma
  // dimensions are passed.
  libyuv::I420Rect(frame->writable_data(VideoFrame::kYPlane), frame->stride(VideoFrame::kYPlane),
                   frame->writable_data(VideoFrame::kUPlane), frame->stride(VideoFrame::kUPlane),
                   frame->writable_data(VideoFrame::kVPlane), frame->stride(VideoFrame::kVPlane), 0,
                   0, frame->coded_size().width(), frame->coded_size().height(), y, u, v);
}

void FillYUVA(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v, uint8_t a) {
  FillYUV(frame, y, u, v);
  // The alpha plane is sized from its own row bytes and row count, since the call above covers
  // only Y, U and V.
  libyuv::SetPlane(frame->writable_data(VideoFrame::kAPlane), frame->stride(VideoFrame::kAPlane),
                   static_cast<int>(frame->row_bytes(VideoFrame::kAPlane)),
                   static_cast<int>(frame->rows(VideoFrame::kAPlane)), a);
}

void LetterboxVideoFrame(VideoFrame* frame, const gfx::Rect& view_area) {
  // Stays null for frames with CPU-accessible planes. It later decides both where plane memory
  // comes from and whether an unmap is due.
  gfx::GpuMemoryBuffer* gmb = nullptr;
  if (!frame->IsMappable()) {
    gmb = frame->GetGpuMemoryBuffer();
    // Nothing to write into: neither CPU planes nor a mappable buffer.
    if (!gmb || !gmb->Map())
      return;
  }
  auto plane_memory = [&](size_t plane) -> uint8_t* {
    return gmb ? static_cast<uint8_t*>(gmb->memory(plane)) : frame->writable_data(plane);
  };
  auto letterbox = [&](size_t plane, const gfx::Rect& area, uint8_t fill) {
    // A plane without memory is skipped, and the others are still painted.
    if (uint8_t* memory = plane_memory(plane))
      LetterboxPlane(frame, plane, memory, area, fill);
  };
  // The chroma planes have half the resolution both ways. Even values carry over exactly, so (2,
  // 0, 4x4) becomes (1, 0, 2x2).
  const gfx::Rect half(view_area.x() / 2, view_area.y() / 2, view_area.width() / 2,
                       view_area.height() / 2);
  switch (frame->format()) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_YV12:
      letterbox(VideoFrame::kYPlane, view_area, 0x00);
      // 0x80 is the neutral chroma value, which together with zero luma makes black. Zero chroma
      // would give a strong colour cast instead.
      letterbox(VideoFrame::kUPlane, half, 0x80);
      letterbox(VideoFrame::kVPlane, half, 0x80);
      break;
    case PIXEL_FORMAT_NV12:
      letterbox(VideoFrame::kYPlane, view_area, 0x00);
      // U and V are interleaved here, so the halved area counts pairs, and LetterboxPlane converts
      // them to bytes.
      letterbox(VideoFrame::kUVPlane, half, 0x80);
      break;
    case PIXEL_FORMAT_NV12A:
      letterbox(VideoFrame::kYPlane, view_area, 0x00);
      letterbox(VideoFrame::kUVPlane, half, 0x80);
      // Alpha has full resolution, so it takes the unhalved area, and zero makes the border
      // transparent.
      letterbox(VideoFrame::kAPlaneTriPlanar, view_area, 0x00);
      break;
    case PIXEL_FORMAT_ARGB:
      letterbox(VideoFrame::kARGBPlane, view_area, 0x00);
      break;
    default:
      break;
  }
  // Balances the successful Map above. Formats that are not painted also arrive here, so the
  // buffer does not stay mapped.
  if (gmb)
    gmb->Unmap();
}

void RotatePlaneByPixels(const uint8_t* src,
                         uint8_t* dest,
                         int width,
                         int height,
                         int rotation,
                         bool flip_vert,
                         bool flip_horiz) {
  // A half turn equals flipping both ways, so 180 reduces to 0 and 270 to 90 with both flips
  // toggled. Only these two base cases need code below.
  if (rotation == 180 || rotation == 270) {
    rotation -= 180;
    flip_vert = !flip_vert;
    flip_horiz = !flip_horiz;
  }
  const int64_t w = width, h = height;
  if (rotation == 0) {
    if (!flip_vert && !flip_horiz) {
      // The copies require that source and destination do not overlap.
      std::memcpy(dest, src, static_cast<size_t>(w * h));
    } else if (flip_vert && !flip_horiz) {
      for (int64_t row = 0; row < h; ++row)
        std::memcpy(dest + (h - 1 - row) * w, src + row * w, static_cast<size_t>(w));
    } else {
      // Horizontal flip, rows in order or (with the vertical flip) reversed.
      for (int64_t row = 0; row < h; ++row) {
        // The column is always mirrored in this branch, so only the row order depends on
        // flip_vert.
        const int64_t dest_row = flip_vert ? h - 1 - row : row;
        for (int64_t col = 0; col < w; ++col)
          dest[dest_row * w + (w - 1 - col)] = src[row * w + col];
      }
    }
    return;
  }
  if (rotation == 90) {
    // Only a centred square is turned, because the buffers keep their width and height. For 4x2
    // the side is 2 and the offset 1, which selects columns 1 and 2.
    const int64_t m = std::min(w, h);
    const int64_t offset = (std::max(w, h) - m) / 2;
    const bool wide = w > h;
    const uint8_t* src_start = src + (wide ? offset : offset * w);
    int64_t dest_start;
    if (!flip_vert && !flip_horiz)
      dest_start = wide ? w - offset - 1 : w * (offset + 1) - 1;
    else if (flip_vert && !flip_horiz)
      dest_start = wide ? w * h - offset - 1 : w * (h - offset) - 1;
    else if (!flip_vert && flip_horiz)
      dest_start = wide ? offset : w * offset;
    else
      dest_start = wide ? w * (h - 1) + offset : w * (h - offset - 1);
    // Each source row is written as a destination column. The start is a corner of the square: top
    // right without flips, bottom right for vertical, top left for horizontal, bottom left for
    // both. In the 4x2 case without flips the start is 2 and the step 4, so source row 0 goes to
    // indices 2 and 6, and row 1 to 1 and 5.
    const int64_t dest_step = flip_vert ? -w : w;
    const int64_t dest_row_step = flip_horiz ? 1 : -1;
    for (int64_t row = 0; row < m; ++row) {
      int64_t d = dest_start + row * dest_row_step;
      for (int64_t col = 0; col < m; ++col, d += dest_step)
        dest[d] = src_start[row * w + col];
    }
    return;
  }
  // Angles other than the four quarter turns arrive here and give a plain copy, with the flips
  // ignored.
  for (int64_t i = 0; i < w * h; ++i)
    dest[i] = src[i];
}

gfx::Rect ComputeLetterboxRegion(const gfx::Rect& bounds, const gfx::Size& content) {
  // Empty content yields a default rectangle at the origin, not an empty one centred in the
  // bounds.
  if (content.IsEmpty())
    return gfx::Rect();
  gfx::Rect result = bounds;
  // For 640x480 in 1920x1080 the fitted size is 1440x1080, and centring puts it at x = 240.
  result.ClampToCenteredSize(ScaleSizeToFitWithinTarget(content, bounds.size()));
  return result;
}

gfx::Rect ComputeLetterboxRegionForI420(const gfx::Rect& bounds, const gfx::Size& content) {
  // Even bounds ensure that lowering an odd origin by one below cannot leave them.
  DCHECK_EQ(bounds.x() % 2, 0);
  DCHECK_EQ(bounds.y() % 2, 0);
  DCHECK_EQ(bounds.width() % 2, 0);
  DCHECK_EQ(bounds.height() % 2, 0);
  gfx::Rect result = ComputeLetterboxRegion(bounds, content);
  int x = result.x(), width = result.width(), y = result.y(), height = result.height();
  // The end edge never moves outwards: origin 5 with length 3 becomes 4 and 4, 5 with 4 becomes 4
  // and 4, and 4 with 3 becomes 4 and 2.
  auto make_even = [](int& origin, int& length) {
    if (origin & 1) {
      --origin;
      if (length & 1)
        ++length;
    } else if (length & 1) {
      --length;
    }
  };
  make_even(x, width);
  make_even(y, height);
  return gfx::Rect(x, y, width, height);
}

gfx::Rect MinimallyShrinkRectForI420(const gfx::Rect& rect) {
  // The near edges round up to even and the far edges round down, so {1, 1, 5, 5} ends at 6 and
  // becomes {2, 2, 4, 4}.
  const int left = rect.x() + (rect.x() & 1);
  const int top = rect.y() + (rect.y() & 1);
  const int64_t x_end = int64_t{rect.x()} + rect.width();
  const int64_t y_end = int64_t{rect.y()} + rect.height();
  const int64_t right = x_end - x_end % 2;
  const int64_t bottom = y_end - y_end % 2;
  // The edges can cross: x = 3 with width 0 gives left 4 and right 2, and the clamp turns that
  // into zero width.
  return gfx::Rect(left, top, static_cast<int>(std::max<int64_t>(0, right - left)),
                   static_cast<int>(std::max<int64_t>(0, bottom - top)));
}

gfx::Size ScaleSizeToFitWithinTarget(const gfx::Size& size, const gfx::Size& target) {
  return ScaleSizeToTarget(size, target, true);
}

gfx::Size ScaleSizeToEncompassTarget(const gfx::Size& size, const gfx::Size& target) {
  return ScaleSizeToTarget(size, target, false);
}

gfx::Rect CropSizeForScalingToTarget(const gfx::Size& size,
                                     const gfx::Size& target,
                                     size_t alignment) {
  DCHECK(alignment != 0 && (alignment & (alignment - 1)) == 0);
  if (size.IsEmpty() || target.IsEmpty())
    return gfx::Rect();
  // Clears the low bits, which rounds down to a multiple of the alignment. This works only for
  // powers of two.
  const int mask = ~(static_cast<int>(alignment) - 1);
  // The arguments swap roles: the target's shape is fitted into the source size, which gives the
  // largest crop of that shape.
  gfx::Size crop = ScaleSizeToFitWithinTarget(target, size);
  crop.SetSize(crop.width() & mask, crop.height() & mask);
  // Origins are computed from the rounded size and then rounded down, so the crop stays inside.
  // With alignment 16, a height of 1080 becomes 1072, and the offset of 4 becomes 0.
  const int x = ((size.width() - crop.width()) / 2) & mask;
  const int y = ((size.height() - crop.height()) / 2) & mask;
  return gfx::Rect(x, y, crop.width(), crop.height());
}

gfx::Size GetRectSizeFromOrigin(const gfx::Rect& rect) {
  // Measures from (0, 0) to the far corner. A rectangle wholly left of or above the origin gives
  // zero, not a negative size.
  return gfx::Size(std::max(0, rect.right()), std::max(0, rect.bottom()));
}

gfx::Size PadToMatchAspectRatio(const gfx::Size& size, const gfx::Size& target) {
  if (target.IsEmpty())
    return gfx::Size();
  const int64_t x = int64_t{size.width()} * target.height();
  const int64_t y = int64_t{size.height()} * target.width();
  // A smaller x means the size is narrower than the target, so the width grows; otherwise the
  // height does. 640x480 towards 16:9 compares 5760 with 7680 and widens to 7680 / 9, or 853.
  if (x < y)
    return gfx::Size(RoundedDivision(y, target.height()), size.height());
  return gfx::Size(size.width(), RoundedDivision(x, target.width()));
}

bool I420CopyWithPadding(const VideoFrame& src_frame, VideoFrame* dst_frame) {
  if (!dst_frame || !dst_frame->IsMappable() || !src_frame.IsMappable())
    return false;
  // Both frames are read and written as three 8-bit 4:2:0 planes, and the
  // source's visible content must fit the destination's coded area.
  if (src_frame.format() != PIXEL_FORMAT_I420 || dst_frame->format() != PIXEL_FORMAT_I420)
    return false;
  const gfx::Size visible = src_frame.visible_rect().size();
  const gfx::Size coded = dst_frame->coded_size();
  if (visible.width() > coded.width() || visible.height() > coded.height())
    return false;
  for (size_t plane = 0; plane <= 2; ++plane) {
    // Padding writes full coded rows, so a shorter stride would let one row run into the next. All
    // planes are checked before anything is written.
    if (dst_frame->stride(plane) < VideoFrame::PlaneSize(PIXEL_FORMAT_I420, plane, coded).width() ||
        !dst_frame->data(plane)) {
      return false;
    }
  }

  // Reading starts at the source's visible origin and writing at the destination's first byte. The
  // copy must precede the padding, which repeats the pixels copied here.
  if (libyuv::I420Copy(src_frame.visible_data(0), src_frame.stride(0), src_frame.visible_data(1),
                       src_frame.stride(1), src_frame.visible_data(2), src_frame.stride(2),
                       dst_frame->writable_data(0), dst_frame->stride(0),
                       dst_frame->writable_data(1), dst_frame->stride(1),
                       dst_frame->writable_data(2), dst_frame->stride(2), visible.width(),
                       visible.height()) != 0) {
    return false;
  }
  PadPlane(dst_frame->writable_data(0), dst_frame->stride(0), coded, visible);
  for (size_t plane = 1; plane <= 2; ++plane) {
    // Both chroma sizes go through PlaneSize, so the coded and visible areas follow the same
    // subsampling rule.
    PadPlane(dst_frame->writable_data(plane), dst_frame->stride(plane),
             VideoFrame::PlaneSize(PIXEL_FORMAT_I420, plane, coded),
             VideoFrame::PlaneSize(PIXEL_FORMAT_I420, plane, visible));
  }
  return true;
}

scoped_refptr<VideoFrame> WrapAsI420VideoFrame(scoped_refptr<VideoFrame> frame) {
  if (!frame || (frame->format() != PIXEL_FORMAT_I420 && frame->format() != PIXEL_FORMAT_I420A))
    return nullptr;
  // Both values are read before the call because std::move may empty the frame before the other
  // arguments are evaluated.
  const gfx::Rect visible_rect = frame->visible_rect();
  const gfx::Size natural_size = frame->natural_size();
  return VideoFrame::WrapVideoFrame(std::move(frame), PIXEL_FORMAT_I420, visible_rect,
                                    natural_size);
}

}  // namespace media
