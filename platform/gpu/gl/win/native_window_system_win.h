#ifndef GPU_GL_WIN_NATIVE_WINDOW_SYSTEM_WIN_H_
#define GPU_GL_WIN_NATIVE_WINDOW_SYSTEM_WIN_H_

#include <windows.h>

#include <stdint.h>

#include <optional>

#include "base/time/time.h"
#include "gpu/gl/win/native_window.h"
#include "gpu/surface_handle.h"

namespace gl {

// The GL layer's window system on Windows, the process's by default
// (GetNativeWindowSystem()):
// - a child window is of the class below, disabled (input goes to its
//   parent), and fills the parent's client area as it is when the child is
//   made; a parent that is not a window gets none. Child windows belong to
//   a thread of the window system's own that reads its messages for as long
//   as the process lives, so they outlive the thread that asked for them.
//   As with any child of another thread's window, the parent's thread must
//   answer sent messages while a child is made or ended;
// - DestroyWindow destroys a window of this process: a child window (or any
//   window of the calling thread) before it returns, whichever thread
//   calls; a window of another thread through WM_CLOSE posted to it. It
//   leaves other windows and handles that are not windows alone;
// - the v-sync is that of the current mode of the monitor nearest the
//   window (VSyncOfDisplayMode), unknown for a handle that is not a window.
class NativeWindowSystemWin : public NativeWindowSystem {
 public:
  NativeWindowSystemWin();
  NativeWindowSystemWin(const NativeWindowSystemWin&) = delete;
  NativeWindowSystemWin& operator=(const NativeWindowSystemWin&) = delete;
  ~NativeWindowSystemWin() override;

  // NativeWindowSystem:
  gpu::SurfaceHandle CreateChildWindow(gpu::SurfaceHandle parent) override;
  void DestroyWindow(gpu::SurfaceHandle window) override;
  bool GetVSyncParameters(gpu::SurfaceHandle window,
                          base::TimeTicks* timebase,
                          base::TimeDelta* interval) override;
};

// A window handle as the GPU layer carries it, and back.
inline HWND ToHwnd(gpu::SurfaceHandle window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}
inline gpu::SurfaceHandle ToSurfaceHandle(HWND window) {
  return static_cast<gpu::SurfaceHandle>(reinterpret_cast<uintptr_t>(window));
}

// The process's NativeWindowSystemWin, made on first use and never
// destroyed.
NativeWindowSystem* GetDefaultNativeWindowSystem();

// A window of the GL layer's class: the default window procedure and no
// background, so that it shows only what is drawn into it. The class is
// registered once per process, on first use. `place` is in the parent's
// client coordinates (the screen's for a top-level window); null when the
// window cannot be made.
HWND CreateNativeWindow(DWORD ex_style, DWORD style, const RECT& place, HWND parent);

// The last v-blank of the desktop compositor and its refresh rate.
struct CompositorVBlank {
  base::TimeTicks time;
  double refresh_hz = 0;
};

// The v-sync of a monitor whose current mode refreshes `refresh_hz` times a
// second. 0 and 1 stand for the hardware's default rate, which the mode
// does not tell: false then. The interval is a whole number of microseconds
// (1 s / `refresh_hz`, rounded down). The timebase is the compositor's last
// v-blank when the compositor refreshes at the monitor's rate (within 1 Hz:
// a mode's rate is rounded to whole hertz); otherwise the v-blanks' phase is
// not known, and the timebase is the clock's origin, a phase that stays put
// from one query to the next, so that frames timed on it keep one grid.
bool VSyncOfDisplayMode(uint32_t refresh_hz,
                        const std::optional<CompositorVBlank>& compositor,
                        base::TimeTicks* timebase,
                        base::TimeDelta* interval);

}  // namespace gl

#endif  // GPU_GL_WIN_NATIVE_WINDOW_SYSTEM_WIN_H_
