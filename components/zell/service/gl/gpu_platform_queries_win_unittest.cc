#include "components/zell/service/gl/gpu_platform_queries_win.h"

#include <windows.h>

#include <d3d12.h>
#include <dxgi1_6.h>
#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversions.h"

// These queries ask wine's DXGI, Direct3D 12, DirectX diagnostics and
// Vulkan loader (which forwards to the host's Vulkan driver); under wine
// they answer only on an X display, which scripts/wine-x-run.sh gives them.
namespace zell {
namespace {

struct Adapter {
  std::string description;
  uint32_t vendor_id;
  uint32_t device_id;
  std::vector<std::wstring> outputs;
};

// DXGI's adapters and their outputs, as the system reports them.
std::vector<Adapter> DxgiAdapters() {
  std::vector<Adapter> adapters;
  IDXGIFactory1* factory = nullptr;
  if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory))))
    return adapters;
  IDXGIAdapter1* adapter = nullptr;
  for (UINT a = 0; factory->EnumAdapters1(a, &adapter) != DXGI_ERROR_NOT_FOUND; ++a) {
    DXGI_ADAPTER_DESC1 desc = {};
    adapter->GetDesc1(&desc);
    Adapter entry{base::WideToUTF8(desc.Description), desc.VendorId, desc.DeviceId, {}};
    IDXGIOutput* output = nullptr;
    for (UINT o = 0; adapter->EnumOutputs(o, &output) != DXGI_ERROR_NOT_FOUND; ++o) {
      DXGI_OUTPUT_DESC output_desc = {};
      output->GetDesc(&output_desc);
      entry.outputs.push_back(output_desc.DeviceName);
      output->Release();
    }
    adapters.push_back(entry);
    adapter->Release();
  }
  factory->Release();
  return adapters;
}

class GpuPlatformQueriesWinTest : public testing::Test {
 protected:
  void SetUp() override {
    adapters_ = DxgiAdapters();
    // Without a display wine's DXGI has no adapter.
    ASSERT_FALSE(adapters_.empty()) << "DXGI reports no adapter (no display?)";
  }

  std::vector<Adapter> adapters_;
  GpuPlatformQueriesWin queries_;
};

TEST_F(GpuPlatformQueriesWinTest, AreTheProcessQueries) {
  EXPECT_NE(nullptr, dynamic_cast<GpuPlatformQueriesWin*>(GpuPlatformQueries::Get()));
}

TEST_F(GpuPlatformQueriesWinTest, DxgiInfoListsEveryOutput) {
  std::vector<std::wstring> outputs;
  for (const Adapter& adapter : adapters_)
    outputs.insert(outputs.end(), adapter.outputs.begin(), adapter.outputs.end());
  gfx::wirram::DXGIInfoPtr info = queries_.GetDirectCompositionHDRMonitorDXGIInfo();
  ASSERT_EQ(outputs.empty(), !info);
  if (!info)
    return;
  ASSERT_EQ(outputs.size(), info->output_descs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(outputs[i], info->output_descs[i]->device_name);
    EXPECT_GE(info->output_descs[i]->max_luminance, info->output_descs[i]->min_luminance);
  }
}

// In a single-threaded apartment, as the information collection service
// asks, in a multithreaded one, and in none.
TEST_F(GpuPlatformQueriesWinTest, DiagnosticsNameTheAdapterDxgiReports) {
  struct Case {
    const char* apartment;
    DWORD mode;  // 0: none
  } cases[] = {{"single-threaded", COINIT_APARTMENTTHREADED},
               {"multithreaded", COINIT_MULTITHREADED},
               {"none", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apartment);
    if (c.mode) {
      ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, c.mode)));
    }
    gpu::DxDiagNode node;
    EXPECT_TRUE(queries_.GetDxDiagnostics(&node));
    if (c.mode)
      CoUninitialize();
    ASSERT_EQ(1u, node.children.count("DxDiag_SystemInfo"));
    ASSERT_EQ(1u, node.children.count("DxDiag_DisplayDevices"));
    const gpu::DxDiagNode& displays = node.children.at("DxDiag_DisplayDevices");
    ASSERT_FALSE(displays.children.empty());
    const gpu::DxDiagNode& first = displays.children.begin()->second;
    ASSERT_EQ(1u, first.values.count("szDescription"));
    EXPECT_FALSE(adapters_[0].description.empty());
    EXPECT_EQ(adapters_[0].description, first.values.at("szDescription"));
  }
  // The call left no apartment behind.
  EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  CoUninitialize();
}

TEST_F(GpuPlatformQueriesWinTest, D3D12VersionOfTheDefaultAdapter) {
  uint32_t feature_level = 1;
  uint32_t shader_model = 1;
  queries_.GetGpuSupportedD3D12Version(&feature_level, &shader_model);
  ID3D12Device* device = nullptr;
  const bool has_d3d12 = SUCCEEDED(D3D12CreateDevice(
      nullptr, D3D_FEATURE_LEVEL_11_0, __uuidof(ID3D12Device), reinterpret_cast<void**>(&device)));
  if (device)
    device->Release();
  if (!has_d3d12) {
    EXPECT_EQ(0u, feature_level);
    EXPECT_EQ(0u, shader_model);
    return;
  }
  const uint32_t levels[] = {0xb000, 0xb100, 0xc000, 0xc100, 0xc200};
  EXPECT_NE(std::end(levels), std::find(std::begin(levels), std::end(levels), feature_level))
      << std::hex << feature_level;
  EXPECT_GE(shader_model, 0x51u);
  EXPECT_LE(shader_model, 0x67u);
}

TEST_F(GpuPlatformQueriesWinTest, VulkanVersionOfTheAskedDevice) {
  // The host's software Vulkan driver (Mesa's, vendor id 0x10005) is the
  // one wine's loader forwards to.
  gpu::GPUInfo::GPUDevice software;
  software.vendor_id = 0x10005;
  software.device_id = 0;
  const uint32_t version = queries_.GetGpuSupportedVulkanVersion(software);
  EXPECT_GE(version, static_cast<uint32_t>(VK_API_VERSION_1_1)) << std::hex << version;

  gpu::GPUInfo::GPUDevice nobody;
  nobody.vendor_id = 0x1234;
  nobody.device_id = 0x5678;
  EXPECT_EQ(0u, queries_.GetGpuSupportedVulkanVersion(nobody));
}

}  // namespace
}  // namespace zell
