#ifndef GPU_SURFACE_HANDLE_H_
#define GPU_SURFACE_HANDLE_H_

#include <stdint.h>

namespace gpu {

// The native window a surface draws to, as an opaque value (a window handle
// on Windows); 0 names no window.
using SurfaceHandle = uintptr_t;
inline constexpr SurfaceHandle kNullSurfaceHandle = 0;

}  // namespace gpu

#endif  // GPU_SURFACE_HANDLE_H_
