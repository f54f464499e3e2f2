#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "media/base/container_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that a read past the end is caught.
  auto copy = std::make_unique<uint8_t[]>(size ? size : 1);
  if (size)
    std::memcpy(copy.get(), data, size);
  media::container_names::DetermineContainer(copy.get(), static_cast<int>(size));
  return 0;
}
