/*
 * Builds and prints descriptions of how a frame's planes lie in memory. Create hands over to
 * CreateWithStrides, which hands over to CreateWithPlanes, and both that and CreateMultiPlanar end
 * in the one private constructor. No factory has a failing branch, so the optional they return is
 * always filled.
 */
#include "media/base/video_frame_layout.h"

#include <utility>

#include "media/base/pixel_format_table.h"

namespace media {

size_t VideoFrameLayout::NumPlanes(VideoPixelFormat format) {
  return internal::PlanesOf(format).planes;
}

std::optional<VideoFrameLayout> VideoFrameLayout::Create(VideoPixelFormat format,
                                                         const gfx::Size& coded_size) {
  // One zero stride per plane, so I420 starts with three unknown strides and a format without
  // planes with an empty list. Alignment and modifier take their declared defaults.
  return CreateWithStrides(format, coded_size, std::vector<int32_t>(NumPlanes(format), 0));
}

std::optional<VideoFrameLayout> VideoFrameLayout::CreateWithStrides(VideoPixelFormat format,
                                                                    const gfx::Size& coded_size,
                                                                    std::vector<int32_t> strides,
                                                                    uint64_t buffer_addr_align,
                                                                    uint64_t modifier) {
  std::vector<ColorPlaneLayout> planes;
  planes.reserve(strides.size());
  // Only the stride is known at this point; {640, 320, 320} becomes (640, 0, 0), (320, 0, 0),
  // (320, 0, 0).
  for (int32_t stride : strides)
    planes.emplace_back(stride, 0, 0);
  return CreateWithPlanes(format, coded_size, std::move(planes), buffer_addr_align, modifier);
}

std::optional<VideoFrameLayout> VideoFrameLayout::CreateWithPlanes(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    std::vector<ColorPlaneLayout> planes,
    uint64_t buffer_addr_align,
    uint64_t modifier) {
  return VideoFrameLayout(format, coded_size, std::move(planes), false, buffer_addr_align,
                          modifier);
}

std::optional<VideoFrameLayout> VideoFrameLayout::CreateMultiPlanar(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    std::vector<ColorPlaneLayout> planes,
    uint64_t buffer_addr_align,
    uint64_t modifier) {
  // Differs from CreateWithPlanes only in the flag, but callers must pass alignment and modifier
  // explicitly.
  return VideoFrameLayout(format, coded_size, std::move(planes), true, buffer_addr_align, modifier);
}

VideoFrameLayout::VideoFrameLayout() = default;
VideoFrameLayout::VideoFrameLayout(const VideoFrameLayout&) = default;
// Moving empties the source's plane list but leaves its format as it was, so a moved-from layout
// no longer describes a frame.
VideoFrameLayout::VideoFrameLayout(VideoFrameLayout&&) = default;
VideoFrameLayout& VideoFrameLayout::operator=(const VideoFrameLayout&) = default;
VideoFrameLayout& VideoFrameLayout::operator=(VideoFrameLayout&&) = default;
VideoFrameLayout::~VideoFrameLayout() = default;

VideoFrameLayout::VideoFrameLayout(VideoPixelFormat format,
                                   const gfx::Size& coded_size,
                                   std::vector<ColorPlaneLayout> planes,
                                   bool is_multi_planar,
                                   uint64_t buffer_addr_align,
                                   uint64_t modifier)
    : format_(format),
      coded_size_(coded_size),
      planes_(std::move(planes)),
      is_multi_planar_(is_multi_planar),
      buffer_addr_align_(buffer_addr_align),
      modifier_(modifier) {}

std::ostream& operator<<(std::ostream& os, const ColorPlaneLayout& plane) {
  return os << "(" << plane.stride << ", " << plane.offset << ", " << plane.size << ")";
}

std::ostream& operator<<(std::ostream& os, const VideoFrameLayout& layout) {
  os << "VideoFrameLayout(format: " << layout.format()
     << ", coded_size: " << layout.coded_size().ToString() << ", planes (stride, offset, size): [";
  // The separator goes before every plane but the first, so an empty list prints as "[]".
  for (size_t i = 0; i < layout.planes().size(); ++i) {
    if (i)
      os << ", ";
    os << layout.planes()[i];
  }
  // The alignment is written before std::hex so that 32 does not appear as 20. A second layout
  // sent to the same stream would print a stride of 640 as 280.
  return os << "], is_multi_planar: " << (layout.is_multi_planar() ? 1 : 0)
            << ", buffer_addr_align: " << layout.buffer_addr_align() << ", modifier: 0x" << std::hex
            << layout.modifier() << ")";
}

}  // namespace media
