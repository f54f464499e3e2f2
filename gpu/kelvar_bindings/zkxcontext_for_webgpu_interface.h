#ifndef GPU_KELVAR_BINDINGS_ZKXCONTEXT_FOR_WEBGPU_INTERFACE_H_
#define GPU_KELVAR_BINDINGS_ZKXCONTEXT_FOR_WEBGPU_INTERFACE_H_

#include <cstddef>

#include "gpu/kelvar_bindings/kelvar_bindings_export.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/zkx_context_options.h"
#include "kelvar/gpu/zkx_direct_context.h"

class GpuContextSupport;
class WebGPUClientInterface;

namespace gpu {
struct Capabilities;
}

namespace gpu {

// Owns the 2D library's GPU context over the current device of a WebGPU
// client, with the options of the GLES2 holder except shader precompilation
// (left at the library's default). Uncaptured errors of the device are
// dropped from construction on, and shader compile errors are ignored.
// Attaching, the cache limit and destruction are as for
// ZkxContextForGLES2Interface. `webgpu` and `support` are not owned and must
// outlive the holder.
class KELVAR_BINDINGS_EXPORT ZkxContextForWebGPUDevice : public ZkxShaderErrorSink {
 public:
  ZkxContextForWebGPUDevice(WebGPUClientInterface* webgpu,
                            GpuContextSupport* support,
                            const Capabilities& capabilities,
                            size_t max_resource_cache_bytes,
                            size_t option_byte_budget);
  ZkxContextForWebGPUDevice(const ZkxContextForWebGPUDevice&) = delete;
  ZkxContextForWebGPUDevice& operator=(const ZkxContextForWebGPUDevice&) = delete;
  ~ZkxContextForWebGPUDevice() override;

  // The held context (no new reference); null when creation failed.
  ZkxDirectContext* context() const { return context_.get(); }

  // ZkxShaderErrorSink: does nothing.
  void ReportShaderCompileError(const char* shader, const char* errors) override;

 private:
  kv_sp<ZkxDirectContext> context_;
  GpuContextSupport* support_;
};

}  // namespace gpu

#endif  // GPU_KELVAR_BINDINGS_ZKXCONTEXT_FOR_WEBGPU_INTERFACE_H_
