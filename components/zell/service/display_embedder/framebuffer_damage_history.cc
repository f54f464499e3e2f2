/*
 * Keeps a sliding window of swap damages and lazily derives from it what the next buffer must
 * repaint; a change to the window drops the cached result.
 */
#include "components/zell/service/display_embedder/framebuffer_damage_history.h"

namespace zell {

FramebufferDamageHistory::FramebufferDamageHistory(size_t num_buffers)
    : num_buffers_(num_buffers) {}

FramebufferDamageHistory::~FramebufferDamageHistory() = default;

void FramebufferDamageHistory::FrameBuffersChanged(const gfx::Size& size) {
  buffer_size_ = size;
  swapped_damage_.clear();
  cached_damage_.reset();
}

void FramebufferDamageHistory::FrameSwapped(const gfx::Rect& damage) {
  swapped_damage_.push_back(damage);
  if (swapped_damage_.size() > num_buffers_)
    swapped_damage_.pop_front();
  cached_damage_.reset();
}

void FramebufferDamageHistory::SkippedSwapWithDamage(const gfx::Rect& damage) {
  // Nothing is lost here: with no swap recorded, a nonzero buffer count still yields full damage.
  if (swapped_damage_.empty())
    return;
  swapped_damage_.back().Union(damage);
  cached_damage_.reset();
}

// The reference points into the cache, so the next recorded change invalidates it.
const gfx::Rect& FramebufferDamageHistory::GetCurrentFrameBufferDamage() const {
  if (!cached_damage_)
    cached_damage_ = ComputeCurrentFrameBufferDamage();
  return *cached_damage_;
}

gfx::Rect FramebufferDamageHistory::ComputeCurrentFrameBufferDamage() const {
  if (swapped_damage_.size() < num_buffers_)
    return gfx::Rect(buffer_size_);
  // With one buffer this stays empty, since that buffer already holds the last frame.
  gfx::Rect damage;
  // The oldest entry is the swap of the buffer drawn next itself.
  for (size_t i = 1; i < swapped_damage_.size(); ++i)
    damage.Union(swapped_damage_[i]);
  return damage;
}

}  // namespace zell
