#include "wirra/public/cpp/bindings/lib/buffer.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "base/check.h"

namespace wirra::internal {

namespace {

size_t WordsFor(size_t num_bytes) {
  return (num_bytes + 7) / 8;
}

}  // namespace

Buffer::Buffer() = default;

Buffer::Buffer(const void* data, size_t num_bytes) {
  CHECK(num_bytes <= kMaxSize);
  if (!num_bytes)
    return;
  Grow(WordsFor(num_bytes));
  // The last word's bytes past the data read as zero.
  words_[WordsFor(num_bytes) - 1] = 0;
  memcpy(words_, data, num_bytes);
  cursor_ = num_bytes;
}

Buffer::Buffer(Buffer&& other) noexcept
    : words_(std::exchange(other.words_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      cursor_(std::exchange(other.cursor_, 0)) {}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  if (this != &other) {
    free(words_);
    words_ = std::exchange(other.words_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    cursor_ = std::exchange(other.cursor_, 0);
  }
  return *this;
}

Buffer::~Buffer() {
  free(words_);
}

void Buffer::Grow(size_t words) {
  if (words <= capacity_)
    return;
  // Only the bytes in use move; realloc may also extend the block in place.
  void* grown = realloc(words_, words * 8);
  CHECK(grown) << "out of memory for a message of " << words * 8 << " bytes";
  words_ = static_cast<uint64_t*>(grown);
  capacity_ = words;
}

size_t Buffer::AllocateSlow(size_t num_bytes) {
  // A received buffer may end off an 8-byte boundary; new objects never do.
  const size_t begin = (cursor_ + 7) & ~static_cast<size_t>(7);
  CHECK(num_bytes <= kMaxSize && begin <= kMaxSize - num_bytes);
  const size_t end = begin + ((num_bytes + 7) & ~static_cast<size_t>(7));
  CHECK(end <= kMaxSize);
  const size_t words = WordsFor(end);
  if (words > capacity_)
    Grow(std::max({words, capacity_ * 2, size_t{64}}));
  cursor_ = end;
  Zero(begin, end);
  return begin;
}

void Buffer::Reserve(size_t num_bytes) {
  CHECK(num_bytes <= kMaxSize && cursor_ <= kMaxSize - num_bytes);
  Grow(WordsFor(cursor_ + num_bytes));
}

}  // namespace wirra::internal
