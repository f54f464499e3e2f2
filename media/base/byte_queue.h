#ifndef MEDIA_BASE_BYTE_QUEUE_H_
#define MEDIA_BASE_BYTE_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/base/media_export.h"

namespace media {

// A growable FIFO of bytes: push at the back, peek at and pop from the
// front.
class MEDIA_EXPORT ByteQueue {
 public:
  ByteQueue();
  ByteQueue(const ByteQueue&) = delete;
  ByteQueue& operator=(const ByteQueue&) = delete;
  ~ByteQueue();

  void Reset();
  void Push(const uint8_t* data, int size);
  void Peek(const uint8_t** data, int* size) const;
  // `count` must not exceed the bytes held.
  void Pop(int count);

  size_t capacity_for_testing() const { return size_; }

 private:
  uint8_t* front() const { return buffer_.get() + offset_; }

  size_t size_;
  size_t offset_ = 0;
  int used_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace media

#endif  // MEDIA_BASE_BYTE_QUEUE_H_
