#ifndef COMPONENTS_ZELL_SERVICE_GL_GPU_PLATFORM_QUERIES_WIN_H_
#define COMPONENTS_ZELL_SERVICE_GL_GPU_PLATFORM_QUERIES_WIN_H_

#include <cstdint>

#include "components/zell/service/gl/gpu_platform_queries.h"
#include "components/zell/service/service_export.h"

struct IDXGIFactory1;

namespace zell {

// Windows' answers: the DXGI outputs of every adapter, the DirectX
// diagnostics (system and display devices), the Direct3D 12 feature level
// and shader model of the default adapter, and the Vulkan version of a GPU
// through the Vulkan loader. d3d12.dll and vulkan-1.dll are loaded when
// asked, so a machine without them answers "none". The DirectComposition
// overlay capabilities keep the defaults: nothing here reads them.
class ZELL_SERVICE_EXPORT GpuPlatformQueriesWin : public GpuPlatformQueries {
 public:
  GpuPlatformQueriesWin();
  ~GpuPlatformQueriesWin() override;

  // GpuPlatformQueries:
  gfx::wirram::DXGIInfoPtr GetDirectCompositionHDRMonitorDXGIInfo() override;
  bool GetDxDiagnostics(gpu::DxDiagNode* node) override;
  void GetGpuSupportedD3D12Version(uint32_t* d3d12_feature_level,
                                   uint32_t* highest_shader_model_version) override;
  uint32_t GetGpuSupportedVulkanVersion(const gpu::GPUInfo::GPUDevice& device) override;

  // The outputs of the adapters `factory` enumerates, as
  // GetDirectCompositionHDRMonitorDXGIInfo answers them; none without an
  // output. An enumeration ends at its first failure, whatever the error.
  static gfx::wirram::DXGIInfoPtr DXGIInfoOfFactory(IDXGIFactory1* factory);

 private:
  // In a COM apartment.
  bool ReadDxDiagnostics(gpu::DxDiagNode* node);
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_GPU_PLATFORM_QUERIES_WIN_H_
