#ifndef MEDIA_BASE_VIDEO_FRAME_LAYOUT_H_
#define MEDIA_BASE_VIDEO_FRAME_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "gfx/geometry/size.h"
#include "media/base/media_export.h"
#include "media/base/video_types.h"

namespace media {

// One plane inside a buffer. A stride of 0 means "not yet known"; it may be
// negative. A size of 0 means "not specified".
struct MEDIA_EXPORT ColorPlaneLayout {
  ColorPlaneLayout() = default;
  ColorPlaneLayout(int32_t stride, uint64_t offset, uint64_t size)
      : stride(stride), offset(offset), size(size) {}
  friend bool operator==(const ColorPlaneLayout&, const ColorPlaneLayout&) = default;

  int32_t stride = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// "(stride, offset, size)".
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const ColorPlaneLayout& plane);

// The memory arrangement of a whole frame. The factories validate nothing:
// the plane count handed in is not checked against the format's; consumers
// that index planes go by the frame's format.
class MEDIA_EXPORT VideoFrameLayout {
 public:
  static constexpr uint64_t kBufferAddressAlignment = 32;
  // The low 56 bits set: no buffer format modifier.
  static constexpr uint64_t kNoModifier = (uint64_t{1} << 56) - 1;

  // Plane count of `format`; 0 for values outside the enumeration.
  static size_t NumPlanes(VideoPixelFormat format);

  static std::optional<VideoFrameLayout> Create(VideoPixelFormat format,
                                                const gfx::Size& coded_size);
  static std::optional<VideoFrameLayout> CreateWithStrides(
      VideoPixelFormat format,
      const gfx::Size& coded_size,
      std::vector<int32_t> strides,
      uint64_t buffer_addr_align = kBufferAddressAlignment,
      uint64_t modifier = kNoModifier);
  static std::optional<VideoFrameLayout> CreateWithPlanes(
      VideoPixelFormat format,
      const gfx::Size& coded_size,
      std::vector<ColorPlaneLayout> planes,
      uint64_t buffer_addr_align = kBufferAddressAlignment,
      uint64_t modifier = kNoModifier);
  static std::optional<VideoFrameLayout> CreateMultiPlanar(VideoPixelFormat format,
                                                           const gfx::Size& coded_size,
                                                           std::vector<ColorPlaneLayout> planes,
                                                           uint64_t buffer_addr_align,
                                                           uint64_t modifier);

  VideoFrameLayout();
  VideoFrameLayout(const VideoFrameLayout&);
  VideoFrameLayout(VideoFrameLayout&&);
  VideoFrameLayout& operator=(const VideoFrameLayout&);
  VideoFrameLayout& operator=(VideoFrameLayout&&);
  ~VideoFrameLayout();

  VideoPixelFormat format() const { return format_; }
  const gfx::Size& coded_size() const { return coded_size_; }
  const std::vector<ColorPlaneLayout>& planes() const { return planes_; }
  size_t num_planes() const { return planes_.size(); }
  bool is_multi_planar() const { return is_multi_planar_; }
  uint64_t buffer_addr_align() const { return buffer_addr_align_; }
  uint64_t modifier() const { return modifier_; }

  friend bool operator==(const VideoFrameLayout&, const VideoFrameLayout&) = default;

 private:
  VideoFrameLayout(VideoPixelFormat format,
                   const gfx::Size& coded_size,
                   std::vector<ColorPlaneLayout> planes,
                   bool is_multi_planar,
                   uint64_t buffer_addr_align,
                   uint64_t modifier);

  VideoPixelFormat format_ = PIXEL_FORMAT_UNKNOWN;
  gfx::Size coded_size_;
  std::vector<ColorPlaneLayout> planes_;
  bool is_multi_planar_ = false;
  uint64_t buffer_addr_align_ = kBufferAddressAlignment;
  uint64_t modifier_ = kNoModifier;
};

// "VideoFrameLayout(format: ..., coded_size: ..., planes (stride, offset,
// size): [...], is_multi_planar: 0|1, buffer_addr_align: N, modifier: 0x..)".
// Leaves the stream in hexadecimal mode.
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const VideoFrameLayout& layout);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_LAYOUT_H_
