// Input: a 2-byte little-endian source length, the source, then the patch.

#include <stddef.h>
#include <stdint.h>

#include "tamblor/bsdiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  size_t source_length = data[0] | (static_cast<size_t>(data[1]) << 8);
  data += 2;
  size -= 2;
  if (source_length > size)
    source_length = size;
  tamblor::ByteSource source(data, source_length);
  tamblor::ByteSource patch(data + source_length, size - source_length);
  tamblor::ByteSink target;
  tamblor::ApplyBsdiffPatch(source, patch, &target);
  return 0;
}
