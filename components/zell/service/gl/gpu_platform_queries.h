#ifndef COMPONENTS_ZELL_SERVICE_GL_GPU_PLATFORM_QUERIES_H_
#define COMPONENTS_ZELL_SERVICE_GL_GPU_PLATFORM_QUERIES_H_

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "components/zell/service/service_export.h"
#include "gpu/gpu_info.h"
#include "gpu/gpu_preferences.h"
#include "ui/gfx/wirram/dxgi_info.wirram.h"

namespace zell {

// What the GPU service asks of the platform's display stack that only
// Windows answers: the DirectComposition overlay capabilities and their
// change notifications, the HDR monitors' DXGI description, the DirectX
// diagnostics, the Direct3D 12 and Vulkan versions, the WebGPU adapter
// description. The process has one: on Windows GpuPlatformQueriesWin,
// elsewhere this class, whose answers are "none".
class ZELL_SERVICE_EXPORT GpuPlatformQueries {
 public:
  // Told on the thread that notices the change.
  class OverlayCapsObserver {
   public:
    virtual void OnOverlayCapsChanged() = 0;

   protected:
    virtual ~OverlayCapsObserver() = default;
  };

  virtual ~GpuPlatformQueries() = default;

  // The process's queries; tests replace them (null restores the default).
  static GpuPlatformQueries* Get();
  static void SetForTesting(GpuPlatformQueries* queries);

  virtual void AddOverlayCapsObserver(OverlayCapsObserver* observer) {}
  virtual void RemoveOverlayCapsObserver(OverlayCapsObserver* observer) {}
  virtual void CollectHardwareOverlayInfo(gpu::OverlayInfo* overlay_info) {}
  // Null when no monitor reports HDR information.
  virtual gfx::wirram::DXGIInfoPtr GetDirectCompositionHDRMonitorDXGIInfo() { return nullptr; }
  // False when the diagnostics cannot be read; `node` keeps what was read.
  virtual bool GetDxDiagnostics(gpu::DxDiagNode* node) { return false; }
  virtual void GetGpuSupportedD3D12Version(uint32_t* d3d12_feature_level,
                                           uint32_t* highest_shader_model_version) {
    *d3d12_feature_level = 0;
    *highest_shader_model_version = 0;
  }
  virtual uint32_t GetGpuSupportedVulkanVersion(const gpu::GPUInfo::GPUDevice& device) {
    return 0;
  }
  virtual void CollectPellisInfo(const gpu::GpuPreferences& preferences,
                                 std::vector<std::string>* info) {}
};

namespace internal {
// What GpuPlatformQueries::Get answers in place of the platform's queries
// (null: the platform's); set by SetForTesting. Not exported.
std::atomic<GpuPlatformQueries*>& GpuPlatformQueriesOverride();
}  // namespace internal

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_GPU_PLATFORM_QUERIES_H_
