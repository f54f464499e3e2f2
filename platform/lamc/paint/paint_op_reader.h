#ifndef LAMC_PAINT_PAINT_OP_READER_H_
#define LAMC_PAINT_PAINT_OP_READER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lamc/paint/paint_filter.h"

namespace lamc {

// Reads what PaintOpWriter writes (the form is described there). Anything
// else makes the reader invalid: a truncated filter, an unknown type, a
// flag other than 0 or 1, crop values without the crop flag, a float that
// is not finite, a negative sigma or crop size, a tile mode above 3, a
// compose with a null side, or nesting deeper than PaintFilter::kMaxDepth.
class PaintOpReader {
 public:
  struct DeserializeOptions {
    // Working memory the caller lends; the filter form needs none.
    std::vector<uint8_t>* scratch_buffer = nullptr;
  };

  // |enable_security_constraints| is kept for callers; the checks are the
  // same either way.
  PaintOpReader(const void* memory,
                size_t size,
                const DeserializeOptions& options,
                bool enable_security_constraints = false);
  PaintOpReader(const PaintOpReader&) = delete;
  PaintOpReader& operator=(const PaintOpReader&) = delete;

  // Reads one filter (null is a valid filter). When the reader is or becomes
  // invalid, |*filter| is null.
  void Read(kv_sp<PaintFilter>* filter);

  bool valid() const { return valid_; }
  size_t remaining_bytes() const { return size_ - offset_; }

 private:
  kv_sp<PaintFilter> ReadFilter(int depth);
  uint32_t ReadU32();
  float ReadFloat();
  bool ReadFlag();
  float ReadNonNegative();

  const uint8_t* const memory_;
  const size_t size_;
  size_t offset_ = 0;
  bool valid_ = true;
};

}  // namespace lamc

#endif  // LAMC_PAINT_PAINT_OP_READER_H_
