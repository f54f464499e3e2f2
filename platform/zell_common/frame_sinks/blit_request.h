/*
 * Holds the parameters for writing a copy result into images that already exist, plus bitmaps to
 * draw on top. A requester builds a BlitRequest from offset, letterboxing mode and mailboxes, then
 * adds BlendBitmap entries one by one through AppendBlendBitmap(). Nothing is copied or drawn
 * here; the classes store values for other code to read through the accessors.
 */
#ifndef ZELL_COMMON_FRAME_SINKS_BLIT_REQUEST_H_
#define ZELL_COMMON_FRAME_SINKS_BLIT_REQUEST_H_

#include <array>
#include <utility>
#include <vector>

#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"
#include "gpu/mailbox_holder.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell {

enum class LetterboxingBehavior {
  kDoNotLetterbox = 0,
  // Clears the destination outside the blitted region.
  kLetterbox = 1,
};

// An image drawn over the copied content, from `source_bounds` of the
// image to `destination_bounds` of the result.
class BlendBitmap {
 public:
  // Takes over the caller's image reference by move. The two rects are stored as given, without a
  // check against each other or the image.
  BlendBitmap(const gfx::Rect& source_bounds,
              const gfx::Rect& destination_bounds,
              kv_sp<KvImage> image)
      : source_bounds_(source_bounds),
        destination_bounds_(destination_bounds),
        image_(std::move(image)) {}

  const gfx::Rect& source_bounds() const { return source_bounds_; }
  const gfx::Rect& destination_bounds() const { return destination_bounds_; }
  const kv_sp<KvImage>& image() const { return image_; }

 private:
  gfx::Rect source_bounds_;
  gfx::Rect destination_bounds_;
  kv_sp<KvImage> image_;
};

// Copies a result into images the requester made (the planes of an NV12
// frame), at `destination_region_offset` of them.
class BlitRequest {
 public:
  BlitRequest(const gfx::Point& destination_region_offset,
              LetterboxingBehavior letterboxing_behavior,
              const std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes>& mailboxes,
              bool populates_gpu_memory_buffer)
      : destination_region_offset_(destination_region_offset),
        letterboxing_behavior_(letterboxing_behavior),
        mailboxes_(mailboxes),
        populates_gpu_memory_buffer_(populates_gpu_memory_buffer) {}

  const gfx::Point& destination_region_offset() const { return destination_region_offset_; }
  LetterboxingBehavior letterboxing_behavior() const { return letterboxing_behavior_; }
  // `plane` must be below CopyOutputResult::kMaxPlanes, because the array is indexed without a
  // range check.
  const gpu::MailboxHolder& mailbox(size_t plane) const { return mailboxes_[plane]; }
  bool populates_gpu_memory_buffer() const { return populates_gpu_memory_buffer_; }

  void AppendBlendBitmap(const gfx::Rect& source_bounds,
                         const gfx::Rect& destination_bounds,
                         kv_sp<KvImage> image) {
    // Keeps the bitmaps in call order. The vector may reallocate as it grows, so references to
    // elements of blend_bitmaps() must not be held across an append.
    blend_bitmaps_.emplace_back(source_bounds, destination_bounds, std::move(image));
  }
  const std::vector<BlendBitmap>& blend_bitmaps() const { return blend_bitmaps_; }

 private:
  gfx::Point destination_region_offset_;
  LetterboxingBehavior letterboxing_behavior_;
  std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes> mailboxes_;
  bool populates_gpu_memory_buffer_;
  // Starts empty and is the one member that changes through a method after construction.
  std::vector<BlendBitmap> blend_bitmaps_;
};

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_SINKS_BLIT_REQUEST_H_
