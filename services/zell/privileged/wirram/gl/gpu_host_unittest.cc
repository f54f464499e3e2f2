// The GPU host and info-collection interfaces over real pipes, with the GPU
// information records they carry: GPU information with and without Vulkan
// information, a DirectX diagnostics tree three levels deep, the context
// lost reason's conversion and text, and what validation refuses.

#include <stdint.h>

#include <string.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gpu/device_perf_info.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "gpu/vulkan_info.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/gl/gpu_host.wirram.h"
#include "services/zell/privileged/wirram/gl/info_collection_gpu_service.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell::wirram {
namespace {

using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::test::DispatchForReply;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::test::ScopedValidationReportCapture;

// The single value under "v" labels the node, so a comparison of two trees also shows a node that
// ended up in the wrong place.
gpu::DxDiagNode Node(const std::string& value) {
  gpu::DxDiagNode node;
  node.values["v"] = value;
  return node;
}

// Three levels: root, "display" and "devices" below it, "adapter" below that.
gpu::DxDiagNode Tree() {
  // Each level is filled before it is moved into its parent: "adapter" goes into devices first,
  // then devices into root. A child added to devices after the move would not show up in root.
  gpu::DxDiagNode devices = Node("2");
  devices.children["adapter"] = Node("3");
  gpu::DxDiagNode root = Node("1");
  root.children["devices"] = std::move(devices);
  // A node with neither values nor children, so that empty maps travel inside a tree as well as on
  // their own.
  root.children["display"] = gpu::DxDiagNode();
  return root;
}

// Every limit a distinct number and every other feature set, so that a
// field read into the wrong member shows.
gpu::VulkanInfo Vulkan() {
  gpu::VulkanInfo::PhysicalDevice device;
  // A reference into device, not a copy: everything set through it is part of the device that is
  // pushed into the information at the end.
  gpu::VulkanPhysicalDeviceProperties& properties = device.properties;
  properties.api_version = 0x401000;
  properties.driver_version = 5;
  properties.vendor_id = 0x10DE;
  properties.device_id = 0x2204;
  properties.device_type = 2;
  properties.device_name = "device";
  // Sixteen equal bytes with a zero in the last place. Code that took the id for text and stopped
  // at the zero would carry 15 bytes, and the wire form test, which expects 16, would show it.
  properties.pipeline_cache_uuid.fill(0xAB);
  properties.pipeline_cache_uuid[15] = 0;
  int next = 1;
// The counter runs on through scalars and arrays alike, in list order. If a scalar takes 5, an
// array of three after it takes 6, 7 and 8, and the next scalar takes 9, so swapped array elements
// show as well as swapped fields. The cast fits the number to the type of each limit.
#define NV_TEST_SCALAR(type, name) properties.limits.name = static_cast<type>(next++);
#define NV_TEST_ARRAY(type, count, name, Name)  \
  for (type & element : properties.limits.name) \
    element = static_cast<type>(next++);
  NV_GPU_VULKAN_LIMITS(NV_TEST_SCALAR, NV_TEST_ARRAY)
#undef NV_TEST_ARRAY
#undef NV_TEST_SCALAR
  properties.limits.non_coherent_atom_size = 1ull << 40;
  // This value and the one above are set after the counting pass, which would otherwise replace
  // them. A limit of 1 << 40 is lost if it is squeezed into 32 bits, and -8 is lost if its sign is
  // dropped.
  properties.limits.min_texel_offset = -8;
  bool on = false;
// The assignment flips the flag and stores it in one step: the first feature is true, the second
// false, the third true. The sparse properties below go on from wherever the features stopped,
// since the flag is not reset between the two lists.
#define NV_TEST_BOOL(name) device.features.name = (on = !on);
  NV_GPU_VULKAN_FEATURES(NV_TEST_BOOL)
#undef NV_TEST_BOOL
#define NV_TEST_BOOL(name) properties.sparse_properties.name = (on = !on);
  NV_GPU_VULKAN_SPARSE_PROPERTIES(NV_TEST_BOOL)
#undef NV_TEST_BOOL
  device.extensions.push_back({"VK_KHR_swapchain", 70});
  device.feature_protected_memory = true;
  // The first family has a granularity of three different numbers, so exchanged dimensions show;
  // the second leaves its granularity at the defaults. The refusal case for a null granularity
  // edits the first one, so the list must not become empty.
  device.queue_families.push_back({7u, 2u, 64u, {1u, 2u, 3u}});
  device.queue_families.push_back({1u, 1u, 0u, {}});

  gpu::VulkanInfo info;
  info.api_version = 0x401000;
  info.used_api_version = 0x400000;
  // 255 characters are the most that a 256-byte buffer can hold beside its terminating zero, so
  // this name tests the upper end of what a fixed name buffer can deliver.
  info.instance_extensions.push_back({std::string(255, 'x'), 3u});
  info.enabled_instance_extensions = {"VK_KHR_surface"};
  info.instance_layers.push_back({"layer", 1u, 2u, "a layer"});
  info.physical_devices.push_back(device);
  return info;
}

// Builds the same record on each call, which lets a test send one copy and compare what arrives
// with a fresh one. The argument decides only whether vulkan_info is filled or stays empty.
gpu::GPUInfo GpuInfo(bool with_vulkan) {
  gpu::GPUInfo info;
  info.initialization_time = base::Milliseconds(120);
  info.amd_switchable = true;
  info.gpu.vendor_id = 1;
  info.gpu.device_id = 2;
  info.gpu.revision = 3;
  info.gpu.sub_sys_id = 4;
  info.gpu.active = true;
  info.gpu.vendor_string = "vendor";
  info.gpu.driver_version = "31.0";
  info.gpu.cuda_compute_capability_major = 8;
  // The negative first number shows whether the sign survives the trip.
  info.gpu.luid = {-2, 3u};
  info.gpu.gpu_preference = gl::GpuPreference::kHighPerformance;
  // Copies the main GPU as it stands here, so its fields have to be complete by now. The next line
  // then gives the copy a different preference, the one field in which the two devices differ, so
  // a mix-up between them is visible.
  info.secondary_gpus.push_back(info.gpu);
  info.secondary_gpus[0].gpu_preference = gl::GpuPreference::kLowPower;
  info.gl_renderer = "renderer";
  info.gl_ws_extensions = "EGL_KHR_image";
  info.gl_reset_notification_strategy = 0x8252;
  info.direct_rendering_version = "2";
  info.passthrough_cmd_decoder = true;
  info.dx_diagnostics = Tree();
  info.d3d12_feature_level = 0xC100;
  info.vulkan_version = 0x403000;
  // The four support values are all different, so two overlay formats read in the wrong order make
  // the comparison fail.
  info.overlay_info = {true,
                       true,
                       gpu::OverlaySupport::kScaling,
                       gpu::OverlaySupport::kDirect,
                       gpu::OverlaySupport::kNone,
                       gpu::OverlaySupport::kSoftware};
  info.shared_image_d3d = true;
  info.video_decode_accelerator_supported_profiles.push_back(
      {gpu::VideoCodecProfile::AV1PROFILE_PROFILE_MAIN, gfx::Size(4096, 2160), gfx::Size(16, 16),
       true});
  info.video_encode_accelerator_supported_profiles.push_back(
      {gpu::VideoCodecProfile::H264PROFILE_HIGH, gfx::Size(2, 2), gfx::Size(1920, 1080), 60, 1});
  gpu::ImageDecodeAcceleratorSupportedProfile image;
  image.image_type = gpu::ImageDecodeAcceleratorType::kWebP;
  image.min_encoded_dimensions = gfx::Size(1, 1);
  image.max_encoded_dimensions = gfx::Size(8192, 8192);
  // Two entries are needed here: the refusal case for a bad subsampling overwrites the element at
  // index 1.
  image.subsamplings = {gpu::ImageDecodeAcceleratorSubsampling::k420,
                        gpu::ImageDecodeAcceleratorSubsampling::k444};
  info.image_decode_accelerator_supported_profiles.push_back(image);
  info.subpixel_font_rendering = true;
  info.visibility_callback_call_count = 9;
  if (with_vulkan)
    info.vulkan_info = Vulkan();
  return info;
}

gpu::GpuFeatureInfo FeatureInfo() {
  gpu::GpuFeatureInfo info;
  // One status among equal ones stands out at index 11, so an array that arrives shifted by a
  // place does not compare equal. Other tests overwrite index 0 or index 3 to put in a value the
  // wire does not know.
  info.status_values.fill(gpu::kGpuFeatureStatusBlocklisted);
  info.status_values[11] = gpu::kGpuFeatureStatusSoftware;
  info.enabled_gpu_driver_bug_workarounds = {3, 17};
  info.disabled_extensions = "GL_EXT_a GL_EXT_b";
  info.disabled_webgl_extensions = "WEBGL_c";
  info.applied_gpu_blocklist_entries = {"entry"};
  info.applied_gpu_driver_bug_list_entries = {"bug 1", "bug 2"};
  info.supported_buffer_formats_for_allocation_and_texturing = {gfx::BufferFormat::RGBA_8888,
                                                                gfx::BufferFormat::P010};
  return info;
}

// Records what reaches the receiving end. Each method first appends its own name to calls, so a
// test can check number and order, and some then keep their arguments. Only the latest arguments
// survive: DidInitialize and DidUpdateGPUInfo both write gpu_info, and the later one wins.
// Arguments that no field holds, such as the blob or the URL of a lost context, are dropped.
class Host : public GpuHost {
 public:
  void DidInitialize(const gpu::GPUInfo& info,
                     const gpu::GpuFeatureInfo& features,
                     const std::optional<gpu::GPUInfo>& second,
                     const std::optional<gpu::GpuFeatureInfo>& second_features,
                     const gfx::GpuExtraInfo& extra) override {
    Log("DidInitialize");
    gpu_info = info;
    feature_info = features;
    second_info = second;
    second_feature_info = second_features;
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
  void DidUpdateGPUInfo(const gpu::GPUInfo& info) override {
    Log("DidUpdateGPUInfo");
    gpu_info = info;
  }
  void DidUpdateOverlayInfo(gpu::OverlayInfo info) override {
    Log("DidUpdateOverlayInfo");
    overlay = info;
  }
  // Takes over the record by move. A null pointer is stored as it comes, so dxgi alone cannot tell
  // an absent record from a call that did not happen; calls can.
  void DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr info) override {
    Log("DidUpdateDXGIInfo");
    dxgi = std::move(info);
  }
  void DisableGpuCompositing() override { Log("DisableGpuCompositing"); }
  // Answers at once, inside the call, with the token's text behind a prefix that tells which kind
  // of token came through: "doc:" for a document, "worker:" for a dedicated worker.
  void GetIsolationKey(int32_t, tressle::wirram::WebGPUExecutionContextTokenPtr token,
                       GetIsolationKeyCallback callback) override {
    Log("GetIsolationKey");
    // The kind is asked before the token is read, because the union holds one kind at a time.
    // Anything that is not a document token is read as a dedicated worker token, so a test that
    // sends a third kind needs a branch of its own here.
    const base::UnguessableToken& value = token->is_document_token()
                                              ? token->get_document_token().value()
                                              : token->get_dedicated_worker_token().value();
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
  // Optional, so that a record that did not arrive is distinct from one that arrived with default
  // values. Tests assert that it is filled before they look inside.
  std::optional<gpu::GPUInfo> gpu_info;
  std::optional<gpu::GpuFeatureInfo> feature_info;
  std::optional<gpu::GPUInfo> second_info;
  std::optional<gpu::GpuFeatureInfo> second_feature_info;
  gfx::GpuExtraInfo extra_info;
  std::string url;
  int32_t client_id = 0;
  // Starts as the opposite of what the test sends, and reason below likewise starts as kGuilty
  // where kUnknown is expected. A call that stored nothing would therefore fail the checks rather
  // than pass by its defaults.
  bool offscreen = true;
  gpu::error::ContextLostReason reason = gpu::error::kGuilty;
  std::optional<gpu::OverlayInfo> overlay;
  gfx::wirram::DXGIInfoPtr dxgi;
  std::optional<gpu::GpuDiskCacheHandle> handle;
  std::string key;
  std::string log_line;
};

// Stands between the receiver and a host. It overrides no interface method, so the generated base
// class handles each call by passing it to whatever GetForwardingInterface returns. The target is
// not owned and has to outlive the forwarder.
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
  // Supplies the task queue that the pipes in these tests work on. As a fixture member it exists
  // before a test body binds its first remote and is still there when the body's locals are
  // destroyed.
  base::test::TaskEnvironment task_environment_;
};

// Sends each method once over one pipe, then checks the record the host kept. The receiver is
// bound to the forwarder rather than the host, so the calls also prove that the interceptor passes
// each of them on.
TEST_F(GpuHostModuleTest, EveryMethodReachesTheHost) {
  Host host;
  Forwarder forwarder(&host);
  wirra::Remote<GpuHost> remote;
  wirra::Receiver<GpuHost> receiver(&forwarder, remote.BindNewPipeAndPassReceiver());
  gfx::GpuExtraInfo extra;
  extra.slant_features.push_back({"name", "category", "description", "bug", "status", "condition"});
  remote->DidInitialize(GpuInfo(true), FeatureInfo(), std::nullopt, std::nullopt, extra);
  remote->DidFailInitialize();
  remote->DidCreateContextSuccessfully();
  remote->DidCreateOffscreenContext(Url("https://a.test/"));
  remote->DidDestroyOffscreenContext(Url("https://a.test/"));
  remote->DidDestroyChannel(17);
  remote->DidDestroyAllChannels();
  // 9 lies outside the known reasons 0 to 6, so the traits send UNKNOWN in its place and the host
  // sees kUnknown. It is not refused, as the replacement happens before the message is written.
  remote->DidLoseContext(false, static_cast<gpu::error::ContextLostReason>(9), Url(""));
  // Overwrites the record that DidInitialize left in the host. As that one carried Vulkan
  // information and this one does not, the checks below can tell which of the two was stored last.
  remote->DidUpdateGPUInfo(GpuInfo(false));
  remote->DidUpdateOverlayInfo(gpu::OverlayInfo{true, false, gpu::OverlaySupport::kDirect});
  std::vector<gfx::wirram::DXGIOutputDescPtr> outputs;
  outputs.push_back(gfx::wirram::DXGIOutputDesc::New(L"\\\\.\\DISPLAY1", true,
                                                     KvColorSpacePrimaries(), 0.1f, 600.0f, 400.0f));
  remote->DidUpdateDXGIInfo(gfx::wirram::DXGIInfo::New(std::move(outputs)));
  remote->DisableGpuCompositing();
  const base::UnguessableToken token = base::UnguessableToken::Create();
  std::string key;
  // The answer is written through a plain pointer to key when the reply comes in, so key must
  // outlive the callback and is still empty until the loop below has run.
  remote->GetIsolationKey(
      1,
      tressle::wirram::WebGPUExecutionContextToken::NewDedicatedWorkerToken(
          tressle::DedicatedWorkerToken(token)),
      base::BindOnce([](std::string* out, const std::string& k) { *out = k; }, &key));
  // A GL shader handle with its invalid value travels with that value.
  remote->StoreBlobToDisk(gpu::GpuDiskCacheGlShaderHandle{},
                          "key", "blob");
  remote->RecordLogMessage(1, "[header] ", "text");
  // The checks below depend on this run: it delivers the queued calls to the host and brings back
  // the reply that fills key.
  task_environment_.RunUntilIdle();

  // Fifteen calls were sent, one for each method. The samples at index 1 and index 10, the second
  // and the eleventh call, check that they also arrived in the order of sending.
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
  EXPECT_EQ(*host.gpu_info, GpuInfo(false));
  EXPECT_EQ(host.overlay, (gpu::OverlayInfo{true, false, gpu::OverlaySupport::kDirect}));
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
                                        tressle::DocumentToken(token))),
            "doc:" + token.ToString());
}

// Every field of the GPU and feature information arrives as it was sent,
// but for the values the wire does not know: a preference outside 0 to 3
// travels as kDefault, a status outside 0 to 4 as Max, a buffer format
// outside the known ones as the first, a Vulkan device type outside 0 to 4
// as -1.
TEST_F(GpuHostModuleTest, GpuInformationRoundTripsFieldByField) {
  Host host;
  wirra::Remote<GpuHost> remote;
  wirra::Receiver<GpuHost> receiver(&host, remote.BindNewPipeAndPassReceiver());
  // This copy serves twice: it is sent with values the wire does not know, and after the call it
  // is edited into the record that should arrive. Features below is used the same way.
  gpu::GPUInfo info = GpuInfo(true);
  info.secondary_gpus[0].gpu_preference = static_cast<gl::GpuPreference>(7);
  info.vulkan_info->physical_devices[0].properties.device_type = 7;
  gpu::GpuFeatureInfo features = FeatureInfo();
  features.status_values[0] = static_cast<gpu::GpuFeatureStatus>(9);
  features.supported_buffer_formats_for_allocation_and_texturing.push_back(
      static_cast<gfx::BufferFormat>(17));
  // Here both optional records are present, unlike in the test above. The second GPU record has no
  // Vulkan information while the first has, so exchanged records would show.
  remote->DidInitialize(info, features, GpuInfo(false), FeatureInfo(), gfx::GpuExtraInfo());
  task_environment_.RunUntilIdle();

  // These edits must follow the send, or the replaced values themselves would travel and the test
  // would no longer cover the replacement. Preference 7 is now expected as kDefault, device type 7
  // as -1, status 9 as Max and format 17 as R_8.
  info.secondary_gpus[0].gpu_preference = gl::GpuPreference::kDefault;
  info.vulkan_info->physical_devices[0].properties.device_type = -1;
  features.status_values[0] = gpu::kGpuFeatureStatusMax;
  features.supported_buffer_formats_for_allocation_and_texturing.back() = gfx::BufferFormat::R_8;
  // Asserted, not just expected, since the comparisons below read through these optionals.
  ASSERT_TRUE(host.gpu_info && host.feature_info && host.second_info && host.second_feature_info);
  EXPECT_EQ(*host.gpu_info, info);
  EXPECT_EQ(*host.feature_info, features);
  EXPECT_EQ(*host.second_info, GpuInfo(false));
  EXPECT_FALSE(host.second_info->vulkan_info);
  EXPECT_EQ(*host.second_feature_info, FeatureInfo());
  const gpu::VulkanInfo& vulkan = *host.gpu_info->vulkan_info;
  // The comparisons above already cover these fields. Checked one by one, the extremes point to
  // the cause of a failure: a cut name, a limit squeezed into 32 bits, or a tree that lost its
  // third level.
  EXPECT_EQ(vulkan.instance_extensions[0].name.size(), 255u);
  EXPECT_EQ(vulkan.physical_devices[0].properties.limits.non_coherent_atom_size, 1ull << 40);
  EXPECT_EQ(host.gpu_info->dx_diagnostics.children.at("devices").children.at("adapter").values,
            (std::map<std::string, std::string>{{"v", "3"}}));
}

// The wire form of what the writers leave to the receiver: no Vulkan
// information is a null pointer at offset 200, an empty tree node has two
// pointers to empty maps, a pipeline cache id is 16 bytes.
TEST_F(GpuHostModuleTest, GpuInformationWireForm) {
  wirra::Message without =
      wirra_base::test::WriteRecord<gpu::wirram::GpuInfoDataView>(GpuInfo(false));
  const auto* record = reinterpret_cast<const uint8_t*>(without.payload());
  // The record begins with its own size in bytes. At 208 bytes the pointer at offset 200 fills the
  // last eight, so a field added to the record can change both numbers.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(record)[0], 208u);
  // Starts at 1, so that the zero checked below must have come out of the message. The bytes are
  // copied because the payload is viewed as plain bytes here.
  uint64_t vulkan_offset = 1;
  memcpy(&vulkan_offset, record + 200, sizeof(vulkan_offset));
  EXPECT_EQ(vulkan_offset, 0u);
  // A name from a fixed buffer travels up to its terminating zero.
  gpu::GPUInfo vulkan = GpuInfo(true);
  // The explicit length 5 keeps the leading zero in the string; without it the literal would end
  // there and nothing would be added. The name grows to 260 characters, of which 255 should
  // travel. On the next line a name of 6 characters shrinks to 3 in the same way.
  vulkan.vulkan_info->instance_extensions[0].name += std::string("\0tail", 5);
  vulkan.vulkan_info->physical_devices[0].properties.device_name = std::string("gpu\0\0\0", 6);
  wirra::Message with = wirra_base::test::WriteRecord<gpu::wirram::GpuInfoDataView>(vulkan);
  const auto* info = reinterpret_cast<const gpu::wirram::internal::GpuInfo_Data*>(with.payload());
  ASSERT_FALSE(info->vulkan_info.is_null());
  // Follows the pointers inside the message itself, without the readers, so the sizes checked next
  // are those the writers produced.
  const auto* device = info->vulkan_info.Get()->physical_devices.Get()->storage()[0].Get();
  EXPECT_EQ(device->properties.Get()->pipeline_cache_uuid.Get()->size(), 16u);
  EXPECT_EQ(device->properties.Get()->device_name.Get()->size(), 3u);
  EXPECT_EQ(info->vulkan_info.Get()
                ->instance_extensions.Get()
                ->storage()[0]
                .Get()
                ->extension_name.Get()
                ->size(),
            255u);

  wirra::Message leaf =
      wirra_base::test::WriteRecord<gpu::wirram::DxDiagNodeDataView>(gpu::DxDiagNode());
  // Empty maps are written as maps with no entries, not as null pointers, so a childless node
  // keeps the same shape as the others.
  const auto* node = reinterpret_cast<const gpu::wirram::internal::DxDiagNode_Data*>(leaf.payload());
  EXPECT_FALSE(node->values.is_null());
  EXPECT_FALSE(node->children.is_null());
}

// What the readers of the GPU information refuse: a value the wire's enum
// lacks (code 16), a required pointer left null (code 8), a negative size
// (the size's reader refuses it: no code, not read).
TEST_F(GpuHostModuleTest, GpuInformationRefusals) {
  using wirra::internal::VALIDATION_ERROR_NONE;
  using Info = gpu::wirram::internal::GpuInfo_Data;
  using Features = gpu::wirram::internal::GpuFeatureInfo_Data;
  using Perf = gpu::wirram::internal::DevicePerfInfo_Data;
  // Finds the first physical device inside a written record. It relies on Vulkan information being
  // there, which is why the loop over these cases writes GpuInfo(true).
  const auto vulkan_device = [](Info* i) {
    return i->vulkan_info.Get()->physical_devices.Get()->storage()[0].Get();
  };
  // Each case breaks one thing in an otherwise valid record and names the code expected for it.
  // Setting a pointer's offset to 0 makes it null. The edit is a std::function because some of the
  // lambdas capture vulkan_device and others capture nothing.
  const struct {
    const char* name;
    std::function<void(Info*)> edit;
    wirra::internal::ValidationError code;
  } kInfoCases[] = {
      {"preference 4", [](Info* i) { i->gpu.Get()->gpu_preference = 4; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"overlay support 4", [](Info* i) { i->overlay_info.Get()->nv12_overlay_support = 4; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"codec profile 38",
       [](Info* i) {
         i->video_decode_accelerator_supported_profiles.Get()->storage()[0].Get()->profile = 38;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"decoder type 3",
       [](Info* i) {
         i->image_decode_accelerator_supported_profiles.Get()->storage()[0].Get()->image_type = 3;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"subsampling 3",
       [](Info* i) {
         i->image_decode_accelerator_supported_profiles.Get()
             ->storage()[0]
             .Get()
             ->subsamplings.Get()
             ->storage()[1] = 3;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null device", [](Info* i) { i->gpu.offset = 0; }, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null luid", [](Info* i) { i->gpu.Get()->luid.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null tree", [](Info* i) { i->dx_diagnostics.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null initialization time", [](Info* i) { i->initialization_time.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null vulkan limits",
       [&](Info* i) { vulkan_device(i)->properties.Get()->limits.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null queue granularity",
       [&](Info* i) {
         vulkan_device(i)
             ->queue_families.Get()
             ->storage()[0]
             .Get()
             ->min_image_transfer_granularity.offset = 0;
       },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"negative resolution",
       [](Info* i) {
         // A width of -1 leaves the layout of the record intact, so validation has nothing to
         // report; the refusal comes one step later, when the size is read.
         i->video_decode_accelerator_supported_profiles.Get()
             ->storage()[0]
             .Get()
             ->max_resolution.Get()
             ->width = -1;
       },
       VALIDATION_ERROR_NONE},
  };
  for (const auto& c : kInfoCases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, as the edit changes the message in place and would otherwise
    // carry over into the next one.
    wirra::Message message =
        wirra_base::test::WriteRecord<gpu::wirram::GpuInfoDataView>(GpuInfo(true));
    // The bad value has to be put in after writing. Given to the writer in memory, an unknown
    // preference would be turned into kDefault and the reader would not get to see it.
    c.edit(wirra_base::test::MutableRecord<gpu::wirram::GpuInfoDataView>(message));
    gpu::GPUInfo out;
    const auto outcome = wirra_base::test::Receive<gpu::wirram::GpuInfoDataView>(message, &out);
    EXPECT_EQ(outcome.code, c.code);
    // Holds for the cases with a code and for the one without: whichever step refuses the record,
    // the caller is told that nothing was read.
    EXPECT_FALSE(outcome.read);
  }

  const struct {
    const char* name;
    std::function<void(Features*)> edit;
    wirra::internal::ValidationError code;
  } kFeatureCases[] = {
      {"status 6", [](Features* f) { f->status_values.Get()->storage()[3] = 6; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"buffer format 17",
       [](Features* f) {
         f->supported_buffer_formats_for_allocation_and_texturing.Get()->storage()[0] = 17;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null statuses", [](Features* f) { f->status_values.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  // Follows the same steps as the loop above: write a valid record, damage it in place, receive
  // it, then compare the code and check that it was not read.
  for (const auto& c : kFeatureCases) {
    SCOPED_TRACE(c.name);
    wirra::Message message =
        wirra_base::test::WriteRecord<gpu::wirram::GpuFeatureInfoDataView>(FeatureInfo());
    c.edit(wirra_base::test::MutableRecord<gpu::wirram::GpuFeatureInfoDataView>(message));
    gpu::GpuFeatureInfo out;
    const auto outcome =
        wirra_base::test::Receive<gpu::wirram::GpuFeatureInfoDataView>(message, &out);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_FALSE(outcome.read);
  }

  // Both edits put a number into an enum field that the enum does not have. The
  // default-constructed record is accepted in its other fields, so the code can only come from the
  // edited one.
  for (const auto& edit :
       std::vector<std::function<void(Perf*)>>{[](Perf* p) { p->d3d11_feature_level = 11; },
                                               [](Perf* p) { p->has_discrete_gpu = 3; }}) {
    wirra::Message message =
        wirra_base::test::WriteRecord<gpu::wirram::DevicePerfInfoDataView>(gpu::DevicePerfInfo());
    edit(wirra_base::test::MutableRecord<gpu::wirram::DevicePerfInfoDataView>(message));
    gpu::DevicePerfInfo out;
    EXPECT_EQ(wirra_base::test::Receive<gpu::wirram::DevicePerfInfoDataView>(message, &out).code,
              VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
}

TEST_F(GpuHostModuleTest, ValidationOfTheHostsRequests) {
  using Init = internal::GpuHost_DidInitialize_Params_Data;
  using Lose = internal::GpuHost_DidLoseContext_Params_Data;
  // Captures the message of a valid call instead of sending it, so that a case can change its
  // bytes before dispatch. Each call makes a new message, which keeps the cases apart.
  const auto init = [] {
    return CaptureMessage<GpuHost>([](GpuHost& p) {
      p.DidInitialize(GpuInfo(false), FeatureInfo(), std::nullopt, std::nullopt,
                      gfx::GpuExtraInfo());
    });
  };
  const auto lose = [] {
    return CaptureMessage<GpuHost>([](GpuHost& p) {
      p.DidLoseContext(true, gpu::error::kInnocent, Url("u"));
    });
  };
  // The field text must occur in the validation report. For the null cases it equals the
  // parameter's place counted from one: in DidInitialize the information is 1, the features 2 and
  // the extra information 5, and in DidLoseContext the URL is 3.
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
    // Made before the capture begins, so that the reports held by the capture come from the
    // dispatch alone.
    wirra::Message message = c.make();
    ScopedValidationReportCapture capture;
    // A refused message must stop before the host: dispatch returns false and the new host of this
    // round has logged no call.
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
  // An absent optional is written as a null pointer. The same null in gpu_info is refused above,
  // so the difference lies in which fields are declared optional.
  EXPECT_TRUE(reinterpret_cast<Init*>(optional.mutable_payload())->second_gpu_info.is_null());
  EXPECT_TRUE(Dispatch<GpuHost>(&host, optional));
  for (const char* method : {"DidFailInitialize", "DidCreateContextSuccessfully"}) {
    wirra::Message empty = CaptureMessage<GpuHost>([&](GpuHost& p) {
      if (std::string(method) == "DidFailInitialize")
        p.DidFailInitialize();
      else
        p.DidCreateContextSuccessfully();
    });
    // Both methods take no parameters, so their record is just the 8 bytes with which a record
    // starts.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(empty.payload())[0], 8u);
  }
}

// An empty cache handle and absent DXGI information now reach the host.
TEST_F(GpuHostModuleTest, EmptyHandleAndAbsentDXGIInformationArrive) {
  Host host;
  wirra::Remote<GpuHost> remote;
  wirra::Receiver<GpuHost> receiver(&host, remote.BindNewPipeAndPassReceiver());
  // In place before the first call is sent, so a report about either message would be caught when
  // the loop runs.
  ScopedValidationReportCapture capture;
  remote->DidUpdateDXGIInfo(nullptr);
  remote->StoreBlobToDisk(gpu::GpuDiskCacheHandle(), "k", "b");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(capture.reports().empty());
  // This list is what proves that the DXGI call arrived, since host.dxgi is null before the call
  // as well as after it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"DidUpdateDXGIInfo", "StoreBlobToDisk"}));
  EXPECT_FALSE(host.dxgi);
  // Two layers are checked: the optional is filled because the call came, and the variant inside
  // it holds std::monostate because the handle sent was empty.
  ASSERT_TRUE(host.handle);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*host.handle));
}

// An empty key arrives as empty; a reply without its string is refused.
TEST_F(GpuHostModuleTest, IsolationKeyReplies) {
  // Replaces only the answer to the key request; the other methods stay those of Host.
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
                          tressle::DocumentToken(base::UnguessableToken::Create())),
                      base::DoNothing());
  });
  // Runs the host on the captured request and returns its answer as a message, which can then be
  // damaged and checked without a pipe.
  wirra::Message reply = DispatchForReply<GpuHost>(&host, request);
  GpuHostResponseValidator validator;
  // The untouched reply has to pass first. Then the refusal below can only come from the pointer
  // that is set to null in between, on the same message.
  EXPECT_TRUE(validator.Accept(&reply));
  reinterpret_cast<internal::GpuHost_GetIsolationKey_ResponseParams_Data*>(reply.mutable_payload())
      ->isolation_key.offset = 0;
  ScopedValidationReportCapture capture;
  EXPECT_FALSE(validator.Accept(&reply));
  EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

// A known reason prints as its name, an unknown one as a sentence with its number, so a log line
// still tells which value it was.
TEST_F(GpuHostModuleTest, ContextLostReasonText) {
  EXPECT_EQ(ToString(ContextLostReason::INVALID_GPU_MESSAGE), "INVALID_GPU_MESSAGE");
  EXPECT_EQ(ToString(static_cast<ContextLostReason>(9)), "Unknown ContextLostReason value: 9");
}

// Answers each request at once with fixed values, so the test can check every reply against
// constants. The physical memory, disk space and commit limit differ from one another, which makes
// exchanged fields visible.
class InfoService : public InfoCollectionGpuService {
 public:
  void RequestDxDiagNodeInfo(RequestDxDiagNodeInfoCallback callback) override {
    std::move(callback).Run(Tree());
  }
  void GetGpuSupportedDx12VersionAndDevicePerfInfo(
      GetGpuSupportedDx12VersionAndDevicePerfInfoCallback callback) override {
    gpu::DevicePerfInfo perf;
    perf.total_physical_memory_mb = 16384;
    perf.total_disk_space_mb = 512000;
    perf.hardware_concurrency = 12;
    perf.system_commit_limit_mb = 32768;
    perf.d3d11_feature_level = gpu::Direct3DFeatureLevel::k12_1;
    perf.has_discrete_gpu = gpu::HasDiscreteGpu::kYes;
    // The order counts: feature level first, then shader model, then the performance record. The
    // waiter hands them out through its pointers in the same order, and two plain numbers could be
    // swapped unnoticed if they were equal.
    std::move(callback).Run(0xC100, 0x60, perf);
  }
  void GetGpuSupportedVulkanVersionInfo(GetGpuSupportedVulkanVersionInfoCallback callback) override {
    std::move(callback).Run(0x403000);
  }
};

TEST_F(GpuHostModuleTest, InfoCollectionAnswers) {
  InfoService service;
  wirra::Remote<InfoCollectionGpuService> remote;
  wirra::Receiver<InfoCollectionGpuService> receiver(&service, remote.BindNewPipeAndPassReceiver());
  // Turns each request into a call that returns once the answer is there, so this test needs no
  // run of the task loop. A single answer is the return value; several come back through pointers.
  InfoCollectionGpuServiceAsyncWaiter waiter(remote.get());
  EXPECT_EQ(waiter.RequestDxDiagNodeInfo(), Tree());
  // Both start at 0, so the numbers checked below must come from the reply.
  uint32_t level = 0, shader_model = 0;
  gpu::DevicePerfInfo perf;
  waiter.GetGpuSupportedDx12VersionAndDevicePerfInfo(&level, &shader_model, &perf);
  EXPECT_EQ(level, 0xC100u);
  EXPECT_EQ(shader_model, 0x60u);
  EXPECT_EQ(perf.total_disk_space_mb, 512000u);
  EXPECT_EQ(perf.system_commit_limit_mb, 32768u);
  EXPECT_EQ(perf.d3d11_feature_level, gpu::Direct3DFeatureLevel::k12_1);
  EXPECT_EQ(perf.has_discrete_gpu, gpu::HasDiscreteGpu::kYes);
  EXPECT_EQ(waiter.GetGpuSupportedVulkanVersionInfo(), 0x403000u);

  // Every request is an empty record; a reply without its record fails.
  wirra::Message request = CaptureMessage<InfoCollectionGpuService>(
      [](InfoCollectionGpuService& p) { p.RequestDxDiagNodeInfo(base::DoNothing()); });
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(request.payload())[0], 8u);
  EXPECT_EQ(request.flags(), 1u);
  // The service builds a valid reply first; its only pointer under test is then set to null, so
  // the tree itself is missing, which differs from a tree whose root is empty.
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
