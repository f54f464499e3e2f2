#ifndef LAMC_PAINT_PAINT_OP_WRITER_H_
#define LAMC_PAINT_PAINT_OP_WRITER_H_

#include <cstddef>
#include <cstdint>

#include "gfx/geometry/transform.h"
#include "lamc/paint/paint_filter.h"

namespace lamc {

// Serializes paint filters into a caller's buffer. The form is a sequence of
// little-endian 32-bit words, a filter written as
//
//   type                      PaintFilter::Type; 0 for a null filter, which
//                             ends the filter
//   crop flag (0 or 1), crop x, y, width, height (floats; zero when absent)
//   the type's fields:
//     blur          sigma x, sigma y, tile mode, input
//     drop shadow   dx, dy, sigma x, sigma y, r, g, b, a, shadow-only flag,
//                   input
//     offset        dx, dy, input
//     color matrix  20 floats, input
//     compose       outer, inner (neither null)
//
// where an input is itself a filter. A filter nested deeper than
// PaintFilter::kMaxDepth, or one that does not fit, makes the writer invalid.
class PaintOpWriter {
 public:
  struct SerializeOptions {};

  // |enable_security_constraints| is kept for callers; the form is the same
  // either way.
  PaintOpWriter(void* memory,
                size_t size,
                const SerializeOptions& options,
                bool enable_security_constraints = false);
  PaintOpWriter(const PaintOpWriter&) = delete;
  PaintOpWriter& operator=(const PaintOpWriter&) = delete;

  // |current_ctm| is the transform the filter is drawn under; filters are
  // written in their own parameter space, so it does not change the bytes.
  void Write(const PaintFilter* filter, const gfx::Transform& current_ctm);

  // Bytes written so far.
  size_t size() const { return written_; }
  bool valid() const { return valid_; }

 private:
  void WriteFilter(const PaintFilter* filter, int depth);
  void WriteU32(uint32_t value);
  void WriteFloat(float value);

  uint8_t* const memory_;
  const size_t capacity_;
  size_t written_ = 0;
  bool valid_ = true;
  const bool enable_security_constraints_;
};

}  // namespace lamc

#endif  // LAMC_PAINT_PAINT_OP_WRITER_H_
