#ifndef LAMC_PAINT_PAINT_IMAGE_H_
#define LAMC_PAINT_PAINT_IMAGE_H_

#include <stddef.h>

#include <vector>

#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_ref_cnt.h"

namespace lamc {

// An image that a display list draws: one frame, or the frames of an
// animation, under an id that stays the same for every copy, so that a
// raster can choose which frame of "the same image" to draw.
class PaintImage {
 public:
  using Id = int;
  static constexpr Id kInvalidId = -2;
  // The frame drawn when nobody chose one.
  static constexpr size_t kDefaultFrameIndex = 0;

  // A new id, never kInvalidId; thread-safe.
  static Id GetNextId();

  // The null image: no frames, kInvalidId.
  PaintImage();
  // CHECKs a non-null image.
  static PaintImage Make(kv_sp<KvImage> image, Id id = GetNextId());
  // CHECKs at least one frame and no null frame.
  static PaintImage MakeAnimated(std::vector<kv_sp<KvImage>> frames, Id id = GetNextId());

  PaintImage(const PaintImage&);
  PaintImage(PaintImage&&) noexcept;
  PaintImage& operator=(const PaintImage&);
  PaintImage& operator=(PaintImage&&) noexcept;
  ~PaintImage();

  Id stable_id() const { return id_; }
  explicit operator bool() const { return !frames_.empty(); }
  size_t FrameCount() const { return frames_.size(); }
  bool ShouldAnimate() const { return frames_.size() > 1; }
  // The size of the first frame; 0 x 0 for the null image.
  int width() const;
  int height() const;

  // The frame at |frame_index|; null when there is no such frame.
  kv_sp<KvImage> GetKvImageForFrame(size_t frame_index) const;

  // Same id and the same frame objects.
  friend bool operator==(const PaintImage& a, const PaintImage& b);

 private:
  PaintImage(Id id, std::vector<kv_sp<KvImage>> frames);

  Id id_ = kInvalidId;
  std::vector<kv_sp<KvImage>> frames_;
};

}  // namespace lamc

#endif  // LAMC_PAINT_PAINT_IMAGE_H_
