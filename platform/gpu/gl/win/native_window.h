#ifndef GPU_GL_WIN_NATIVE_WINDOW_H_
#define GPU_GL_WIN_NATIVE_WINDOW_H_

#include <memory>

#include "base/time/time.h"
#include "gfx/vsync_provider.h"
#include "gpu/surface_handle.h"

namespace gl {

// What the GL layer's Windows helpers ask of the window system: child
// windows and the v-sync of the monitor that shows a window. The Windows
// build answers with the real calls (NativeWindowSystemWin, in
// native_window_system_win.h); elsewhere there is none unless a test
// installs a fake.
class NativeWindowSystem {
 public:
  virtual ~NativeWindowSystem() = default;
  // A child window that fills `parent`; kNullSurfaceHandle when none can be
  // made.
  virtual gpu::SurfaceHandle CreateChildWindow(gpu::SurfaceHandle parent) = 0;
  virtual void DestroyWindow(gpu::SurfaceHandle window) = 0;
  // False when the monitor's v-sync is not known.
  virtual bool GetVSyncParameters(gpu::SurfaceHandle window,
                                  base::TimeTicks* timebase,
                                  base::TimeDelta* interval) = 0;
};

// The process's window system: NativeWindowSystemWin's on Windows until
// another is installed; elsewhere null until one is.
NativeWindowSystem* GetNativeWindowSystem();
// Installs `system` (not owned; null for none) and answers the previous one.
NativeWindowSystem* SetNativeWindowSystem(NativeWindowSystem* system);

// A child window inside a parent window, destroyed with this object. Its
// handle is null until Initialize succeeds.
class ChildWindowWin {
 public:
  explicit ChildWindowWin(gpu::SurfaceHandle parent_window);
  ChildWindowWin(const ChildWindowWin&) = delete;
  ChildWindowWin& operator=(const ChildWindowWin&) = delete;
  ~ChildWindowWin();

  // False when no window system can make the child window.
  bool Initialize();
  gpu::SurfaceHandle window() const { return window_; }
  gpu::SurfaceHandle parent_window() const { return parent_window_; }

 private:
  const gpu::SurfaceHandle parent_window_;
  gpu::SurfaceHandle window_ = gpu::kNullSurfaceHandle;
};

// The v-sync of the monitor that shows a window, read from the window
// system each time it is asked.
class VSyncProviderWin : public gfx::VSyncProvider {
 public:
  explicit VSyncProviderWin(gpu::SurfaceHandle window);
  ~VSyncProviderWin() override;

  // gfx::VSyncProvider:
  // Runs `callback` at once when the parameters are known; drops it
  // otherwise.
  void GetVSyncParameters(UpdateVSyncCallback callback) override;
  bool GetVSyncParametersIfAvailable(base::TimeTicks* timebase,
                                     base::TimeDelta* interval) override;
  bool SupportGetVSyncParametersIfAvailable() const override;
  bool IsHWClock() const override;

 private:
  const gpu::SurfaceHandle window_;
};

}  // namespace gl

#endif  // GPU_GL_WIN_NATIVE_WINDOW_H_
