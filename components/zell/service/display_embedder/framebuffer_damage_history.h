#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_FRAMEBUFFER_DAMAGE_HISTORY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_FRAMEBUFFER_DAMAGE_HISTORY_H_

#include <cstddef>
#include <optional>

#include "base/containers/circular_deque.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"

namespace zell {

// The damage of the last swaps of a surface whose buffers rotate and keep
// their contents: the buffer drawn next last held the frame of
// `num_buffers` swaps ago, so it lacks what every swap since then changed.
class ZELL_SERVICE_EXPORT FramebufferDamageHistory {
 public:
  explicit FramebufferDamageHistory(size_t num_buffers);
  FramebufferDamageHistory(const FramebufferDamageHistory&) = delete;
  FramebufferDamageHistory& operator=(const FramebufferDamageHistory&) = delete;
  ~FramebufferDamageHistory();

  // New buffers of `size`: nothing in them is known.
  void FrameBuffersChanged(const gfx::Size& size);
  void FrameSwapped(const gfx::Rect& damage);
  // A swap that was skipped after a paint: its damage joins the last swap's.
  void SkippedSwapWithDamage(const gfx::Rect& damage);
  // What the buffer drawn next lacks: all of it until every buffer was
  // swapped once, then the union of the swaps since it was last drawn.
  const gfx::Rect& GetCurrentFrameBufferDamage() const;

 private:
  gfx::Rect ComputeCurrentFrameBufferDamage() const;

  const size_t num_buffers_;
  gfx::Size buffer_size_;
  // Oldest first; at most `num_buffers_` entries.
  base::circular_deque<gfx::Rect> swapped_damage_;
  mutable std::optional<gfx::Rect> cached_damage_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_FRAMEBUFFER_DAMAGE_HISTORY_H_
