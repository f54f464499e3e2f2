#ifndef WIRRA_PUBLIC_CPP_BASE_SHARED_MEMORY_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_SHARED_MEMORY_WIRRAM_TRAITS_H_

#include <utility>

#include "base/memory/platform_shared_memory_region.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"
#include "platform/wirra/public/wirram/base/shared_memory.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "wirra/public/cpp/system/handle.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {
namespace internal {

// The three region kinds travel alike: the region (handle, mode, size and
// GUID) moves into the message under one shared-buffer handle. An invalid
// region is the null record. Reading refuses a handle whose region is of
// another mode than the field's kind.
template <typename View, typename Region>
struct SharedMemoryRegionTraits {
  static bool IsNull(const Region& region) { return !region.IsValid(); }
  static void SetToNull(Region* region) { *region = Region(); }
  // Writing moves the region out of |region|.
  static ScopedHandle buffer(Region& region) {
    return WrapPlatformSharedMemoryRegion(Region::TakeHandleForSerialization(std::move(region)));
  }
  static bool Read(View data, Region* out) {
    ScopedHandle handle;
    if (!data.ReadBuffer(&handle))
      return false;
    Region region = Region::Deserialize(UnwrapPlatformSharedMemoryRegion(std::move(handle)));
    if (!region.IsValid())
      return false;
    *out = std::move(region);
    return true;
  }
};

}  // namespace internal

template <>
struct StructTraits<wirra_base::wirram::ReadOnlySharedMemoryRegionDataView,
                    base::ReadOnlySharedMemoryRegion>
    : internal::SharedMemoryRegionTraits<wirra_base::wirram::ReadOnlySharedMemoryRegionDataView,
                                         base::ReadOnlySharedMemoryRegion> {};

template <>
struct StructTraits<wirra_base::wirram::WritableSharedMemoryRegionDataView,
                    base::WritableSharedMemoryRegion>
    : internal::SharedMemoryRegionTraits<wirra_base::wirram::WritableSharedMemoryRegionDataView,
                                         base::WritableSharedMemoryRegion> {};

template <>
struct StructTraits<wirra_base::wirram::UnsafeSharedMemoryRegionDataView,
                    base::UnsafeSharedMemoryRegion>
    : internal::SharedMemoryRegionTraits<wirra_base::wirram::UnsafeSharedMemoryRegionDataView,
                                         base::UnsafeSharedMemoryRegion> {};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_SHARED_MEMORY_WIRRAM_TRAITS_H_
