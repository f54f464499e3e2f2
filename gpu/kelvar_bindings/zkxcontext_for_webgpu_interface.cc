/*
 * Puts the 2D library's GPU context on a WebGPU client's current device and takes it down again.
 * The constructor silences the device, creates the context and announces it to the support object;
 * the destructor reverses the announcement. When creation fails, neither touches the support
 * object.
 */
#include "gpu/kelvar_bindings/zkxcontext_for_webgpu_interface.h"

#include "gpu/capabilities.h"
#include "gpu/gpu_context_support.h"
#include "gpu/webgpu_client_interface.h"
#include "webgpu/webgpu_cpp.h"

namespace gpu {
namespace {

void IgnoreUncapturedError(WGPUErrorType type, const char* message, void* userdata) {}

}  // namespace

ZkxContextForWebGPUDevice::ZkxContextForWebGPUDevice(WebGPUClientInterface* webgpu,
                                                     GpuContextSupport* support,
                                                     const Capabilities& capabilities,
                                                     size_t max_resource_cache_bytes,
                                                     size_t option_byte_budget)
    : support_(support) {
  ZkxContextOptions options;
  options.fShaderErrorSink = this;
  options.fCacheCoverageMasks = false;
  options.fAtlasTextureBudgetBytes = option_byte_budget;
  options.fAllowNorm16Textures = capabilities.texture_norm16;
  options.fOffscreenSampleCount = 0;

  WGPUDevice device = webgpu->CurrentDevice();
  // Installed before MakePellis so that errors raised during creation are dropped too; it replaces
  // the callback the device had.
  wgpuDeviceSetUncapturedErrorCallback(device, &IgnoreUncapturedError, nullptr);
  context_ = ZkxDirectContext::MakePellis(wgpu::Device(device), options);
  if (context_) {
    // Set before attaching, so the support object first sees the context with its final limit.
    context_->setResourceCacheLimit(max_resource_cache_bytes);
    support_->AttachZkxContext(context_.get());
  }
}

ZkxContextForWebGPUDevice::~ZkxContextForWebGPUDevice() {
  if (context_) {
    context_->releaseResourcesAndAbandonContext();
    // Detached before the reference is dropped, so support_ does not keep a pointer to a context
    // that may be gone.
    support_->AttachZkxContext(nullptr);
    context_ = nullptr;
  }
}

void ZkxContextForWebGPUDevice::ReportShaderCompileError(const char* shader, const char* errors) {}

}  // namespace gpu
