#ifndef KELVAR_EXT_PLATFORM_CANVAS_H_
#define KELVAR_EXT_PLATFORM_CANVAS_H_

#include <memory>

#include "base/memory/platform_shared_memory_region.h"
#include "kelvar/core/kv_canvas.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kelvar {

enum RasterCanvasFailureMode {
  CRASH_ON_FAILURE = 0,
  RETURN_NULL_ON_FAILURE = 1,
};

// A raster canvas over the first width x height N32 pixels (rows of
// width * 4 bytes) of a shared section, which the canvas keeps mapped for
// its lifetime. On Windows the pixels are a DIB section over the shared
// section, selected into a memory device context that GDI copies from. Fails (ends the process or gives null, as `failure_mode`
// says) when the size is empty or overflows, or the section is invalid or
// too small to map.
std::unique_ptr<KvCanvas> CreatePlatformCanvasWithSharedSection(
    int width,
    int height,
    bool is_opaque,
    const base::subtle::PlatformSharedMemoryRegion& section,
    RasterCanvasFailureMode failure_mode);

#if defined(_WIN32)
// The memory device context that holds the pixels of a canvas made by
// CreatePlatformCanvasWithSharedSection; null for any other canvas. GDI
// output into it must be followed by GdiFlush before the canvas reads its
// pixels.
HDC GetNativeDrawingContext(KvCanvas* canvas);
#endif

}  // namespace kelvar

#endif  // KELVAR_EXT_PLATFORM_CANVAS_H_
