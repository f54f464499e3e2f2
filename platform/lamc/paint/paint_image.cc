/*
 * Holds the frames of a drawable image and the id that copies share. Make and MakeAnimated check
 * their input and hand the frames to the private constructor, so an image built through them has
 * at least one non-null frame. The accessors rely on this and test only for an empty list, which
 * is the null image. Ids come from one process-wide counter.
 */
#include "lamc/paint/paint_image.h"

#include <atomic>
#include <utility>

#include "base/check.h"

namespace lamc {

PaintImage::Id PaintImage::GetNextId() {
  static std::atomic<Id> next_id{1};
  // Relaxed order is enough because only the distinctness of the values matters and no other data
  // is published through the counter. If the counter stands at -2, the first add yields -2 and the
  // second normally yields -1.
  Id id = next_id.fetch_add(1, std::memory_order_relaxed);
  // Wrapping into the negative range is allowed; kInvalidId is skipped.
  if (id == kInvalidId)
    id = next_id.fetch_add(1, std::memory_order_relaxed);
  return id;
}

PaintImage::PaintImage() = default;
PaintImage::PaintImage(Id id, std::vector<kv_sp<KvImage>> frames)
    : id_(id), frames_(std::move(frames)) {}
PaintImage::PaintImage(const PaintImage&) = default;
// The id is copied and the frame list is moved out, so the source then tests false but still
// reports its old id.
PaintImage::PaintImage(PaintImage&&) noexcept = default;
PaintImage& PaintImage::operator=(const PaintImage&) = default;
PaintImage& PaintImage::operator=(PaintImage&&) noexcept = default;
PaintImage::~PaintImage() = default;

PaintImage PaintImage::Make(kv_sp<KvImage> image, Id id) {
  CHECK(image) << "a paint image needs an image";
  std::vector<kv_sp<KvImage>> frames;
  frames.push_back(std::move(image));
  return PaintImage(id, std::move(frames));
}

PaintImage PaintImage::MakeAnimated(std::vector<kv_sp<KvImage>> frames, Id id) {
  CHECK(!frames.empty()) << "an animated paint image needs frames";
  for (const kv_sp<KvImage>& frame : frames)
    CHECK(frame) << "null frame in an animated paint image";
  return PaintImage(id, std::move(frames));
}

int PaintImage::width() const {
  return frames_.empty() ? 0 : frames_.front()->width();
}

int PaintImage::height() const {
  return frames_.empty() ? 0 : frames_.front()->height();
}

kv_sp<KvImage> PaintImage::GetKvImageForFrame(size_t frame_index) const {
  if (frame_index >= frames_.size())
    return nullptr;
  return frames_[frame_index];
}

// Frames are compared by address, not by pixels: two separately created images with equal content
// differ. Two null images are equal.
bool operator==(const PaintImage& a, const PaintImage& b) {
  if (a.id_ != b.id_ || a.frames_.size() != b.frames_.size())
    return false;
  for (size_t i = 0; i < a.frames_.size(); ++i) {
    if (a.frames_[i].get() != b.frames_[i].get())
      return false;
  }
  return true;
}

}  // namespace lamc
