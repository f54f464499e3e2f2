#include "wirra/public/cpp/bindings/lib/buffer.h"

#include <string.h>

#include <algorithm>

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
  words_.resize(WordsFor(num_bytes));
  if (num_bytes)
    memcpy(words_.data(), data, num_bytes);
  cursor_ = num_bytes;
}

Buffer::Buffer(Buffer&& other) noexcept
    : words_(std::move(other.words_)), cursor_(other.cursor_) {
  other.cursor_ = 0;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  words_ = std::move(other.words_);
  cursor_ = other.cursor_;
  other.cursor_ = 0;
  return *this;
}

Buffer::~Buffer() = default;

size_t Buffer::AllocateSlow(size_t num_bytes) {
  // A received buffer may end off an 8-byte boundary; new objects never do.
  const size_t begin = (cursor_ + 7) & ~static_cast<size_t>(7);
  CHECK(num_bytes <= kMaxSize && begin <= kMaxSize - num_bytes);
  const size_t end = begin + ((num_bytes + 7) & ~static_cast<size_t>(7));
  CHECK(end <= kMaxSize);
  const size_t words = WordsFor(end);
  if (words > words_.size())
    words_.resize(std::max({words, words_.size() * 2, size_t{64}}), 0);
  cursor_ = end;
  return begin;
}

void Buffer::Reserve(size_t num_bytes) {
  CHECK(num_bytes <= kMaxSize && cursor_ <= kMaxSize - num_bytes);
  const size_t words = WordsFor(cursor_ + num_bytes);
  if (words > words_.size())
    words_.resize(words, 0);
}

}  // namespace wirra::internal
