/*
 * Does the stride, offset and size arithmetic for pixel blocks, marking sizes that do not fit with
 * 0 or SIZE_MAX.
 */
#include "kelvar/core/kv_image_info.h"

#include "base/numerics/checked_math.h"

uint64_t KvImageInfo::minRowBytes64() const {
  if (width() <= 0) return 0;
  return static_cast<uint64_t>(width()) * static_cast<uint64_t>(bytesPerPixel());
}

size_t KvImageInfo::minRowBytes() const {
  uint64_t rb = minRowBytes64();
  if (rb > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<size_t>(rb);
}

size_t KvImageInfo::computeOffset(int x, int y, size_t row_bytes) const {
  return static_cast<size_t>(y) * row_bytes +
         (static_cast<size_t>(x) << static_cast<unsigned>(shiftPerPixel()));
}

size_t KvImageInfo::computeByteSize(size_t row_bytes) const {
  if (width() < 0 || height() < 0) return SIZE_MAX;
  if (width() == 0 || height() == 0) return 0;
  // The height is at least 1 here, so the subtraction cannot wrap.
  base::CheckedNumeric<size_t> size = static_cast<size_t>(height() - 1);
  size *= row_bytes;
  size += base::CheckedNumeric<size_t>(static_cast<size_t>(width())) *
          static_cast<size_t>(bytesPerPixel());
  size_t out;
  if (!size.AssignIfValid(&out) || out == SIZE_MAX) return SIZE_MAX;
  return out;
}

bool KvImageInfo::validRowBytes(size_t row_bytes) const {
  // Compared with the 64-bit value, since minRowBytes() gives 0 for an over-long row and would let
  // any stride pass.
  if (row_bytes < minRowBytes64()) return false;
  int shift = shiftPerPixel();
  // Clears the low bits: with 4-byte pixels 42 becomes 40, so 42 is refused.
  size_t aligned = (row_bytes >> shift) << shift;
  return aligned == row_bytes;
}
