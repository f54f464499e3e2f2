/*
 * Copies pixels between a canvas and a window with GDI, and reports whether a window is layered.
 * Both copies take the same path: the canvas's device context first, then the window's, then one
 * transfer that uses `rect` unchanged on both sides, so canvas and client area share one origin
 * and scale. Nothing is kept between calls: each looks at the handle afresh, and a window
 * destroyed since the last call turns the next copy into a false return.
 */
#include "components/zell/service/display_embedder/software_window_system_win.h"

#include <windows.h>

#include "base/logging.h"
#include "gpu/gl/win/native_window.h"
#include "gpu/gl/win/native_window_system_win.h"
#include "kelvar/ext/platform_canvas.h"

namespace zell {
namespace {

// The window's device context for the length of a copy; null when the
// window is gone or has none.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window)
      : window_(window), dc_(IsWindow(window) ? GetDC(window) : nullptr) {}
  // A copy would release the same device context a second time.
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
  ~ScopedWindowDC() {
    if (dc_)
      ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  const HWND window_;
  const HDC dc_;
};

}  // namespace

SoftwareWindowSystemWin::SoftwareWindowSystemWin() = default;
SoftwareWindowSystemWin::~SoftwareWindowSystemWin() = default;

bool SoftwareWindowSystemWin::NeedsToUseLayerWindow(gpu::SurfaceHandle window) {
  const HWND hwnd = gl::ToHwnd(window);
  // A handle that names no window gives false, just like a window without the style.
  return IsWindow(hwnd) && (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

std::unique_ptr<gfx::VSyncProvider> SoftwareWindowSystemWin::CreateVSyncProvider(
    gpu::SurfaceHandle window) {
  return std::make_unique<gl::VSyncProviderWin>(window);
}

bool SoftwareWindowSystemWin::CopyToWindow(gpu::SurfaceHandle window,
                                           KvCanvas* canvas,
                                           const gfx::Rect& rect,
                                           bool is_opaque) {
  // Checked before the window, so that a canvas without a context costs no GetDC.
  const HDC source = kelvar::GetNativeDrawingContext(canvas);
  if (!source) {
    LOG(ERROR) << "Software output canvas has no device context";
    return false;
  }
  const HWND hwnd = gl::ToHwnd(window);
  ScopedWindowDC window_dc(hwnd);
  if (!window_dc.get()) {
    LOG(ERROR) << "No device context for window " << window;
    return false;
  }
  BOOL copied;
  if (is_opaque) {
    copied = BitBlt(window_dc.get(), rect.x(), rect.y(), rect.width(), rect.height(), source,
                    rect.x(), rect.y(), SRCCOPY);
  } else {
    // Premultiplied pixels over what the window shows.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Equal source and target sizes mean no scaling, and the constant 255 leaves each pixel's own
    // alpha in charge. Premultiplied 0x80800000 over white gives red 128 + 127 = 255 and green 0 +
    // 127 = 127. The call fails if `rect` reaches past the source bitmap.
    copied = GdiAlphaBlend(window_dc.get(), rect.x(), rect.y(), rect.width(), rect.height(), source,
                           rect.x(), rect.y(), rect.width(), rect.height(), blend);
  }
  if (!copied) {
    // Before the log line, which may set it itself.
    const DWORD error = GetLastError();
    LOG(ERROR) << "Copy to window " << window << " failed: " << error;
    return false;
  }
  return true;
}

bool SoftwareWindowSystemWin::CopyFromWindow(gpu::SurfaceHandle window,
                                             const gfx::Rect& rect,
                                             KvCanvas* canvas) {
  const HDC target = kelvar::GetNativeDrawingContext(canvas);
  if (!target)
    return false;
  // Failures here are not logged, unlike in CopyToWindow; the return value alone tells the caller.
  ScopedWindowDC window_dc(gl::ToHwnd(window));
  if (!window_dc.get())
    return false;
  const BOOL copied = BitBlt(target, rect.x(), rect.y(), rect.width(), rect.height(),
                             window_dc.get(), rect.x(), rect.y(), SRCCOPY);
  // The canvas reads the section's memory directly: GDI must be done.
  GdiFlush();
  return copied != 0;
}

}  // namespace zell
