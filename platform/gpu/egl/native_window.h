#ifndef GPU_EGL_NATIVE_WINDOW_H_
#define GPU_EGL_NATIVE_WINDOW_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gpu/surface_handle.h"

namespace gpu {

// What a surface handle names on Linux, where the GPU process has no
// window system: a window that holds the pixels presented on it last. The
// host (or a test) makes one under a handle; the handle's GL surface
// (ImageTransportSurface::CreateNativeGLSurface) presents into it.
// Thread-safe.
class NativeWindow : public base::RefCountedThreadSafe<NativeWindow> {
 public:
  // A new window and the handle it is known by (never the null handle).
  static SurfaceHandle Create();
  // The window of `handle`; null when none was made or it was destroyed.
  static scoped_refptr<NativeWindow> FromHandle(SurfaceHandle handle);
  // Forgets the handle; a surface made for it keeps its window object.
  static void Destroy(SurfaceHandle handle);

  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // What is on screen: premultiplied RGBA, rows top-down, `size` (empty
  // before the first presentation).
  std::vector<uint8_t> ReadPixels(gfx::Size* size) const;
  // One pixel of it as 0xRRGGBBAA; 0 outside the screen.
  uint32_t GetPixel(int x, int y) const;
  // Presentations so far, partial ones included, and the last one's
  // rectangle (top-down window coordinates).
  int presentation_count() const;
  gfx::Rect last_presented_rect() const;

  // For the window's surface: the screen takes `size` (what overlaps the
  // old screen stays, the rest is transparent), then `rect` (top-down) is
  // replaced by `rows` (top-down RGBA rows of `rect`'s width, `stride`
  // bytes apart; negative for rows stored bottom-up). `rect` must lie inside `size`.
  void Present(const gfx::Size& size, const gfx::Rect& rect, const uint8_t* rows, ptrdiff_t stride);

 private:
  friend class base::RefCountedThreadSafe<NativeWindow>;
  NativeWindow() = default;
  ~NativeWindow() = default;

  mutable base::Lock lock_;
  gfx::Size size_;
  std::vector<uint8_t> pixels_;
  int presentation_count_ = 0;
  gfx::Rect last_presented_rect_;
};

}  // namespace gpu

#endif  // GPU_EGL_NATIVE_WINDOW_H_
