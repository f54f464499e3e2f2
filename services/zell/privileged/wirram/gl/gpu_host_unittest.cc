// The GPU host and info-collection interfaces over real pipes, with the GPU
// information records they carry: GPU information with and without Vulkan
// information, a DirectX diagnostics tree three levels deep, the context
// lost reason's conversion and text, and what validation refuses.

#include <stdint.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/gl/gpu_host.wirram.h"
#include "services/zell/privileged/wirram/gl/info_collection_gpu_service.wirram.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell::wirram {
namespace {

using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::test::DispatchForReply;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::test::ScopedValidationReportCapture;

gpu::wirram::DxDiagNodePtr Node(const std::string& value) {
  auto node = gpu::wirram::DxDiagNode::New();
  node->values["v"] = value;
  return node;
}

// Three levels: root, "display" and "devices" below it, "adapter" below that.
gpu::wirram::DxDiagNodePtr Tree() {
  auto adapter = Node("3");
  auto devices = Node("2");
  devices->children["adapter"] = std::move(adapter);
  auto root = Node("1");
  root->children["devices"] = std::move(devices);
  root->children["display"] = gpu::wirram::DxDiagNode::New();
  return root;
}

gpu::wirram::VulkanInfoPtr Vulkan() {
  auto properties = gpu::wirram::VkPhysicalDeviceProperties::New();
  properties->device_name = "device";
  properties->device_type = 2;
  properties->pipeline_cache_uuid.assign(16, 0xAB);
  properties->limits = gpu::wirram::VkPhysicalDeviceLimits::New();
  properties->limits->max_compute_work_group_count = {1, 2, 3};
  properties->limits->max_compute_work_group_size = {4, 5, 6};
  properties->limits->max_viewport_dimensions = {7, 8};
  properties->limits->viewport_bounds_range = {-1.0f, 1.0f};
  properties->limits->point_size_range = {1.0f, 64.0f};
  properties->limits->line_width_range = {1.0f, 8.0f};
  properties->limits->non_coherent_atom_size = 1ull << 40;
  properties->sparse_properties = gpu::wirram::VkPhysicalDeviceSparseProperties::New();
  auto device = gpu::wirram::VulkanPhysicalDeviceInfo::New();
  device->properties = std::move(properties);
  device->features = gpu::wirram::VkPhysicalDeviceFeatures::New();
  device->features->inherited_queries = true;
  device->feature_protected_memory = true;
  device->queue_families.push_back(gpu::wirram::VkQueueFamilyProperties::New(
      7u, 2u, 64u, gpu::wirram::VkExtent3D::New(1u, 1u, 1u)));
  auto info = gpu::wirram::VulkanInfo::New();
  info->api_version = 0x401000;
  info->instance_extensions.push_back(
      gpu::wirram::VkExtensionProperties::New(std::string(255, 'x'), 3u));
  info->enabled_instance_extensions = {"VK_KHR_surface"};
  info->physical_devices.push_back(std::move(device));
  return info;
}

gpu::wirram::GpuInfoPtr GpuInfo(bool with_vulkan) {
  auto info = gpu::wirram::GpuInfo::New();
  info->gpu = gpu::wirram::GpuDevice::New();
  info->gpu->luid = gpu::wirram::Luid::New(-2, 3u);
  info->gpu->gpu_preference = static_cast<gl::GpuPreference>(7);
  info->secondary_gpus.push_back(info->gpu.Clone());
  info->dx_diagnostics = Tree();
  info->overlay_info = gpu::wirram::OverlayInfo::New(
      true, true, gpu::wirram::OverlaySupport::SCALING, gpu::wirram::OverlaySupport::DIRECT,
      gpu::wirram::OverlaySupport::NONE, gpu::wirram::OverlaySupport::SOFTWARE);
  info->video_decode_accelerator_supported_profiles.push_back(
      gpu::wirram::VideoDecodeAcceleratorSupportedProfile::New(
          gpu::wirram::VideoCodecProfile::AV1PROFILE_PROFILE_MAIN, gfx::Size(4096, 2160),
          gfx::Size(16, 16), false));
  info->image_decode_accelerator_supported_profiles.push_back(
      gpu::wirram::ImageDecodeAcceleratorSupportedProfile::New(
          gpu::wirram::ImageDecodeAcceleratorType::kJpeg, gfx::Size(1, 1), gfx::Size(8192, 8192),
          std::vector<gpu::wirram::ImageDecodeAcceleratorSubsampling>{
              gpu::wirram::ImageDecodeAcceleratorSubsampling::k420,
              gpu::wirram::ImageDecodeAcceleratorSubsampling::k444}));
  info->subpixel_font_rendering = true;
  info->visibility_callback_call_count = 9;
  if (with_vulkan)
    info->vulkan_info = Vulkan();
  return info;
}

gpu::wirram::GpuFeatureInfoPtr FeatureInfo() {
  auto info = gpu::wirram::GpuFeatureInfo::New();
  info->status_values.assign(12, gpu::kGpuFeatureStatusBlocklisted);
  info->applied_gpu_blocklist_entries = {"entry"};
  return info;
}

class Host : public GpuHost {
 public:
  void DidInitialize(gpu::wirram::GpuInfoPtr info, gpu::wirram::GpuFeatureInfoPtr features,
                     gpu::wirram::GpuInfoPtr second, gpu::wirram::GpuFeatureInfoPtr second_features,
                     const gfx::GpuExtraInfo& extra) override {
    Log("DidInitialize");
    gpu_info = std::move(info);
    feature_info = std::move(features);
    second_info = std::move(second);
    second_feature_info = std::move(second_features);
    extra_info = extra;
  }
  void DidFailInitialize() override { Log("DidFailInitialize"); }
  void DidCreateContextSuccessfully() override { Log("DidCreateContextSuccessfully"); }
  void DidCreateOffscreenContext(url::wirram::UrlPtr u) override {
    Log("DidCreateOffscreenContext");
    url = u->url;
  }
  void DidDestroyOffscreenContext(url::wirram::UrlPtr) override { Log("DidDestroyOffscreenContext"); }
  void DidDestroyChannel(int32_t id) override {
    Log("DidDestroyChannel");
    client_id = id;
  }
  void DidDestroyAllChannels() override { Log("DidDestroyAllChannels"); }
  void DidLoseContext(bool off, gpu::error::ContextLostReason r, url::wirram::UrlPtr) override {
    Log("DidLoseContext");
    offscreen = off;
    reason = r;
  }
  void DidUpdateGPUInfo(gpu::wirram::GpuInfoPtr info) override {
    Log("DidUpdateGPUInfo");
    gpu_info = std::move(info);
  }
  void DidUpdateOverlayInfo(const gpu::wirram::OverlayInfoPtr& info) override {
    Log("DidUpdateOverlayInfo");
    overlay = info.Clone();
  }
  void DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr info) override {
    Log("DidUpdateDXGIInfo");
    dxgi = std::move(info);
  }
  void DisableGpuCompositing() override { Log("DisableGpuCompositing"); }
  void GetIsolationKey(int32_t, tressle::wirram::WebGPUExecutionContextTokenPtr token,
                       GetIsolationKeyCallback callback) override {
    Log("GetIsolationKey");
    const auto& value = token->is_document_token() ? token->get_document_token()->value
                                                   : token->get_dedicated_worker_token()->value;
    std::move(callback).Run((token->is_document_token() ? "doc:" : "worker:") + value.ToString());
  }
  void StoreBlobToDisk(const gpu::GpuDiskCacheHandle& h, const std::string& k,
                       const std::string& blob) override {
    Log("StoreBlobToDisk");
    handle = h;
    key = k;
  }
  void RecordLogMessage(int32_t severity, const std::string& header,
                        const std::string& message) override {
    Log("RecordLogMessage");
    log_line = header + message;
  }

  void Log(const char* m) { calls.push_back(m); }
  std::vector<std::string> calls;
  gpu::wirram::GpuInfoPtr gpu_info;
  gpu::wirram::GpuFeatureInfoPtr feature_info;
  gpu::wirram::GpuInfoPtr second_info;
  gpu::wirram::GpuFeatureInfoPtr second_feature_info;
  gfx::GpuExtraInfo extra_info;
  std::string url;
  int32_t client_id = 0;
  bool offscreen = true;
  gpu::error::ContextLostReason reason = gpu::error::kGuilty;
  gpu::wirram::OverlayInfoPtr overlay;
  gfx::wirram::DXGIInfoPtr dxgi;
  std::optional<gpu::GpuDiskCacheHandle> handle;
  std::string key;
  std::string log_line;
};

class Forwarder : public GpuHostInterceptorForTesting {
 public:
  explicit Forwarder(GpuHost* target) : target_(target) {}
  GpuHost* GetForwardingInterface() override { return target_; }

 private:
  GpuHost* target_;
};

url::wirram::UrlPtr Url(const std::string& text) {
  auto url = url::wirram::Url::New();
  url->url = text;
  return url;
}

class GpuHostModuleTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
};

TEST_F(GpuHostModuleTest, EveryMethodReachesTheHost) {
  Host host;
  Forwarder forwarder(&host);
  wirra::Remote<GpuHost> remote;
  wirra::Receiver<GpuHost> receiver(&forwarder, remote.BindNewPipeAndPassReceiver());
  gfx::GpuExtraInfo extra;
  extra.slant_features.push_back({"name", "category", "description", "bug", "status", "condition"});
  remote->DidInitialize(GpuInfo(true), FeatureInfo(), nullptr, nullptr, extra);
  remote->DidFailInitialize();
  remote->DidCreateContextSuccessfully();
  remote->DidCreateOffscreenContext(Url("https://a.test/"));
  remote->DidDestroyOffscreenContext(Url("https://a.test/"));
  remote->DidDestroyChannel(17);
  remote->DidDestroyAllChannels();
  remote->DidLoseContext(false, static_cast<gpu::error::ContextLostReason>(9), Url(""));
  remote->DidUpdateGPUInfo(GpuInfo(false));
  remote->DidUpdateOverlayInfo(gpu::wirram::OverlayInfo::New());
  std::vector<gfx::wirram::DXGIOutputDescPtr> outputs;
  outputs.push_back(gfx::wirram::DXGIOutputDesc::New(L"\\\\.\\DISPLAY1", true,
                                                     KvColorSpacePrimaries(), 0.1f, 600.0f, 400.0f));
  remote->DidUpdateDXGIInfo(gfx::wirram::DXGIInfo::New(std::move(outputs)));
  remote->DisableGpuCompositing();
  const base::UnguessableToken token = base::UnguessableToken::Create();
  std::string key;
  remote->GetIsolationKey(
      1,
      tressle::wirram::WebGPUExecutionContextToken::NewDedicatedWorkerToken(
          tressle::wirram::DedicatedWorkerToken::New(token)),
      base::BindOnce([](std::string* out, const std::string& k) { *out = k; }, &key));
  // A GL shader handle with its invalid value travels with that value.
  remote->StoreBlobToDisk(gpu::GpuDiskCacheGlShaderHandle{},
                          "key", "blob");
  remote->RecordLogMessage(1, "[header] ", "text");
  task_environment_.RunUntilIdle();

  EXPECT_EQ(host.calls.size(), 15u);
  EXPECT_EQ(host.calls[1], "DidFailInitialize");
  EXPECT_EQ(host.calls[10], "DidUpdateDXGIInfo");
  // DidInitialize without the optional records, then DidUpdateGPUInfo
  // without Vulkan information.
  EXPECT_FALSE(host.second_info);
  EXPECT_FALSE(host.second_feature_info);
  EXPECT_EQ(host.extra_info, extra);
  ASSERT_TRUE(host.feature_info);
  EXPECT_EQ(host.feature_info->applied_gpu_blocklist_entries, std::vector<std::string>{"entry"});
  ASSERT_TRUE(host.gpu_info);
  EXPECT_FALSE(host.gpu_info->vulkan_info);
  EXPECT_EQ(host.gpu_info->gpu->gpu_preference, gl::GpuPreference::kDefault);
  EXPECT_EQ(host.url, "https://a.test/");
  EXPECT_EQ(host.client_id, 17);
  EXPECT_FALSE(host.offscreen);
  EXPECT_EQ(host.reason, gpu::error::kUnknown);
  ASSERT_TRUE(host.dxgi);
  EXPECT_EQ(host.dxgi->output_descs[0]->device_name, L"\\\\.\\DISPLAY1");
  EXPECT_EQ(key, "worker:" + token.ToString());
  EXPECT_EQ(host.handle, gpu::GpuDiskCacheHandle(gpu::GpuDiskCacheGlShaderHandle{}));
  EXPECT_EQ(host.key, "key");
  EXPECT_EQ(host.log_line, "[header] text");

  // The isolation key with a document token, through the waiter.
  EXPECT_EQ(GpuHostAsyncWaiter(remote.get())
                .GetIsolationKey(2, tressle::wirram::WebGPUExecutionContextToken::NewDocumentToken(
                                        tressle::wirram::DocumentToken::New(token))),
            "doc:" + token.ToString());
}

TEST_F(GpuHostModuleTest, GpuInformationWithVulkanAndADeepTree) {
  Host host;
  wirra::Remote<GpuHost> remote;
  wirra::Receiver<GpuHost> receiver(&host, remote.BindNewPipeAndPassReceiver());
  // A status the wire does not know travels as Max, an unknown buffer
  // format as the first one.
  auto features = FeatureInfo();
  features->status_values[0] = static_cast<gpu::GpuFeatureStatus>(9);
  features->supported_buffer_formats_for_allocation_and_texturing = {
      gfx::BufferFormat::P010, static_cast<gfx::BufferFormat>(17)};
  remote->DidInitialize(GpuInfo(true), std::move(features), GpuInfo(false), FeatureInfo(),
                        gfx::GpuExtraInfo());
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(host.feature_info);
  EXPECT_EQ(host.feature_info->status_values[0], gpu::kGpuFeatureStatusMax);
  EXPECT_EQ(host.feature_info->status_values[1], gpu::kGpuFeatureStatusBlocklisted);
  EXPECT_EQ(host.feature_info->supported_buffer_formats_for_allocation_and_texturing,
            (std::vector<gfx::BufferFormat>{gfx::BufferFormat::P010, gfx::BufferFormat::R_8}));
  ASSERT_TRUE(host.gpu_info);
  ASSERT_TRUE(host.second_info);
  EXPECT_FALSE(host.second_info->vulkan_info);
  const auto& vulkan = host.gpu_info->vulkan_info;
  ASSERT_TRUE(vulkan);
  EXPECT_TRUE(vulkan.Equals(Vulkan()));
  EXPECT_EQ(vulkan->instance_extensions[0]->extension_name.size(), 255u);
  EXPECT_EQ(vulkan->physical_devices[0]->properties->pipeline_cache_uuid.size(), 16u);
  EXPECT_TRUE(host.gpu_info->dx_diagnostics.Equals(Tree()));
  const auto& devices = host.gpu_info->dx_diagnostics->children.at("devices");
  EXPECT_EQ(devices->children.at("adapter")->values.at("v"), "3");
  EXPECT_TRUE(host.gpu_info->dx_diagnostics->children.at("display")->values.empty());
  // A node with no values and no children has two pointers to empty maps.
  wirra::Message leaf =
      wirra_base::test::WriteRecord<gpu::wirram::DxDiagNodeDataView>(gpu::wirram::DxDiagNode());
  const auto* node = reinterpret_cast<const gpu::wirram::internal::DxDiagNode_Data*>(leaf.payload());
  EXPECT_FALSE(node->values.is_null());
  EXPECT_FALSE(node->children.is_null());
  EXPECT_EQ(host.gpu_info->overlay_info->nv12_overlay_support,
            gpu::wirram::OverlaySupport::DIRECT);
  EXPECT_EQ(host.gpu_info->image_decode_accelerator_supported_profiles[0]->subsamplings.size(),
            2u);
  EXPECT_EQ(host.gpu_info->secondary_gpus[0]->luid->high, -2);
}

TEST_F(GpuHostModuleTest, ValidationOfTheHostsRequests) {
  using Init = internal::GpuHost_DidInitialize_Params_Data;
  using Lose = internal::GpuHost_DidLoseContext_Params_Data;
  const auto init = [] {
    return CaptureMessage<GpuHost>([](GpuHost& p) {
      p.DidInitialize(GpuInfo(false), FeatureInfo(), nullptr, nullptr, gfx::GpuExtraInfo());
    });
  };
  const auto lose = [] {
    return CaptureMessage<GpuHost>([](GpuHost& p) {
      p.DidLoseContext(true, gpu::error::kInnocent, Url("u"));
    });
  };
  const struct {
    const char* name;
    std::function<wirra::Message()> make;
    wirra::internal::ValidationError code;
    std::string field;
  } kCases[] = {
      {"null gpu info", [&] { auto m = init(); reinterpret_cast<Init*>(m.mutable_payload())->gpu_info.offset = 0; return m; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "1"},
      {"null feature info", [&] { auto m = init(); reinterpret_cast<Init*>(m.mutable_payload())->gpu_feature_info.offset = 0; return m; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "2"},
      {"null extra info", [&] { auto m = init(); reinterpret_cast<Init*>(m.mutable_payload())->gpu_extra_info.offset = 0; return m; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "5"},
      {"reason 7", [&] { auto m = lose(); reinterpret_cast<Lose*>(m.mutable_payload())->reason = 7; return m; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"null url", [&] { auto m = lose(); reinterpret_cast<Lose*>(m.mutable_payload())->active_url.offset = 0; return m; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Host host;
    wirra::Message message = c.make();
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<GpuHost>(&host, message));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(capture.last_code(), c.code);
    EXPECT_NE(capture.last_text().find(c.field), std::string::npos) << capture.last_text();
  }
  // Reason 2 passes; the optional records may be null.
  Host host;
  wirra::Message message = lose();
  reinterpret_cast<Lose*>(message.mutable_payload())->reason = 2;
  EXPECT_TRUE(Dispatch<GpuHost>(&host, message));
  wirra::Message optional = init();
  EXPECT_TRUE(reinterpret_cast<Init*>(optional.mutable_payload())->second_gpu_info.is_null());
  EXPECT_TRUE(Dispatch<GpuHost>(&host, optional));
  for (const char* method : {"DidFailInitialize", "DidCreateContextSuccessfully"}) {
    wirra::Message empty = CaptureMessage<GpuHost>([&](GpuHost& p) {
      if (std::string(method) == "DidFailInitialize")
        p.DidFailInitialize();
      else
        p.DidCreateContextSuccessfully();
    });
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(empty.payload())[0], 8u);
  }
}

// An empty cache handle and absent DXGI information now reach the host.
TEST_F(GpuHostModuleTest, EmptyHandleAndAbsentDXGIInformationArrive) {
  Host host;
  wirra::Remote<GpuHost> remote;
  wirra::Receiver<GpuHost> receiver(&host, remote.BindNewPipeAndPassReceiver());
  ScopedValidationReportCapture capture;
  remote->DidUpdateDXGIInfo(nullptr);
  remote->StoreBlobToDisk(gpu::GpuDiskCacheHandle(), "k", "b");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(capture.reports().empty());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"DidUpdateDXGIInfo", "StoreBlobToDisk"}));
  EXPECT_FALSE(host.dxgi);
  ASSERT_TRUE(host.handle);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*host.handle));
}

// An empty key arrives as empty; a reply without its string is refused.
TEST_F(GpuHostModuleTest, IsolationKeyReplies) {
  class EmptyKeyHost : public Host {
   public:
    void GetIsolationKey(int32_t, tressle::wirram::WebGPUExecutionContextTokenPtr,
                         GetIsolationKeyCallback callback) override {
      std::move(callback).Run("");
    }
  } host;
  wirra::Message request = CaptureMessage<GpuHost>([](GpuHost& p) {
    p.GetIsolationKey(1,
                      tressle::wirram::WebGPUExecutionContextToken::NewDocumentToken(
                          tressle::wirram::DocumentToken::New(base::UnguessableToken::Create())),
                      base::DoNothing());
  });
  wirra::Message reply = DispatchForReply<GpuHost>(&host, request);
  GpuHostResponseValidator validator;
  EXPECT_TRUE(validator.Accept(&reply));
  reinterpret_cast<internal::GpuHost_GetIsolationKey_ResponseParams_Data*>(reply.mutable_payload())
      ->isolation_key.offset = 0;
  ScopedValidationReportCapture capture;
  EXPECT_FALSE(validator.Accept(&reply));
  EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

TEST_F(GpuHostModuleTest, ContextLostReasonText) {
  EXPECT_EQ(ToString(ContextLostReason::INVALID_GPU_MESSAGE), "INVALID_GPU_MESSAGE");
  EXPECT_EQ(ToString(static_cast<ContextLostReason>(9)), "Unknown ContextLostReason value: 9");
}

class InfoService : public InfoCollectionGpuService {
 public:
  void RequestDxDiagNodeInfo(RequestDxDiagNodeInfoCallback callback) override {
    std::move(callback).Run(Tree());
  }
  void GetGpuSupportedDx12VersionAndDevicePerfInfo(
      GetGpuSupportedDx12VersionAndDevicePerfInfoCallback callback) override {
    std::move(callback).Run(0xC100, 0x60, gpu::wirram::DevicePerfInfo::New());
  }
  void GetGpuSupportedVulkanVersionInfo(GetGpuSupportedVulkanVersionInfoCallback callback) override {
    std::move(callback).Run(0x403000);
  }
};

TEST_F(GpuHostModuleTest, InfoCollectionAnswers) {
  InfoService service;
  wirra::Remote<InfoCollectionGpuService> remote;
  wirra::Receiver<InfoCollectionGpuService> receiver(&service, remote.BindNewPipeAndPassReceiver());
  InfoCollectionGpuServiceAsyncWaiter waiter(remote.get());
  EXPECT_TRUE(waiter.RequestDxDiagNodeInfo().Equals(Tree()));
  uint32_t level = 0, shader_model = 0;
  gpu::wirram::DevicePerfInfoPtr perf;
  waiter.GetGpuSupportedDx12VersionAndDevicePerfInfo(&level, &shader_model, &perf);
  EXPECT_EQ(level, 0xC100u);
  EXPECT_EQ(shader_model, 0x60u);
  ASSERT_TRUE(perf);
  EXPECT_EQ(perf->d3d11_feature_level, gpu::wirram::Direct3DFeatureLevel::k1_0_Core);
  EXPECT_EQ(waiter.GetGpuSupportedVulkanVersionInfo(), 0x403000u);

  // Every request is an empty record; a reply without its record fails.
  wirra::Message request = CaptureMessage<InfoCollectionGpuService>(
      [](InfoCollectionGpuService& p) { p.RequestDxDiagNodeInfo(base::DoNothing()); });
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(request.payload())[0], 8u);
  EXPECT_EQ(request.flags(), 1u);
  wirra::Message reply = DispatchForReply<InfoCollectionGpuService>(&service, request);
  reinterpret_cast<internal::InfoCollectionGpuService_RequestDxDiagNodeInfo_ResponseParams_Data*>(
      reply.mutable_payload())
      ->dx_diagnostics.offset = 0;
  ScopedValidationReportCapture capture;
  InfoCollectionGpuServiceResponseValidator validator;
  EXPECT_FALSE(validator.Accept(&reply));
  EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

}  // namespace
}  // namespace zell::wirram
