/*
 * Fills buffers with random bytes from the Windows system generator; a failed call ends the
 * process.
 */
#include <windows.h>

// RtlGenRandom (advapi32's SystemFunction036).
#include <ntsecapi.h>

#include <algorithm>
#include <limits>

#include "base/check.h"
#include "base/rand_util.h"

namespace base {

void RandBytes(void* output, size_t output_length) {
  uint8_t* out = static_cast<uint8_t*>(output);
  while (output_length > 0) {
    // The API takes a 32-bit length, so larger buffers are filled in several chunks.
    const ULONG chunk = static_cast<ULONG>(std::min<size_t>(
        output_length, std::numeric_limits<ULONG>::max()));
    CHECK(RtlGenRandom(out, chunk));
    out += chunk;
    output_length -= chunk;
  }
}

}  // namespace base
