/*
 * Fans each event out over one shared observer list: a Notify method calls its matching hook on
 * every registered observer in turn, on the caller's stack, so it returns only after the last hook
 * has.
 */
#include "gpu/gl/gpu_switching_manager.h"

#include "base/no_destructor.h"

namespace ui {

GpuSwitchingManager* GpuSwitchingManager::GetInstance() {
  // Built on the first call; with no destructor run at exit, the pointer stays valid during
  // shutdown.
  static base::NoDestructor<GpuSwitchingManager> instance;
  return instance.get();
}

GpuSwitchingManager::GpuSwitchingManager() = default;
GpuSwitchingManager::~GpuSwitchingManager() = default;

void GpuSwitchingManager::AddObserver(GpuSwitchingObserver* observer) {
  observers_.AddObserver(observer);
}

void GpuSwitchingManager::RemoveObserver(GpuSwitchingObserver* observer) {
  observers_.RemoveObserver(observer);
}

void GpuSwitchingManager::NotifyGpuSwitched(gl::GpuPreference active_gpu_heuristic) {
  // The hooks have empty default bodies, so observers override only those they need.
  for (GpuSwitchingObserver& observer : observers_)
    observer.OnGpuSwitched(active_gpu_heuristic);
}

void GpuSwitchingManager::NotifyDisplayAdded() {
  for (GpuSwitchingObserver& observer : observers_)
    observer.OnDisplayAdded();
}

void GpuSwitchingManager::NotifyDisplayRemoved() {
  for (GpuSwitchingObserver& observer : observers_)
    observer.OnDisplayRemoved();
}

void GpuSwitchingManager::NotifyDisplayMetricsChanged() {
  for (GpuSwitchingObserver& observer : observers_)
    observer.OnDisplayMetricsChanged();
}

}  // namespace ui
