#include "components/zell/service/display_embedder/buffer_queue.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "components/zell/service/display/kelvar_output_surface.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

BufferQueue::AllocatedBuffer::AllocatedBuffer(const gpu::Mailbox& mailbox, const gfx::Rect& damage)
    : mailbox(mailbox), damage(damage) {}

BufferQueue::AllocatedBuffer::~AllocatedBuffer() = default;

BufferQueue::BufferQueue(KelvarOutputSurface* output_surface,
                         gpu::SurfaceHandle surface_handle,
                         size_t number_of_buffers)
    : output_surface_(output_surface),
      surface_handle_(surface_handle),
      number_of_buffers_(number_of_buffers) {
  CHECK(output_surface_);
}

BufferQueue::~BufferQueue() {
  FreeAllBuffers();
}

bool BufferQueue::Reshape(const gfx::Size& size,
                          const gfx::ColorSpace& color_space,
                          gfx::BufferFormat format) {
  if (format_ && *format_ == format && size == size_ && color_space == color_space_)
    return false;
  size_ = size;
  color_space_ = color_space;
  format_ = format;
  FreeAllBuffers();
  AllocateBuffers(number_of_buffers_);
  return true;
}

gpu::Mailbox BufferQueue::GetCurrentBuffer() {
  if (!current_buffer_) {
    if (free_buffers_.empty()) {
      // Nothing is free: a queue whose buffers are made on demand, or more
      // swaps in flight than buffers. Drawing needs one more, up to what the
      // swap throttle lets fly plus the displayed buffer; past that, every
      // buffer is in flight or shown and none may be drawn into.
      if (!CanAllocate())
        return gpu::Mailbox();
      if (number_of_buffers_ >= MaxBuffersOnDemand()) {
        LOG(ERROR) << "No window buffer is free: " << number_of_buffers_ << " are in use.";
        return gpu::Mailbox();
      }
      ++number_of_buffers_;
      AllocateBuffers(1);
    }
    current_buffer_ = std::move(free_buffers_.front());
    free_buffers_.pop_front();
  }
  return current_buffer_->mailbox;
}

gfx::Rect BufferQueue::CurrentBufferDamage() const {
  if (current_buffer_)
    return current_buffer_->damage;
  if (!free_buffers_.empty())
    return free_buffers_.front()->damage;
  return gfx::Rect(size_);
}

void BufferQueue::SwapBuffers(const gfx::Rect& damage) {
  AddDamage(damage);
  if (current_buffer_)
    current_buffer_->damage = gfx::Rect();
  in_flight_buffers_.push_back(std::move(current_buffer_));
}

void BufferQueue::SwapBuffersComplete() {
  // An acknowledgement without a swap in flight has nothing to move.
  if (in_flight_buffers_.empty())
    return;
  std::unique_ptr<AllocatedBuffer> swapped = std::move(in_flight_buffers_.front());
  in_flight_buffers_.pop_front();
  if (!swapped)
    return;
  if (displayed_buffer_)
    free_buffers_.push_back(std::move(displayed_buffer_));
  displayed_buffer_ = std::move(swapped);
}

void BufferQueue::SwapBuffersSkipped(const gfx::Rect& damage) {
  AddDamage(damage);
}

void BufferQueue::RecreateBuffers() {
  FreeAllBuffers();
  AllocateBuffers(number_of_buffers_);
}

gpu::Mailbox BufferQueue::GetLastSwappedBuffer() const {
  if (displayed_buffer_)
    return displayed_buffer_->mailbox;
  if (!free_buffers_.empty())
    return free_buffers_.back()->mailbox;
  return gpu::Mailbox();
}

void BufferQueue::EnsureMinNumberOfBuffers(size_t count) {
  if (count <= number_of_buffers_)
    return;
  AllocateBuffers(count - number_of_buffers_);
  number_of_buffers_ = count;
}

void BufferQueue::AddDamage(const gfx::Rect& damage) {
  if (displayed_buffer_)
    displayed_buffer_->damage.Union(damage);
  for (auto& buffer : free_buffers_)
    buffer->damage.Union(damage);
  for (auto& buffer : in_flight_buffers_) {
    if (buffer)
      buffer->damage.Union(damage);
  }
}

bool BufferQueue::CanAllocate() const {
  // Buffers are made only once a format is known (the first Reshape), and
  // never for an empty size.
  return format_ && !size_.IsEmpty();
}

size_t BufferQueue::MaxBuffersOnDemand() const {
  // What the swap throttle lets fly, plus the displayed buffer.
  const int32_t max_pending_swaps =
      std::max(output_surface_->capabilities().pending_swap_params.GetMax(), 1);
  return static_cast<size_t>(max_pending_swaps) + 1;
}

void BufferQueue::AllocateBuffers(size_t count) {
  if (!CanAllocate())
    return;
  free_buffers_.reserve(free_buffers_.size() + count);
  const ResourceFormat format = GetResourceFormat(*format_);
  for (size_t i = 0; i < count; ++i) {
    gpu::Mailbox mailbox = output_surface_->CreateSharedImage(format, size_, color_space_,
                                                              kBufferUsage, surface_handle_);
    free_buffers_.push_back(std::make_unique<AllocatedBuffer>(mailbox, gfx::Rect(size_)));
  }
}

void BufferQueue::FreeBuffer(std::unique_ptr<AllocatedBuffer> buffer) {
  if (buffer)
    output_surface_->DestroySharedImage(buffer->mailbox);
}

void BufferQueue::FreeAllBuffers() {
  FreeBuffer(std::move(displayed_buffer_));
  FreeBuffer(std::move(current_buffer_));
  // The entries stay: each still waits for its swap's acknowledgement.
  for (auto& buffer : in_flight_buffers_)
    FreeBuffer(std::move(buffer));
  while (!free_buffers_.empty()) {
    FreeBuffer(std::move(free_buffers_.front()));
    free_buffers_.pop_front();
  }
}

}  // namespace zell
