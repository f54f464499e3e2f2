/*
 * Checks GpuPlatformQueriesWin against what the same machine reports when asked directly: the
 * fixture lists DXGI's adapters and outputs, and the tests compare the queries' answers with that
 * list or with a device created on the spot. FailingFactory and FailingOutputsAdapter wrap the
 * system's DXGI objects and return chosen errors, so that broken enumerations can be tried on a
 * working system. The wrappers do not count references; their lifetime is managed by the test. The
 * Vulkan test also needs a particular software driver.
 */
#include "components/zell/service/gl/gpu_platform_queries_win.h"

#include <windows.h>

#include <d3d12.h>
#include <dxgi1_6.h>
#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversions.h"

// These queries ask wine's DXGI, Direct3D 12, DirectX diagnostics and
// Vulkan loader (which forwards to the host's Vulkan driver); under wine
// they answer only on an X display, which scripts/wine-x-run.sh gives them.
namespace zell {
namespace {

// The description is kept as UTF-8 to compare with the DxDiag text, the output names as wide
// strings to compare with device_name.
struct Adapter {
  std::string description;
  uint32_t vendor_id;
  uint32_t device_id;
  std::vector<std::wstring> outputs;
};

// DXGI's adapters and their outputs, as the system reports them.
std::vector<Adapter> DxgiAdapters() {
  // Uses plain DXGI calls and none of the tested code, so a mistake in the tested walk shows up as
  // a difference.
  std::vector<Adapter> adapters;
  IDXGIFactory1* factory = nullptr;
  // No factory gives an empty list, which SetUp turns into a failure.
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
      // The outputs keep DXGI's order, which the tests rely on when they compare by index.
      entry.outputs.push_back(output_desc.DeviceName);
      // An enumerated object comes with a reference of its own, given back once its data has been
      // copied.
      output->Release();
    }
    adapters.push_back(entry);
    adapter->Release();
  }
  factory->Release();
  return adapters;
}

// The IUnknown and IDXGIObject part of a fake `Interface` (derived from
// `Parent`) over a system object: owned by the test, it counts no
// references; its private data and parent are the system object's.
template <typename Interface, typename Parent>
class FakeOverSystemObject : public Interface {
 public:
  explicit FakeOverSystemObject(IDXGIObject* system) : system_(system) {}

  // Answers for the interface itself and the three it is built on here. Anything newer is refused
  // and not passed to the system object, whose own interface would bypass the fake.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualGUID(riid, __uuidof(IUnknown)) || IsEqualGUID(riid, __uuidof(IDXGIObject)) ||
        IsEqualGUID(riid, __uuidof(Parent)) || IsEqualGUID(riid, __uuidof(Interface))) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // A ComPtr in the tested code calls Release when it is done; the constant 1 means that this
  // destroys nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, UINT size, const void* data) override {
    return system_->SetPrivateData(guid, size, data);
  }
  HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID guid, const IUnknown* object) override {
    return system_->SetPrivateDataInterface(guid, object);
  }
  HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, UINT* size, void* data) override {
    return system_->GetPrivateData(guid, size, data);
  }
  HRESULT STDMETHODCALLTYPE GetParent(REFIID riid, void** parent) override {
    return system_->GetParent(riid, parent);
  }

 private:
  // Borrowed: the derived classes hold the same object under its own type and release it in their
  // destructors.
  IDXGIObject* const system_;
};

// The system's adapter, except that its output list fails at once with
// `error`.
class FailingOutputsAdapter : public FakeOverSystemObject<IDXGIAdapter1, IDXGIAdapter> {
 public:
  // Takes over the caller's reference to `adapter`, which the destructor gives back.
  FailingOutputsAdapter(IDXGIAdapter1* adapter, HRESULT error)
      : FakeOverSystemObject(adapter), adapter_(adapter), error_(error) {}
  ~FailingOutputsAdapter() { adapter_->Release(); }

  // Fails for every index and leaves the output pointer unwritten, so the tested loop has to stop
  // on the error at index 0.
  HRESULT STDMETHODCALLTYPE EnumOutputs(UINT, IDXGIOutput**) override { return error_; }
  HRESULT STDMETHODCALLTYPE GetDesc(DXGI_ADAPTER_DESC* desc) override {
    return adapter_->GetDesc(desc);
  }
  HRESULT STDMETHODCALLTYPE CheckInterfaceSupport(REFGUID guid, LARGE_INTEGER* version) override {
    return adapter_->CheckInterfaceSupport(guid, version);
  }
  HRESULT STDMETHODCALLTYPE GetDesc1(DXGI_ADAPTER_DESC1* desc) override {
    return adapter_->GetDesc1(desc);
  }

 private:
  IDXGIAdapter1* const adapter_;
  const HRESULT error_;
};

// Hands its reference to the caller, which passes it on to FailingFactory. On failure it returns
// null, and the caller has to check for that.
IDXGIFactory1* SystemFactory() {
  IDXGIFactory1* factory = nullptr;
  EXPECT_TRUE(SUCCEEDED(
      CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory))));
  return factory;
}

// The system's factory, except that its adapter list fails with `error`
// from index `fail_at` on, and, with `outputs_error`, every adapter's output
// list fails with that.
class FailingFactory : public FakeOverSystemObject<IDXGIFactory1, IDXGIFactory> {
 public:
  // Takes over the reference to `factory`. Passing S_OK as `outputs_error` leaves the adapters
  // unwrapped, because S_OK is 0 and tests as false in EnumAdapters1.
  FailingFactory(IDXGIFactory1* factory, UINT fail_at, HRESULT error, HRESULT outputs_error)
      : FakeOverSystemObject(factory),
        factory_(factory),
        fail_at_(fail_at),
        error_(error),
        outputs_error_(outputs_error) {}
  ~FailingFactory() { factory_->Release(); }

  // Passes through unchanged; the tested walk uses EnumAdapters1.
  HRESULT STDMETHODCALLTYPE EnumAdapters(UINT index, IDXGIAdapter** adapter) override {
    return factory_->EnumAdapters(index, adapter);
  }
  HRESULT STDMETHODCALLTYPE MakeWindowAssociation(HWND window, UINT flags) override {
    return factory_->MakeWindowAssociation(window, flags);
  }
  HRESULT STDMETHODCALLTYPE GetWindowAssociation(HWND* window) override {
    return factory_->GetWindowAssociation(window);
  }
  HRESULT STDMETHODCALLTYPE CreateSwapChain(IUnknown* device,
                                            DXGI_SWAP_CHAIN_DESC* desc,
                                            IDXGISwapChain** swap_chain) override {
    return factory_->CreateSwapChain(device, desc, swap_chain);
  }
  HRESULT STDMETHODCALLTYPE CreateSoftwareAdapter(HMODULE module, IDXGIAdapter** adapter) override {
    return factory_->CreateSoftwareAdapter(module, adapter);
  }
  HRESULT STDMETHODCALLTYPE EnumAdapters1(UINT index, IDXGIAdapter1** adapter) override {
    // With `fail_at` 1, index 0 goes through and 1, 2 and so on fail. UINT_MAX is never reached,
    // so the list then ends where the system's does.
    if (index >= fail_at_)
      return error_;  // Leaves *adapter as it was.
    IDXGIAdapter1* system = nullptr;
    const HRESULT result = factory_->EnumAdapters1(index, &system);
    // A failure of the system's own, such as the end of its list, goes through as it is: there is
    // no adapter to wrap.
    if (FAILED(result) || !outputs_error_) {
      *adapter = system;
      return result;
    }
    // The factory has to keep the wrapper alive, because Release on it frees nothing. It lasts
    // until the factory is destroyed, after the tested code has let go of it.
    adapters_.push_back(std::make_unique<FailingOutputsAdapter>(system, outputs_error_));
    *adapter = adapters_.back().get();
    return result;
  }
  WINBOOL STDMETHODCALLTYPE IsCurrent() override { return factory_->IsCurrent(); }

 private:
  IDXGIFactory1* const factory_;
  const UINT fail_at_;
  const HRESULT error_;
  const HRESULT outputs_error_;
  std::vector<std::unique_ptr<FailingOutputsAdapter>> adapters_;
};

class GpuPlatformQueriesWinTest : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests may use adapters_[0]
  // without a check.
  void SetUp() override {
    adapters_ = DxgiAdapters();
    // Without a display wine's DXGI has no adapter.
    ASSERT_FALSE(adapters_.empty()) << "DXGI reports no adapter (no display?)";
  }

  std::vector<Adapter> adapters_;
  GpuPlatformQueriesWin queries_;
};

// Callers reach the queries through GpuPlatformQueries::Get(), so the object there must be of the
// class the other tests exercise.
TEST_F(GpuPlatformQueriesWinTest, AreTheProcessQueries) {
  EXPECT_NE(nullptr, dynamic_cast<GpuPlatformQueriesWin*>(GpuPlatformQueries::Get()));
}

TEST_F(GpuPlatformQueriesWinTest, DxgiInfoListsEveryOutput) {
  // Joins the lists in adapter order, as the query walks them: outputs A, B on the first adapter
  // and C on the second give A, B, C.
  std::vector<std::wstring> outputs;
  for (const Adapter& adapter : adapters_)
    outputs.insert(outputs.end(), adapter.outputs.begin(), adapter.outputs.end());
  gfx::wirram::DXGIInfoPtr info = queries_.GetDirectCompositionHDRMonitorDXGIInfo();
  // No outputs must give null, and at least one output must give an answer.
  ASSERT_EQ(outputs.empty(), !info);
  if (!info)
    return;
  ASSERT_EQ(outputs.size(), info->output_descs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(outputs[i], info->output_descs[i]->device_name);
    EXPECT_GE(info->output_descs[i]->max_luminance, info->output_descs[i]->min_luminance);
  }
}

// An enumeration that fails with anything but DXGI_ERROR_NOT_FOUND ends
// there, with what was listed before it.
TEST_F(GpuPlatformQueriesWinTest, DxgiInfoEndsAtAFailedEnumeration) {
  const struct {
    const char* name;
    UINT adapters_fail_at;
    HRESULT error;
    HRESULT outputs_error;
    // Whether the first adapter's outputs are expected; otherwise nothing is, and the answer must
    // be null.
    bool first_adapters_outputs;
  } cases[] = {
      {"adapter list fails at once", 0, E_FAIL, S_OK, false},
      {"adapter list fails after the first", 1, DXGI_ERROR_INVALID_CALL, S_OK, true},
      {"output lists fail", UINT_MAX, S_OK, E_OUTOFMEMORY, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IDXGIFactory1* system = SystemFactory();
    ASSERT_TRUE(system);
    FailingFactory factory(system, c.adapters_fail_at, c.error, c.outputs_error);
    gfx::wirram::DXGIInfoPtr info = GpuPlatformQueriesWin::DXGIInfoOfFactory(&factory);
    const std::vector<std::wstring> expected =
        c.first_adapters_outputs ? adapters_[0].outputs : std::vector<std::wstring>();
    // The expected list is also empty in the second case if the first adapter drives no output,
    // and null is then the right answer.
    ASSERT_EQ(expected.empty(), !info);
    if (!info)
      continue;
    ASSERT_EQ(expected.size(), info->output_descs.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(expected[i], info->output_descs[i]->device_name);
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
    // A fresh node for each case, so that nothing read earlier can satisfy the checks.
    gpu::DxDiagNode node;
    EXPECT_TRUE(queries_.GetDxDiagnostics(&node));
    if (c.mode)
      CoUninitialize();
    // Presence is asserted first, as at() on a missing key would throw.
    ASSERT_EQ(1u, node.children.count("DxDiag_SystemInfo"));
    ASSERT_EQ(1u, node.children.count("DxDiag_DisplayDevices"));
    const gpu::DxDiagNode& displays = node.children.at("DxDiag_DisplayDevices");
    ASSERT_FALSE(displays.children.empty());
    const gpu::DxDiagNode& first = displays.children.begin()->second;
    ASSERT_EQ(1u, first.values.count("szDescription"));
    // Guards the next comparison, which would otherwise pass on two empty strings.
    EXPECT_FALSE(adapters_[0].description.empty());
    EXPECT_EQ(adapters_[0].description, first.values.at("szDescription"));
  }
  // The call left no apartment behind.
  EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  // The S_OK above is the proof: a thread still in the multithreaded apartment would get S_FALSE,
  // one still in a single-threaded apartment RPC_E_CHANGED_MODE. This call balances the probe.
  CoUninitialize();
}

TEST_F(GpuPlatformQueriesWinTest, D3D12VersionOfTheDefaultAdapter) {
  // Starting from 1 shows that the query writes the zeros itself when there is no device.
  uint32_t feature_level = 1;
  uint32_t shader_model = 1;
  queries_.GetGpuSupportedD3D12Version(&feature_level, &shader_model);
  ID3D12Device* device = nullptr;
  // The same question asked directly, with the default adapter and 11_0 as the minimum, decides
  // which answers are expected.
  const bool has_d3d12 = SUCCEEDED(D3D12CreateDevice(
      nullptr, D3D_FEATURE_LEVEL_11_0, __uuidof(ID3D12Device), reinterpret_cast<void**>(&device)));
  if (device)
    device->Release();
  if (!has_d3d12) {
    EXPECT_EQ(0u, feature_level);
    EXPECT_EQ(0u, shader_model);
    return;
  }
  // Levels 11_0, 11_1, 12_0, 12_1 and 12_2, the ones the query can answer. A 0 here would mean
  // that the query failed although a device can be created.
  const uint32_t levels[] = {0xb000, 0xb100, 0xc000, 0xc100, 0xc200};
  EXPECT_NE(std::end(levels), std::find(std::begin(levels), std::end(levels), feature_level))
      << std::hex << feature_level;
  // Models 5.1 and 6.7 are the two ends of the list the query tries.
  EXPECT_GE(shader_model, 0x51u);
  EXPECT_LE(shader_model, 0x67u);
}

TEST_F(GpuPlatformQueriesWinTest, VulkanVersionOfTheAskedDevice) {
  // The host's software Vulkan driver (Mesa's, vendor id 0x10005) is the
  // one wine's loader forwards to.
  gpu::GPUInfo::GPUDevice software;
  software.vendor_id = 0x10005;
  // Both ids are compared, so 0 is a value to match and not a wildcard.
  software.device_id = 0;
  const uint32_t version = queries_.GetGpuSupportedVulkanVersion(software);
  EXPECT_GE(version, static_cast<uint32_t>(VK_API_VERSION_1_1)) << std::hex << version;

  // Ids that no installed device is expected to have, so the search runs to its end and leaves 0.
  gpu::GPUInfo::GPUDevice nobody;
  nobody.vendor_id = 0x1234;
  nobody.device_id = 0x5678;
  EXPECT_EQ(0u, queries_.GetGpuSupportedVulkanVersion(nobody));
}

}  // namespace
}  // namespace zell
