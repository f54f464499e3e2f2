#ifndef UI_ACCESSIBILITY_AX_FUZZ_SUPPORT_H_
#define UI_ACCESSIBILITY_AX_FUZZ_SUPPORT_H_

// Shared by the fuzz targets of this library.

#include <stddef.h>
#include <stdint.h>

// Leaves a function of a fuzz target out of the coverage the fuzzer
// collects. For the targets' checks, which walk every slot or node of what
// the library built: their branches steer nothing, yet were traced at every
// comparison and added to the features of every input.
#if defined(__clang__)
#define AX_FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define AX_FUZZ_NO_COVERAGE
#endif

namespace ui {

// Reads the fuzz input byte by byte; past its end every byte reads as 0.
class AXFuzzByteReader {
 public:
  AXFuzzByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A node id below |limit| (0 included), so that the nodes of a tree and
  // of its updates name each other often.
  int32_t Id(int32_t limit) { return Next() % limit; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_FUZZ_SUPPORT_H_
