#ifndef BASE_RAND_UTIL_H_
#define BASE_RAND_UTIL_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/base_export.h"
#include "base/containers/span.h"

namespace base {

// Cryptographically strong random values from the operating system
// (getrandom() on Linux). Safe to call from any thread.

// A uniformly random 64-bit value.
BASE_EXPORT uint64_t RandUint64();

// A uniformly random integer in [min, max] (both inclusive); min <= max is
// required (checked).
BASE_EXPORT int RandInt(int min, int max);

// A uniformly random value in [0, range); range > 0 is required (checked).
BASE_EXPORT uint64_t RandGenerator(uint64_t range);

// A uniformly random double in [0, 1), with 53 random bits.
BASE_EXPORT double RandDouble();

// Fills the buffer with random bytes.
BASE_EXPORT void RandBytes(void* output, size_t output_length);
BASE_EXPORT void RandBytes(span<uint8_t> output);

}  // namespace base

#endif  // BASE_RAND_UTIL_H_
