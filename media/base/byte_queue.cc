/*
 * Stores queued bytes in one contiguous block, at offset_ for used_ bytes. Pop moves the offset
 * forward without moving data; Push reclaims that space or grows the block. Peek returns a pointer
 * into the block, so a later Push can invalidate it.
 */
#include "media/base/byte_queue.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "base/numerics/checked_math.h"

namespace media {
namespace {

constexpr size_t kDefaultQueueSize = 1024;

}  // namespace

ByteQueue::ByteQueue() : size_(kDefaultQueueSize), buffer_(new uint8_t[kDefaultQueueSize]) {}

ByteQueue::~ByteQueue() = default;

// Keeps the grown capacity.
void ByteQueue::Reset() {
  offset_ = 0;
  used_ = 0;
}

void ByteQueue::Push(const uint8_t* data, int size) {
  CHECK_GE(size, 0);
  const size_t size_needed = (base::CheckedNumeric<size_t>(used_) + size).ValueOrDie();
  if (size_needed > size_) {
    const size_t grown = (base::CheckedNumeric<size_t>(size_) + size_ / 4).ValueOrDie();
    // Grows by at least a quarter: 1024 full bytes plus one give 1280.
    const size_t new_size = std::max(size_needed, grown);
    if (used_ == 0) {
      buffer_.reset();
      buffer_.reset(new uint8_t[new_size]());
    } else {
      std::unique_ptr<uint8_t[]> new_buffer(new uint8_t[new_size]());
      std::memcpy(new_buffer.get(), front(), static_cast<size_t>(used_));
      buffer_ = std::move(new_buffer);
    }
    size_ = new_size;
    offset_ = 0;
  } else if (offset_ + size_needed > size_) {
    // The total fits once the popped space in front is reclaimed; old and new places may overlap,
    // hence memmove.
    std::memmove(buffer_.get(), front(), static_cast<size_t>(used_));
    offset_ = 0;
  }
  if (size > 0)
    std::memcpy(front() + used_, data, static_cast<size_t>(size));
  used_ += size;
}

void ByteQueue::Peek(const uint8_t** data, int* size) const {
  *data = front();
  *size = used_;
}

void ByteQueue::Pop(int count) {
  CHECK_GE(count, 0);
  CHECK_LE(count, used_);
  offset_ += static_cast<size_t>(count);
  used_ -= count;
  // Reached when the queue is empty, since the held bytes never extend past size_.
  if (offset_ == size_)
    offset_ = 0;
}

}  // namespace media
