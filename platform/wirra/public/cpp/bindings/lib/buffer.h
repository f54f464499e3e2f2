#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace wirra::internal {

// Growable, 8-byte aligned message storage whose allocations come zeroed.
// Allocations are addressed by offset from the start, since growing may
// move the bytes. Room beyond the cursor is left as it is until allocated:
// a message grows its storage in doublings, and zeroing the slack of each
// would cost more than zeroing what is actually used.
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
      if (end <= capacity_ * 8) {
        cursor_ = end;
        Zero(begin, end);
        return begin;
      }
    }
    return AllocateSlow(num_bytes);
  }

  // Makes room for |num_bytes| more without allocating them.
  void Reserve(size_t num_bytes);

  void* data() { return words_; }
  const void* data() const { return words_; }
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
  // Grows the storage to at least |words| words.
  void Grow(size_t words);

  // Zeroes [begin, end), both multiples of 8 within the storage. Most
  // allocations are a few words: for those, eight words are zeroed without
  // a branch on the count, since words past |end| are free to overwrite.
  void Zero(size_t begin, size_t end) {
    uint64_t* word = words_ + begin / 8;
    const size_t count = (end - begin) / 8;
    if (count <= 8 && begin / 8 + 8 <= capacity_) {
      for (int i = 0; i < 8; ++i)
        word[i] = 0;
      return;
    }
    memset(word, 0, count * 8);
  }

  uint64_t* words_ = nullptr;
  // In words.
  size_t capacity_ = 0;
  size_t cursor_ = 0;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_
