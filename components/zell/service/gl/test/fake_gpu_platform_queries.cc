/*
 * Stands in for the platform queries while it exists: each query copies out a scripted answer, and
 * most note the calling thread as well. The thread ids are atomic, so a test may read them from
 * another thread; the answers are plain fields and have to be in place beforehand. The observer
 * list has its own lock.
 */
#include "components/zell/service/gl/test/fake_gpu_platform_queries.h"

#include <algorithm>

namespace zell {

FakeGpuPlatformQueries::FakeGpuPlatformQueries() {
  GpuPlatformQueries::SetForTesting(this);
}

FakeGpuPlatformQueries::~FakeGpuPlatformQueries() {
  // Clears the installed instance rather than restoring an earlier one, so two fakes do not nest.
  GpuPlatformQueries::SetForTesting(nullptr);
}

void FakeGpuPlatformQueries::NotifyOverlayCapsChanged() {
  // Calls go to a copy made under the lock, so an observer may add or remove itself from its
  // callback without deadlocking or upsetting the iteration.
  std::vector<OverlayCapsObserver*> observers;
  {
    base::AutoLock lock(lock_);
    observers = observers_;
  }
  for (OverlayCapsObserver* observer : observers)
    observer->OnOverlayCapsChanged();
}

void FakeGpuPlatformQueries::AddOverlayCapsObserver(OverlayCapsObserver* observer) {
  base::AutoLock lock(lock_);
  observers_.push_back(observer);
}

void FakeGpuPlatformQueries::RemoveOverlayCapsObserver(OverlayCapsObserver* observer) {
  base::AutoLock lock(lock_);
  // Drops every copy of the pointer, as adding does not check for duplicates; an unknown observer
  // changes nothing.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void FakeGpuPlatformQueries::CollectHardwareOverlayInfo(gpu::OverlayInfo* info) {
  *info = overlay_info;
}

gfx::wirram::DXGIInfoPtr FakeGpuPlatformQueries::GetDirectCompositionHDRMonitorDXGIInfo() {
  dxgi_thread = base::PlatformThread::CurrentId();
  // Hands out a clone so that the scripted answer survives for later queries.
  return dxgi_info ? dxgi_info.Clone() : nullptr;
}

bool FakeGpuPlatformQueries::GetDxDiagnostics(gpu::DxDiagNode* node) {
  dx_diagnostics_thread = base::PlatformThread::CurrentId();
  *node = dx_diagnostics;
  // The node is filled in even when failure is scripted.
  return dx_diagnostics_succeed;
}

void FakeGpuPlatformQueries::GetGpuSupportedD3D12Version(uint32_t* feature_level,
                                                         uint32_t* shader_model) {
  d3d12_thread = base::PlatformThread::CurrentId();
  *feature_level = d3d12_feature_level;
  *shader_model = highest_shader_model_version;
}

uint32_t FakeGpuPlatformQueries::GetGpuSupportedVulkanVersion(
    const gpu::GPUInfo::GPUDevice& device) {
  vulkan_thread = base::PlatformThread::CurrentId();
  return vulkan_version;
}

void FakeGpuPlatformQueries::CollectPellisInfo(const gpu::GpuPreferences& preferences,
                                               std::vector<std::string>* info) {
  pellis_thread = base::PlatformThread::CurrentId();
  *info = pellis_info;
}

}  // namespace zell
