#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_BUFFER_QUEUE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_BUFFER_QUEUE_H_

#include <stddef.h>

#include <memory>
#include <optional>

#include "base/containers/circular_deque.h"
#include "components/zell/service/service_export.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox.h"
#include "gpu/surface_handle.h"

namespace zell {

class KelvarOutputSurface;

// The window buffers of a display whose renderer allocates them: a small set
// of shared images, each with the damage it gathered since its content was
// last brought up to date. A buffer is free, then current (being drawn),
// then in flight (swapped, not yet acknowledged), then displayed, and free
// again once a later buffer is displayed. The shared images are made and
// destroyed through the output surface. Display compositor thread only.
class ZELL_SERVICE_EXPORT BufferQueue {
 public:
  struct ZELL_SERVICE_EXPORT AllocatedBuffer {
    AllocatedBuffer(const gpu::Mailbox& mailbox, const gfx::Rect& damage);
    ~AllocatedBuffer();

    gpu::Mailbox mailbox;
    // What the buffer lacks of the frames drawn since it was last current.
    gfx::Rect damage;
  };

  // Shared-image usage of a window buffer: display read and write, scanout.
  static constexpr uint32_t kBufferUsage = 56;

  // No buffer is made before the first Reshape.
  BufferQueue(KelvarOutputSurface* output_surface,
              gpu::SurfaceHandle surface_handle,
              size_t number_of_buffers);
  BufferQueue(const BufferQueue&) = delete;
  BufferQueue& operator=(const BufferQueue&) = delete;
  ~BufferQueue();

  // False, changing nothing, when size, colour space and format are those
  // already stored; otherwise stores them, replaces every buffer by a new,
  // fully damaged one and answers true. An empty size frees the buffers and
  // makes none until the next Reshape.
  bool Reshape(const gfx::Size& size, const gfx::ColorSpace& color_space, gfx::BufferFormat format);
  // The buffer to draw into now: the oldest free buffer becomes current when
  // there is none. When no buffer is free (a queue made without buffers, or
  // more swaps in flight than buffers), one more buffer is allocated, up to
  // the output surface's most pending swaps plus one (the displayed buffer).
  // The zero mailbox when no buffer can be had: before the first Reshape,
  // for an empty size, or with all of those buffers in use.
  gpu::Mailbox GetCurrentBuffer();
  // The damage of the current buffer, else of the oldest free one, else the
  // whole buffer rect.
  gfx::Rect CurrentBufferDamage() const;
  // `damage` reaches every other buffer; the current one (possibly none)
  // goes in flight with no damage of its own.
  void SwapBuffers(const gfx::Rect& damage);
  // The oldest swap was acknowledged: its buffer is displayed and the one
  // displayed before is free again.
  void SwapBuffersComplete();
  // `damage` reaches every buffer but the current one; nothing moves.
  void SwapBuffersSkipped(const gfx::Rect& damage);
  // Replaces every buffer by a new one of the stored size, colour space and
  // format.
  void RecreateBuffers();
  // The displayed buffer, else the newest free one, else the zero mailbox.
  gpu::Mailbox GetLastSwappedBuffer() const;
  // Raises the number of buffers to `count`, allocating the new ones at once
  // when the size is known. A smaller or equal count changes nothing.
  void EnsureMinNumberOfBuffers(size_t count);

  size_t number_of_buffers() const { return number_of_buffers_; }
  const gfx::Size& size() const { return size_; }
  // For tests.
  const AllocatedBuffer* current_buffer_for_testing() const { return current_buffer_.get(); }
  const AllocatedBuffer* displayed_buffer_for_testing() const { return displayed_buffer_.get(); }
  const base::circular_deque<std::unique_ptr<AllocatedBuffer>>& free_buffers_for_testing() const {
    return free_buffers_;
  }
  const base::circular_deque<std::unique_ptr<AllocatedBuffer>>& in_flight_buffers_for_testing()
      const {
    return in_flight_buffers_;
  }

 private:
  bool CanAllocate() const;
  size_t MaxBuffersOnDemand() const;
  void AllocateBuffers(size_t count);
  void FreeAllBuffers();
  void FreeBuffer(std::unique_ptr<AllocatedBuffer> buffer);
  void AddDamage(const gfx::Rect& damage);

  KelvarOutputSurface* const output_surface_;
  const gpu::SurfaceHandle surface_handle_;
  size_t number_of_buffers_;
  gfx::Size size_;
  gfx::ColorSpace color_space_;
  std::optional<gfx::BufferFormat> format_;

  std::unique_ptr<AllocatedBuffer> current_buffer_;
  std::unique_ptr<AllocatedBuffer> displayed_buffer_;
  base::circular_deque<std::unique_ptr<AllocatedBuffer>> free_buffers_;
  // An entry is null for a swap made without a current buffer, or whose
  // buffer was freed while the swap was in flight.
  base::circular_deque<std::unique_ptr<AllocatedBuffer>> in_flight_buffers_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_BUFFER_QUEUE_H_
