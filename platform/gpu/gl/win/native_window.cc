/*
 * Holds the installed window system in one atomic pointer, which child windows and v-sync
 * providers read anew at each use instead of keeping a copy. Installing another therefore affects
 * objects that already exist. Without one, child creation and v-sync queries answer false.
 */
#include "gpu/gl/win/native_window.h"

#include <atomic>
#include <utility>

#if defined(_WIN32)
#include "gpu/gl/win/native_window_system_win.h"
#endif

namespace gl {

namespace {

// Made on first use, so that it holds the default whenever it is first
// asked, static initializers included.
std::atomic<NativeWindowSystem*>& WindowSystem() {
#if defined(_WIN32)
  static std::atomic<NativeWindowSystem*> system{GetDefaultNativeWindowSystem()};
#else
  static std::atomic<NativeWindowSystem*> system{nullptr};
#endif
  return system;
}

}  // namespace

NativeWindowSystem* GetNativeWindowSystem() {
  return WindowSystem().load(std::memory_order_acquire);
}

NativeWindowSystem* SetNativeWindowSystem(NativeWindowSystem* system) {
  // The release half publishes the new system's contents to threads that load the pointer with
  // acquire; the acquire half does the same for the previous one handed back.
  return WindowSystem().exchange(system, std::memory_order_acq_rel);
}

ChildWindowWin::ChildWindowWin(gpu::SurfaceHandle parent_window) : parent_window_(parent_window) {}

ChildWindowWin::~ChildWindowWin() {
  if (window_ == gpu::kNullSurfaceHandle)
    return;
  // Looked up again, so the system that made the window must still be installed here.
  if (NativeWindowSystem* system = GetNativeWindowSystem())
    system->DestroyWindow(window_);
}

bool ChildWindowWin::Initialize() {
  NativeWindowSystem* system = GetNativeWindowSystem();
  // A repeated call keeps the first window and answers true; with no system or a null parent, the
  // same expression gives false.
  if (window_ != gpu::kNullSurfaceHandle || !system || parent_window_ == gpu::kNullSurfaceHandle)
    return window_ != gpu::kNullSurfaceHandle;
  window_ = system->CreateChildWindow(parent_window_);
  return window_ != gpu::kNullSurfaceHandle;
}

VSyncProviderWin::VSyncProviderWin(gpu::SurfaceHandle window) : window_(window) {}

VSyncProviderWin::~VSyncProviderWin() = default;

void VSyncProviderWin::GetVSyncParameters(UpdateVSyncCallback callback) {
  base::TimeTicks timebase;
  base::TimeDelta interval;
  if (GetVSyncParametersIfAvailable(&timebase, &interval))
    std::move(callback).Run(timebase, interval);
}

bool VSyncProviderWin::GetVSyncParametersIfAvailable(base::TimeTicks* timebase,
                                                     base::TimeDelta* interval) {
  NativeWindowSystem* system = GetNativeWindowSystem();
  // Without a window system, both outputs are left untouched.
  return system && system->GetVSyncParameters(window_, timebase, interval);
}

bool VSyncProviderWin::SupportGetVSyncParametersIfAvailable() const {
  // Promises only that the query may be made; it can still answer false.
  return true;
}

bool VSyncProviderWin::IsHWClock() const {
  return false;
}

}  // namespace gl
