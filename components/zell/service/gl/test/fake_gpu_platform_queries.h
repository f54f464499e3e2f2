#ifndef COMPONENTS_ZELL_SERVICE_GL_TEST_FAKE_GPU_PLATFORM_QUERIES_H_
#define COMPONENTS_ZELL_SERVICE_GL_TEST_FAKE_GPU_PLATFORM_QUERIES_H_

#include <atomic>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "components/zell/service/gl/gpu_platform_queries.h"

namespace zell {

// Scripted answers of the Windows-only queries; installs itself for its
// lifetime and notes the thread of the last query of each kind.
class FakeGpuPlatformQueries : public GpuPlatformQueries {
 public:
  FakeGpuPlatformQueries();
  ~FakeGpuPlatformQueries() override;

  // Tells the observers that the overlay capabilities changed.
  void NotifyOverlayCapsChanged();

  void AddOverlayCapsObserver(OverlayCapsObserver* observer) override;
  void RemoveOverlayCapsObserver(OverlayCapsObserver* observer) override;
  void CollectHardwareOverlayInfo(gpu::OverlayInfo* overlay_info) override;
  gfx::wirram::DXGIInfoPtr GetDirectCompositionHDRMonitorDXGIInfo() override;
  bool GetDxDiagnostics(gpu::DxDiagNode* node) override;
  void GetGpuSupportedD3D12Version(uint32_t* d3d12_feature_level,
                                   uint32_t* highest_shader_model_version) override;
  uint32_t GetGpuSupportedVulkanVersion(const gpu::GPUInfo::GPUDevice& device) override;
  void CollectPellisInfo(const gpu::GpuPreferences& preferences,
                         std::vector<std::string>* info) override;

  // Scripted answers (set before the queries run).
  gpu::OverlayInfo overlay_info;
  gfx::wirram::DXGIInfoPtr dxgi_info;
  gpu::DxDiagNode dx_diagnostics;
  bool dx_diagnostics_succeed = true;
  uint32_t d3d12_feature_level = 0;
  uint32_t highest_shader_model_version = 0;
  uint32_t vulkan_version = 0;
  std::vector<std::string> pellis_info;

  // Threads that ran the queries.
  std::atomic<base::PlatformThreadId> dxgi_thread{base::kInvalidThreadId};
  std::atomic<base::PlatformThreadId> pellis_thread{base::kInvalidThreadId};
  std::atomic<base::PlatformThreadId> dx_diagnostics_thread{base::kInvalidThreadId};
  std::atomic<base::PlatformThreadId> d3d12_thread{base::kInvalidThreadId};
  std::atomic<base::PlatformThreadId> vulkan_thread{base::kInvalidThreadId};

 private:
  base::Lock lock_;
  std::vector<OverlayCapsObserver*> observers_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_TEST_FAKE_GPU_PLATFORM_QUERIES_H_
