#ifndef COMPONENTS_ZELL_SERVICE_GL_TEST_RECORDING_GPU_HOST_H_
#define COMPONENTS_ZELL_SERVICE_GL_TEST_RECORDING_GPU_HOST_H_

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "gpu/gpu_info.h"
#include "services/zell/privileged/wirram/gl/gpu_host.wirram.h"

namespace zell {

// The browser's end of the GPU service: records what the service reports,
// in order, as one line each ("DidDestroyChannel 5", "Log <text>"). Of the
// log messages only those that carry kLogMarker are kept (the text after
// it). Answers every isolation key request with "key". Lives on one thread.
class RecordingGpuHost : public wirram::GpuHost {
 public:
  static constexpr char kLogMarker[] = "gpu-service-test-log";

  RecordingGpuHost();
  ~RecordingGpuHost() override;

  void DidInitialize(const gpu::GPUInfo& gpu_info,
                     const gpu::GpuFeatureInfo& gpu_feature_info,
                     const std::optional<gpu::GPUInfo>& second_gpu_info,
                     const std::optional<gpu::GpuFeatureInfo>& second_gpu_feature_info,
                     const gfx::GpuExtraInfo& gpu_extra_info) override;
  void DidFailInitialize() override;
  void DidCreateContextSuccessfully() override {}
  void DidCreateOffscreenContext(url::wirram::UrlPtr url) override {}
  void DidDestroyOffscreenContext(url::wirram::UrlPtr url) override {}
  void DidDestroyChannel(int32_t client_id) override;
  void DidDestroyAllChannels() override;
  void DidLoseContext(bool offscreen,
                      gpu::error::ContextLostReason reason,
                      url::wirram::UrlPtr active_url) override {}
  void DidUpdateGPUInfo(const gpu::GPUInfo& gpu_info) override;
  void DidUpdateOverlayInfo(gpu::OverlayInfo overlay_info) override;
  void DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr dxgi_info) override;
  void DisableGpuCompositing() override;
  void GetIsolationKey(int32_t client_id,
                       tressle::wirram::WebGPUExecutionContextTokenPtr token,
                       GetIsolationKeyCallback callback) override;
  void StoreBlobToDisk(const gpu::GpuDiskCacheHandle& handle,
                       const std::string& key,
                       const std::string& blob) override;
  void RecordLogMessage(int32_t severity,
                        const std::string& header,
                        const std::string& message) override;

  void Add(std::string event);

  // Runs the host's thread until `count` events arrived in all.
  void WaitForEvents(size_t count);

  std::vector<std::string> events;
  gpu::GPUInfo initialized_info;
  gpu::GPUInfo updated_info;

 private:
  size_t wanted_ = 0;
  base::OnceClosure quit_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_TEST_RECORDING_GPU_HOST_H_
