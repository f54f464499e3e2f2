#ifndef GPU_GL_GPU_SWITCHING_MANAGER_H_
#define GPU_GL_GPU_SWITCHING_MANAGER_H_

#include "base/no_destructor.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "gpu/gpu_info.h"

namespace ui {

// Hears of GPU switches and display changes on the thread that tells them.
class GpuSwitchingObserver : public base::CheckedObserver {
 public:
  virtual void OnGpuSwitched(gl::GpuPreference active_gpu_heuristic) {}
  virtual void OnDisplayAdded() {}
  virtual void OnDisplayRemoved() {}
  virtual void OnDisplayMetricsChanged() {}
};

// The process's relay of GPU switches and display changes to the GL layer's
// observers. Used on one thread (the GPU main thread); never destroyed.
class GpuSwitchingManager {
 public:
  static GpuSwitchingManager* GetInstance();

  GpuSwitchingManager(const GpuSwitchingManager&) = delete;
  GpuSwitchingManager& operator=(const GpuSwitchingManager&) = delete;

  void AddObserver(GpuSwitchingObserver* observer);
  void RemoveObserver(GpuSwitchingObserver* observer);

  void NotifyGpuSwitched(gl::GpuPreference active_gpu_heuristic);
  void NotifyDisplayAdded();
  void NotifyDisplayRemoved();
  void NotifyDisplayMetricsChanged();

 private:
  GpuSwitchingManager();
  ~GpuSwitchingManager();
  friend class base::NoDestructor<GpuSwitchingManager>;

  base::ObserverList<GpuSwitchingObserver> observers_;
};

}  // namespace ui

#endif  // GPU_GL_GPU_SWITCHING_MANAGER_H_
