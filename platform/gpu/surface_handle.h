#ifndef GPU_SURFACE_HANDLE_H_
#define GPU_SURFACE_HANDLE_H_

#include <stdint.h>

namespace gpu {

// The native window a display draws into, carried as its 64-bit value.
using SurfaceHandle = uint64_t;
inline constexpr SurfaceHandle kNullSurfaceHandle = 0;

}  // namespace gpu

#endif  // GPU_SURFACE_HANDLE_H_
