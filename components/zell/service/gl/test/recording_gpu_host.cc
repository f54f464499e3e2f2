/*
 * Turns the calls of the GPU service into text events that tests can compare and wait for. The
 * overrides that report something build a string and pass it to Add, which stores it and ends a
 * pending WaitForEvents once enough have arrived. Nothing is locked, so calls and waits belong on
 * the same thread.
 */
#include "components/zell/service/gl/test/recording_gpu_host.h"

#include <utility>
#include <variant>

#include "base/run_loop.h"

namespace zell {

RecordingGpuHost::RecordingGpuHost() = default;
RecordingGpuHost::~RecordingGpuHost() = default;

void RecordingGpuHost::DidInitialize(
    const gpu::GPUInfo& gpu_info,
    const gpu::GpuFeatureInfo& gpu_feature_info,
    const std::optional<gpu::GPUInfo>& second_gpu_info,
    const std::optional<gpu::GpuFeatureInfo>& second_gpu_feature_info,
    const gfx::GpuExtraInfo& gpu_extra_info) {
  // Only the first GPU's info is kept; the other arguments are dropped.
  initialized_info = gpu_info;
  Add("DidInitialize");
}

void RecordingGpuHost::DidFailInitialize() {
  Add("DidFailInitialize");
}

void RecordingGpuHost::DidDestroyChannel(int32_t client_id) {
  Add("DidDestroyChannel " + std::to_string(client_id));
}

void RecordingGpuHost::DidDestroyAllChannels() {
  Add("DidDestroyAllChannels");
}

void RecordingGpuHost::DidUpdateGPUInfo(const gpu::GPUInfo& gpu_info) {
  updated_info = gpu_info;
  Add("DidUpdateGPUInfo");
}

void RecordingGpuHost::DidUpdateOverlayInfo(gpu::OverlayInfo overlay_info) {
  Add("DidUpdateOverlayInfo");
}

void RecordingGpuHost::DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr dxgi_info) {
  Add(dxgi_info ? "DidUpdateDXGIInfo" : "DidUpdateDXGIInfo null");
}

void RecordingGpuHost::DisableGpuCompositing() {
  Add("DisableGpuCompositing");
}

void RecordingGpuHost::GetIsolationKey(int32_t client_id,
                                       tressle::wirram::WebGPUExecutionContextTokenPtr token,
                                       GetIsolationKeyCallback callback) {
  // Replies before returning and records no event, so these requests do not count towards
  // WaitForEvents.
  std::move(callback).Run("key");
}

void RecordingGpuHost::StoreBlobToDisk(const gpu::GpuDiskCacheHandle& handle,
                                       const std::string& key,
                                       const std::string& blob) {
  // Null for any other kind of cache handle, which is then written as "?".
  const auto* gl_handle = std::get_if<gpu::GpuDiskCacheGlShaderHandle>(&handle);
  Add("StoreBlobToDisk " + (gl_handle ? std::to_string(gl_handle->value) : "?") + " " + key + " " +
      blob);
}

void RecordingGpuHost::RecordLogMessage(int32_t severity,
                                        const std::string& header,
                                        const std::string& message) {
  const size_t marker = message.find(kLogMarker);
  if (marker == std::string::npos)
    return;
  // sizeof counts the terminating null, so this skips the marker and one separator: a message
  // ending in the marker, a space and "hello\n" gives "Log hello". At least one character must
  // follow the marker, or substr gets a start past the end.
  std::string text = message.substr(marker + sizeof(kLogMarker));
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  Add("Log " + text);
}

void RecordingGpuHost::Add(std::string event) {
  events.push_back(std::move(event));
  // Running the moved closure leaves quit_ null, so later events do not quit again.
  if (quit_ && events.size() >= wanted_)
    std::move(quit_).Run();
}

void RecordingGpuHost::WaitForEvents(size_t count) {
  // The count covers all events since construction: with three recorded, waiting for four waits
  // for one more.
  if (events.size() >= count)
    return;
  base::RunLoop loop;
  wanted_ = count;
  quit_ = loop.QuitClosure();
  loop.Run();
}

}  // namespace zell
