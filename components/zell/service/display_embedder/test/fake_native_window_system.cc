/*
 * Takes the place of the current native window system for as long as it lives, then puts the
 * previous one back, so nested instances must be destroyed in reverse order. Calls are logged as
 * text, and `lock_` guards the log, the child windows and the scripted answers against use from
 * several threads.
 */
#include "components/zell/service/display_embedder/test/fake_native_window_system.h"

#include <utility>

namespace zell {

FakeNativeWindowSystem::FakeNativeWindowSystem() : previous_(gl::SetNativeWindowSystem(this)) {}

FakeNativeWindowSystem::~FakeNativeWindowSystem() {
  gl::SetNativeWindowSystem(previous_);
}

gpu::SurfaceHandle FakeNativeWindowSystem::CreateChildWindow(gpu::SurfaceHandle parent) {
  base::AutoLock hold(lock_);
  calls_.push_back("CreateChildWindow(" + std::to_string(parent) + ")");
  // A refusal is logged but uses up no handle and adds no child.
  if (refuse_child_windows_)
    return gpu::kNullSurfaceHandle;
  const gpu::SurfaceHandle window = next_window_++;
  children_[window] = parent;
  return window;
}

void FakeNativeWindowSystem::DestroyWindow(gpu::SurfaceHandle window) {
  base::AutoLock hold(lock_);
  calls_.push_back("DestroyWindow(" + std::to_string(window) + ")");
  // Removes this entry alone: windows whose parent it was stay listed, and an unknown handle
  // changes nothing but the log.
  children_.erase(window);
}

bool FakeNativeWindowSystem::GetVSyncParameters(gpu::SurfaceHandle window,
                                                base::TimeTicks* timebase,
                                                base::TimeDelta* interval) {
  base::AutoLock hold(lock_);
  calls_.push_back("GetVSyncParameters(" + std::to_string(window) + ")");
  // With no v-sync set, both outputs are left untouched.
  if (!vsync_)
    return false;
  *timebase = vsync_->first;
  *interval = vsync_->second;
  return true;
}

void FakeNativeWindowSystem::set_refuse_child_windows(bool refuse) {
  base::AutoLock hold(lock_);
  refuse_child_windows_ = refuse;
}

void FakeNativeWindowSystem::set_vsync(
    std::optional<std::pair<base::TimeTicks, base::TimeDelta>> vsync) {
  base::AutoLock hold(lock_);
  vsync_ = std::move(vsync);
}

std::vector<std::string> FakeNativeWindowSystem::calls() const {
  base::AutoLock hold(lock_);
  // The copy is made under the lock, so later calls don't alter what the caller holds.
  return calls_;
}

std::map<gpu::SurfaceHandle, gpu::SurfaceHandle> FakeNativeWindowSystem::children() const {
  base::AutoLock hold(lock_);
  return children_;
}

}  // namespace zell
