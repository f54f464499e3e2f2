/*
 * Derives integers and doubles from the raw bytes that RandBytes() supplies, drawing 64 bits at a
 * time.
 */
#include "base/rand_util.h"

#include <limits>

#include "base/check_op.h"

namespace base {

uint64_t RandUint64() {
  uint64_t value;
  RandBytes(&value, sizeof(value));
  return value;
}

// For range 6, 2^64 leaves a remainder of 4, so the top 4 values are redrawn and each result has
// equally many sources. A power of two rejects nothing.
uint64_t RandGenerator(uint64_t range) {
  CHECK_GT(range, 0u);
  // Reject the top values that would bias the modulus.
  const uint64_t max_acceptable =
      std::numeric_limits<uint64_t>::max() -
      (std::numeric_limits<uint64_t>::max() % range + 1) % range;
  uint64_t value;
  do {
    value = RandUint64();
  } while (value > max_acceptable);
  return value % range;
}

int RandInt(int min, int max) {
  CHECK_LE(min, max);
  // Widening to 64 bits first keeps the full int range, 2^32 values, from overflowing.
  const uint64_t range =
      static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(static_cast<int64_t>(min) +
                          static_cast<int64_t>(RandGenerator(range)));
}

double RandDouble() {
  return static_cast<double>(RandUint64() >> 11) * 0x1.0p-53;
}

void RandBytes(span<uint8_t> output) {
  RandBytes(output.data(), output.size());
}

}  // namespace base
