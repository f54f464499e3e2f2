/*
 * Answers questions about the GPU by asking DXGI, DxDiag, Direct3D 12 and the Vulkan loader afresh
 * on each call; no result is kept in between. Failure shows in the answer itself: a null pointer,
 * false, zeros or version 0. DXGIInfoOfFactory walks the outputs of whatever factory it is given,
 * and GetDxDiagnostics puts a COM apartment around ReadDxDiagnostics, which hands its containers
 * to the recursive ReadDxDiagContainer. The Direct3D 12 and Vulkan functions are looked up by name
 * in DLLs loaded for the call.
 */
#include "components/zell/service/gl/gpu_platform_queries_win.h"

#include <windows.h>
#include <wrl/client.h>

#include <d3d12.h>
#include <dxgi1_6.h>
#include <vulkan/vulkan_core.h>
// The diagnostics provider's class and interface ids are defined here.
#include <initguid.h>
#include <dxdiag.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"

namespace zell {
namespace {

using Microsoft::WRL::ComPtr;

// The diagnostics containers that describe the machine and its displays.
constexpr const wchar_t* kDxDiagContainers[] = {L"DxDiag_SystemInfo", L"DxDiag_DisplayDevices"};
// Deeper containers are not read (the tree is a few levels deep).
constexpr int kMaxDxDiagDepth = 8;

// A string variant is read straight from its BSTR, where a null pointer counts as the empty
// string. Other types go through VariantChangeType, so an integer 42 becomes "42"; a type that
// cannot be converted gives an empty string and no error.
std::string VariantText(const VARIANT& value) {
  if (value.vt == VT_BSTR)
    return value.bstrVal ? base::WideToUTF8(value.bstrVal) : std::string();
  VARIANT text;
  // VariantClear below looks at the type even when the conversion failed, so the variant has to
  // start out as VT_EMPTY.
  VariantInit(&text);
  std::string result;
  if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR)) &&
      text.bstrVal)
    result = base::WideToUTF8(text.bstrVal);
  // Frees the string that the conversion allocated; `value` stays the caller's to clear.
  VariantClear(&text);
  return result;
}

// Reads the container's properties into node->values, then its children into node->children, one
// level down. What cannot be read is skipped without a report, so the node may be partial.
// `container` is borrowed and must not be null.
void ReadDxDiagContainer(IDxDiagContainer* container, gpu::DxDiagNode* node, int depth) {
  DWORD props = 0;
  if (SUCCEEDED(container->GetNumberOfProps(&props))) {
    for (DWORD i = 0; i < props; ++i) {
      // A name that does not fit here with its terminator makes the enumeration call fail, and
      // that property is left out.
      wchar_t name[256];
      if (FAILED(container->EnumPropNames(i, name, std::size(name))))
        continue;
      VARIANT value;
      VariantInit(&value);
      // A property that cannot be fetched gets no entry, while one that cannot be turned into text
      // gets an empty one.
      if (SUCCEEDED(container->GetProp(name, &value)))
        node->values[base::WideToUTF8(name)] = VariantText(value);
      VariantClear(&value);
    }
  }
  // The check comes after the properties: a container at depth 8 still has its values read, but
  // not its children. The top containers start at depth 1, so at most eight levels are stored.
  if (depth >= kMaxDxDiagDepth)
    return;
  DWORD children = 0;
  if (FAILED(container->GetNumberOfChildContainers(&children)))
    return;
  for (DWORD i = 0; i < children; ++i) {
    wchar_t name[256];
    // Declared inside the loop so that it starts out null: GetAddressOf does not release a pointer
    // that is already held.
    ComPtr<IDxDiagContainer> child;
    if (FAILED(container->EnumChildContainerNames(i, name, std::size(name))) ||
        FAILED(container->GetChildContainer(name, child.GetAddressOf())) || !child)
      continue;
    // Indexing creates the child's node before the recursion fills it, so a child whose own reads
    // fail still appears, empty.
    ReadDxDiagContainer(child.Get(), &node->children[base::WideToUTF8(name)], depth + 1);
  }
}

// A DLL's export, to be cast to its own function type.
void* ProcAddress(HMODULE module, const char* name) {
  // Null when the module has no such export, so callers test the result before they call it.
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

// The Vulkan loader's entry points, found through vkGetInstanceProcAddr.
template <typename Function>
Function VulkanFunction(PFN_vkGetInstanceProcAddr get, VkInstance instance, const char* name) {
  // With a null instance the loader resolves global functions such as vkCreateInstance; functions
  // that work on an instance or a physical device need the created instance. A name it cannot
  // resolve gives null.
  return reinterpret_cast<Function>(get(instance, name));
}

}  // namespace

GpuPlatformQueriesWin::GpuPlatformQueriesWin() = default;
GpuPlatformQueriesWin::~GpuPlatformQueriesWin() = default;

gfx::wirram::DXGIInfoPtr GpuPlatformQueriesWin::GetDirectCompositionHDRMonitorDXGIInfo() {
  ComPtr<IDXGIFactory1> factory;
  if (FAILED(CreateDXGIFactory1(IID_PPV_ARGS(&factory))))
    return nullptr;
  return DXGIInfoOfFactory(factory.Get());
}

// static
gfx::wirram::DXGIInfoPtr GpuPlatformQueriesWin::DXGIInfoOfFactory(IDXGIFactory1* factory) {
  auto info = gfx::wirram::DXGIInfo::New();
  // DXGI_ERROR_NOT_FOUND ends a list; any other failure leaves nothing to
  // ask either.
  for (UINT a = 0;; ++a) {
    ComPtr<IDXGIAdapter1> adapter;
    // A success that yields no adapter ends the loop too, as there would be nothing to ask for
    // outputs.
    if (FAILED(factory->EnumAdapters1(a, adapter.GetAddressOf())) || !adapter)
      break;
    for (UINT o = 0;; ++o) {
      ComPtr<IDXGIOutput> output;
      if (FAILED(adapter->EnumOutputs(o, output.GetAddressOf())) || !output)
        break;
      ComPtr<IDXGIOutput6> output6;
      DXGI_OUTPUT_DESC1 desc = {};
      // GetDesc1 needs IDXGIOutput6. An output without it is passed over and the walk goes on with
      // the next one.
      if (FAILED(output.As(&output6)) ||
          FAILED(output6->GetDesc1(&desc)))
        continue;
      auto output_desc = gfx::wirram::DXGIOutputDesc::New();
      output_desc->device_name = desc.DeviceName;
      // HDR counts as on while the desktop uses full-range RGB with the ST 2084 curve and BT.2020
      // primaries; any other colour space reads as off.
      output_desc->hdr_enabled = desc.ColorSpace == DXGI_COLOR_SPACE_RGB_FULL_G2084_NONE_P2020;
      // The primaries and the white point are CIE xy pairs: index 0 is x, index 1 is y.
      output_desc->primaries.fRX = desc.RedPrimary[0];
      output_desc->primaries.fRY = desc.RedPrimary[1];
      output_desc->primaries.fGX = desc.GreenPrimary[0];
      output_desc->primaries.fGY = desc.GreenPrimary[1];
      output_desc->primaries.fBX = desc.BluePrimary[0];
      output_desc->primaries.fBY = desc.BluePrimary[1];
      output_desc->primaries.fWX = desc.WhitePoint[0];
      output_desc->primaries.fWY = desc.WhitePoint[1];
      // DXGI gives luminance in nits, and the values are passed on unscaled.
      output_desc->min_luminance = desc.MinLuminance;
      output_desc->max_luminance = desc.MaxLuminance;
      output_desc->max_full_frame_luminance = desc.MaxFullFrameLuminance;
      info->output_descs.push_back(std::move(output_desc));
    }
  }
  // Callers test for null to learn that there is no output, so an empty list is never returned.
  if (info->output_descs.empty())
    return nullptr;
  return info;
}

bool GpuPlatformQueriesWin::GetDxDiagnostics(gpu::DxDiagNode* node) {
  // The caller's runner is meant to be in a single-threaded apartment; a
  // thread in none enters one for the call (and leaves it after), one in a
  // multithreaded apartment stays there.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, for a thread already in a single-threaded apartment, is a success too and must be
  // balanced. RPC_E_CHANGED_MODE, for one in the multithreaded apartment, is a failure and must
  // not be, or the thread would lose an apartment that was entered elsewhere.
  const bool entered_com = SUCCEEDED(com);
  // The work sits in a function of its own so that its COM pointers are released on return, before
  // CoUninitialize can tear the apartment down.
  const bool read = ReadDxDiagnostics(node);
  if (entered_com)
    CoUninitialize();
  return read;
}

// False when the provider or the root container cannot be had, or when a named container is
// missing. In the last case the node still holds what the other container gave.
bool GpuPlatformQueriesWin::ReadDxDiagnostics(gpu::DxDiagNode* node) {
  ComPtr<IDxDiagProvider> provider;
  if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IDxDiagProvider,
                              reinterpret_cast<void**>(provider.GetAddressOf()))))
    return false;
  DXDIAG_INIT_PARAMS params = {};
  params.dwSize = sizeof(params);
  params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
  // With TRUE, DxDiag may go online to update certificates while it checks driver signatures.
  params.bAllowWHQLChecks = FALSE;
  ComPtr<IDxDiagContainer> root;
  if (FAILED(provider->Initialize(&params)) ||
      FAILED(provider->GetRootContainer(root.GetAddressOf())))
    return false;
  bool read_all = true;
  for (const wchar_t* name : kDxDiagContainers) {
    ComPtr<IDxDiagContainer> container;
    if (FAILED(root->GetChildContainer(name, container.GetAddressOf())) || !container) {
      read_all = false;
      continue;
    }
    ReadDxDiagContainer(container.Get(), &node->children[base::WideToUTF8(name)], 1);
  }
  return read_all;
}

// Both outputs are zeroed first, so a missing DLL, entry point or device leaves 0 and 0. The two
// answers are independent: one query can fail and keep its 0 while the other succeeds.
void GpuPlatformQueriesWin::GetGpuSupportedD3D12Version(uint32_t* d3d12_feature_level,
                                                        uint32_t* highest_shader_model_version) {
  *d3d12_feature_level = 0;
  *highest_shader_model_version = 0;
  HMODULE d3d12 = LoadLibraryW(L"d3d12.dll");
  if (!d3d12)
    return;
  auto create_device =
      reinterpret_cast<PFN_D3D12_CREATE_DEVICE>(ProcAddress(d3d12, "D3D12CreateDevice"));
  ComPtr<ID3D12Device> device;
  // A null adapter means the default one. 11_0 is the lowest level accepted, so a GPU below it
  // gives no device and reads as 0.
  if (create_device && SUCCEEDED(create_device(nullptr, D3D_FEATURE_LEVEL_11_0,
                                               IID_PPV_ARGS(&device)))) {
    // Highest first; levels and models the headers may not name yet by
    // their numbers (12_2, 6_7 ... 6_1).
    const D3D_FEATURE_LEVEL levels[] = {
        static_cast<D3D_FEATURE_LEVEL>(0xc200), D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0,
        D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0};
    // The runtime picks the highest level in the list that the device supports: on a 12_1 device
    // it answers 0xc100, although 12_2 stands first.
    D3D12_FEATURE_DATA_FEATURE_LEVELS feature_levels = {};
    feature_levels.NumFeatureLevels = std::size(levels);
    feature_levels.pFeatureLevelsRequested = levels;
    if (SUCCEEDED(device->CheckFeatureSupport(D3D12_FEATURE_FEATURE_LEVELS, &feature_levels,
                                              sizeof(feature_levels))))
      *d3d12_feature_level = feature_levels.MaxSupportedFeatureLevel;
    // A runtime refuses a model newer than it knows: ask from the newest
    // down.
    for (uint32_t model : {0x67u, 0x66u, 0x65u, 0x64u, 0x63u, 0x62u, 0x61u, 0x60u, 0x51u}) {
      // The model passed in is a ceiling, which the call lowers to what the device supports: asked
      // for 0x67 on a device with model 6.5, it answers 0x65. If 0x67 is refused, the next
      // question is 0x66.
      D3D12_FEATURE_DATA_SHADER_MODEL shader_model = {static_cast<D3D_SHADER_MODEL>(model)};
      if (SUCCEEDED(device->CheckFeatureSupport(D3D12_FEATURE_SHADER_MODEL, &shader_model,
                                                sizeof(shader_model)))) {
        *highest_shader_model_version = shader_model.HighestShaderModel;
        // The first accepted question already holds the highest model; a lower ceiling could only
        // cut the answer short.
        break;
      }
    }
  }
  FreeLibrary(d3d12);
}

// Creates a short-lived instance, finds the physical device whose vendor and device ids both
// match, and answers its version in Vulkan's packed form. 0 means no loader, no instance or no
// match. Of two identical GPUs the first one listed answers.
uint32_t GpuPlatformQueriesWin::GetGpuSupportedVulkanVersion(
    const gpu::GPUInfo::GPUDevice& device) {
  HMODULE loader = LoadLibraryW(L"vulkan-1.dll");
  if (!loader)
    return 0;
  uint32_t version = 0;
  auto get =
      reinterpret_cast<PFN_vkGetInstanceProcAddr>(ProcAddress(loader, "vkGetInstanceProcAddr"));
  auto enumerate_version =
      get ? VulkanFunction<PFN_vkEnumerateInstanceVersion>(get, nullptr,
                                                           "vkEnumerateInstanceVersion")
          : nullptr;
  auto create_instance =
      get ? VulkanFunction<PFN_vkCreateInstance>(get, nullptr, "vkCreateInstance") : nullptr;
  // A 1.0 loader has no version query.
  uint32_t instance_version = VK_API_VERSION_1_0;
  if (enumerate_version && enumerate_version(&instance_version) != VK_SUCCESS)
    instance_version = VK_API_VERSION_1_0;
  VkApplicationInfo application = {};
  application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  // Asks for no more than the loader offers, because a 1.0 implementation may refuse a higher
  // version and create no instance.
  application.apiVersion = instance_version;
  VkInstanceCreateInfo create_info = {};
  create_info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  create_info.pApplicationInfo = &application;
  VkInstance instance = VK_NULL_HANDLE;
  if (create_instance && create_instance(&create_info, nullptr, &instance) == VK_SUCCESS) {
    auto enumerate_devices =
        VulkanFunction<PFN_vkEnumeratePhysicalDevices>(get, instance, "vkEnumeratePhysicalDevices");
    auto properties = VulkanFunction<PFN_vkGetPhysicalDeviceProperties>(
        get, instance, "vkGetPhysicalDeviceProperties");
    uint32_t count = 0;
    // The first call asks for the count alone; the second fills the array.
    if (enumerate_devices && properties &&
        enumerate_devices(instance, &count, nullptr) == VK_SUCCESS && count > 0) {
      std::vector<VkPhysicalDevice> devices(count);
      // The comparison also lets VK_INCOMPLETE through, a positive code for a list that grew
      // between the two calls; errors are negative.
      if (enumerate_devices(instance, &count, devices.data()) >= VK_SUCCESS) {
        // The second call may write fewer devices than were counted, and the entries past `count`
        // would be null handles.
        devices.resize(count);
        for (VkPhysicalDevice physical : devices) {
          VkPhysicalDeviceProperties props = {};
          properties(physical, &props);
          if (props.vendorID == device.vendor_id && props.deviceID == device.device_id) {
            // What an instance of this loader can use of the device.
            version = std::min(props.apiVersion, instance_version);
            // Packed versions compare as plain numbers: a 1.3 device (0x403000) under a 1.1 loader
            // (0x401000) gives 0x401000.
            break;
          }
        }
      }
    }
    // The instance has to go before the loader is unloaded, since the code that destroys it lives
    // there.
    if (auto destroy = VulkanFunction<PFN_vkDestroyInstance>(get, instance, "vkDestroyInstance"))
      destroy(instance, nullptr);
  }
  FreeLibrary(loader);
  return version;
}

}  // namespace zell
