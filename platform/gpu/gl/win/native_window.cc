#include "gpu/gl/win/native_window.h"

#include <atomic>
#include <utility>

namespace gl {

namespace {

std::atomic<NativeWindowSystem*> g_window_system{nullptr};

}  // namespace

NativeWindowSystem* GetNativeWindowSystem() {
  return g_window_system.load(std::memory_order_acquire);
}

NativeWindowSystem* SetNativeWindowSystem(NativeWindowSystem* system) {
  return g_window_system.exchange(system, std::memory_order_acq_rel);
}

ChildWindowWin::ChildWindowWin(gpu::SurfaceHandle parent_window) : parent_window_(parent_window) {}

ChildWindowWin::~ChildWindowWin() {
  if (window_ == gpu::kNullSurfaceHandle)
    return;
  if (NativeWindowSystem* system = GetNativeWindowSystem())
    system->DestroyWindow(window_);
}

bool ChildWindowWin::Initialize() {
  NativeWindowSystem* system = GetNativeWindowSystem();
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
  return system && system->GetVSyncParameters(window_, timebase, interval);
}

bool VSyncProviderWin::SupportGetVSyncParametersIfAvailable() const {
  return true;
}

bool VSyncProviderWin::IsHWClock() const {
  return false;
}

}  // namespace gl
