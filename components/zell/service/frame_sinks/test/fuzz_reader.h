#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FUZZ_READER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FUZZ_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <utility>

namespace zell {

// A fuzz input read as small choices; zeros once it runs out.
class FuzzReader {
 public:
  FuzzReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t Small(uint32_t limit) { return Byte() % limit; }
  bool Bool() { return Byte() & 1; }
  bool empty() const { return pos_ >= size_; }
  // The next `count` bytes (fewer at the end).
  std::pair<const uint8_t*, size_t> Take(size_t count) {
    const size_t n = std::min(count, size_ - pos_);
    const uint8_t* at = data_ + pos_;
    pos_ += n;
    return {at, n};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FUZZ_READER_H_
