#ifndef GPU_KELVAR_BINDINGS_ZKXCONTEXT_FOR_GLES2_INTERFACE_H_
#define GPU_KELVAR_BINDINGS_ZKXCONTEXT_FOR_GLES2_INTERFACE_H_

#include <cstddef>

#include "gpu/kelvar_bindings/kelvar_bindings_export.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/zkx_context_options.h"
#include "kelvar/gpu/zkx_direct_context.h"

class GpuContextSupport;

namespace gpu {
struct Capabilities;
namespace gles2 {
class GLES2Interface;
}
}  // namespace gpu

namespace gpu {

// Owns the 2D library's GPU context over a GLES2 interface, made through
// CreateZkxGLInterfaceForGLES2. On success the context gets
// `max_resource_cache_bytes` as its cache limit and is attached to `support`;
// on destruction it is released and abandoned, detached, then let go. When
// creation fails the holder has no context (context() is null) and
// `support` is never told. `gl` and `support` are not owned and must outlive
// the holder.
class KELVAR_BINDINGS_EXPORT ZkxContextForGLES2Interface : public ZkxShaderErrorSink {
 public:
  ZkxContextForGLES2Interface(gles2::GLES2Interface* gl,
                              GpuContextSupport* support,
                              const Capabilities& capabilities,
                              size_t max_resource_cache_bytes,
                              size_t option_byte_budget,
                              bool option_flag);
  ZkxContextForGLES2Interface(const ZkxContextForGLES2Interface&) = delete;
  ZkxContextForGLES2Interface& operator=(const ZkxContextForGLES2Interface&) = delete;
  ~ZkxContextForGLES2Interface() override;

  // The held context (no new reference); null when creation failed.
  ZkxDirectContext* context() const { return context_.get(); }

  // Abandons the context, which stays held.
  void HandleContextLost();
  // Frees the context's GPU resources, with an instant "gpu" trace event.
  void PurgeGpuResources();

  // ZkxShaderErrorSink: one error log record with the shader and its errors.
  void ReportShaderCompileError(const char* shader, const char* errors) override;

 private:
  kv_sp<ZkxDirectContext> context_;
  GpuContextSupport* support_;
};

}  // namespace gpu

#endif  // GPU_KELVAR_BINDINGS_ZKXCONTEXT_FOR_GLES2_INTERFACE_H_
