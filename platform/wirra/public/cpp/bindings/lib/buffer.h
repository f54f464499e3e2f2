#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace wirra::internal {

// Growable, zero-filled, 8-byte aligned message storage. Allocations are
// addressed by offset from the start, since growing may move the bytes.
class Buffer {
 public:
  // Largest total size of one message.
  static constexpr size_t kMaxSize = 0xFFFFFFF8u;

  Buffer();
  // A buffer holding a copy of |num_bytes| received bytes.
  Buffer(const void* data, size_t num_bytes);
  Buffer(Buffer&&) noexcept;
  Buffer& operator=(Buffer&&) noexcept;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer();

  // Reserves |num_bytes| rounded up to 8 at the end, zero-filled, and returns
  // their offset from the start. Growing past kMaxSize ends the process.
  size_t Allocate(size_t num_bytes) {
    const size_t begin = (cursor_ + 7) & ~static_cast<size_t>(7);
    if (num_bytes <= kMaxSize && begin <= kMaxSize - num_bytes) {
      const size_t end = begin + ((num_bytes + 7) & ~static_cast<size_t>(7));
      // Words past the cursor are kept zero, so the fast path only moves it.
      if (end <= words_.size() * 8) {
        cursor_ = end;
        return begin;
      }
    }
    return AllocateSlow(num_bytes);
  }

  // Makes room for |num_bytes| more without allocating them.
  void Reserve(size_t num_bytes);

  void* data() { return words_.data(); }
  const void* data() const { return words_.data(); }
  // Bytes in use (allocated or received).
  size_t cursor() const { return cursor_; }

  template <typename T>
  T* Get(size_t offset) {
    return reinterpret_cast<T*>(static_cast<uint8_t*>(data()) + offset);
  }
  template <typename T>
  const T* Get(size_t offset) const {
    return reinterpret_cast<const T*>(static_cast<const uint8_t*>(data()) + offset);
  }

 private:
  size_t AllocateSlow(size_t num_bytes);

  std::vector<uint64_t> words_;
  size_t cursor_ = 0;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_
