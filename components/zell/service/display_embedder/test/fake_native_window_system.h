#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_NATIVE_WINDOW_SYSTEM_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_NATIVE_WINDOW_SYSTEM_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "gpu/gl/win/native_window.h"

namespace zell {

// A scriptable window system, installed for its lifetime: child windows
// get handles from 1000 up, each monitor v-sync answer is scripted, and
// every call is logged ("CreateChildWindow(7)", "DestroyWindow(1000)",
// "GetVSyncParameters(7)"). Thread-safe.
class FakeNativeWindowSystem : public gl::NativeWindowSystem {
 public:
  FakeNativeWindowSystem();
  FakeNativeWindowSystem(const FakeNativeWindowSystem&) = delete;
  FakeNativeWindowSystem& operator=(const FakeNativeWindowSystem&) = delete;
  ~FakeNativeWindowSystem() override;

  // gl::NativeWindowSystem:
  gpu::SurfaceHandle CreateChildWindow(gpu::SurfaceHandle parent) override;
  void DestroyWindow(gpu::SurfaceHandle window) override;
  bool GetVSyncParameters(gpu::SurfaceHandle window,
                          base::TimeTicks* timebase,
                          base::TimeDelta* interval) override;

  // Child windows are refused from now on.
  void set_refuse_child_windows(bool refuse);
  // The v-sync every window reports; none: not known.
  void set_vsync(std::optional<std::pair<base::TimeTicks, base::TimeDelta>> vsync);
  std::vector<std::string> calls() const;
  // Live child windows and their parents.
  std::map<gpu::SurfaceHandle, gpu::SurfaceHandle> children() const;

 private:
  mutable base::Lock lock_;
  gl::NativeWindowSystem* const previous_;
  bool refuse_child_windows_ = false;
  gpu::SurfaceHandle next_window_ = 1000;
  std::optional<std::pair<base::TimeTicks, base::TimeDelta>> vsync_;
  std::vector<std::string> calls_;
  std::map<gpu::SurfaceHandle, gpu::SurfaceHandle> children_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_NATIVE_WINDOW_SYSTEM_H_
