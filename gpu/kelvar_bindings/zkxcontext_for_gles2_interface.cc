/*
 * Builds a 2D GPU context over a GLES2 interface, keeps it registered with a support object, and
 * takes it down in a fixed order. The support object learns of the context only once it is
 * configured, and is told to forget it before the reference is dropped. Every later operation
 * tolerates a failed creation.
 */
#include "gpu/kelvar_bindings/zkxcontext_for_gles2_interface.h"

#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "gpu/capabilities.h"
#include "gpu/gpu_context_support.h"
#include "gpu/kelvar_bindings/gl_bindings_kelvar_cmd_buffer.h"

namespace gpu {

ZkxContextForGLES2Interface::ZkxContextForGLES2Interface(gles2::GLES2Interface* gl,
                                                         GpuContextSupport* support,
                                                         const Capabilities& capabilities,
                                                         size_t max_resource_cache_bytes,
                                                         size_t option_byte_budget,
                                                         bool option_flag)
    : support_(support) {
  ZkxContextOptions options;
  // The context reports shader errors back to this holder, through ReportShaderCompileError.
  options.fShaderErrorSink = this;
  options.fCacheCoverageMasks = false;
  options.fAtlasTextureBudgetBytes = option_byte_budget;
  options.fAllowNorm16Textures = capabilities.texture_norm16;
  options.fOffscreenSampleCount = 0;
  options.fPrecompileShaders = option_flag;
  context_ = ZkxDirectContext::MakeGL(CreateZkxGLInterfaceForGLES2(gl, support), options);
  if (context_) {
    // Set before attaching, so the support object never sees the default limit.
    context_->setResourceCacheLimit(max_resource_cache_bytes);
    support_->AttachZkxContext(context_.get());
  }
}

ZkxContextForGLES2Interface::~ZkxContextForGLES2Interface() {
  if (context_) {
    context_->releaseResourcesAndAbandonContext();
    // Detaching comes before the reference is dropped, so the support object is not left with a
    // dangling pointer.
    support_->AttachZkxContext(nullptr);
    context_ = nullptr;
  }
}

void ZkxContextForGLES2Interface::HandleContextLost() {
  if (context_)
    context_->abandonContext();
}

// Returns before the trace event when there is no context, so the trace shows only real purges.
void ZkxContextForGLES2Interface::PurgeGpuResources() {
  if (!context_)
    return;
  TRACE_EVENT_INSTANT0("gpu", "ZkxContext::freeGpuResources", TRACE_EVENT_SCOPE_THREAD);
  context_->freeGpuResources();
}

void ZkxContextForGLES2Interface::ReportShaderCompileError(const char* shader, const char* errors) {
  LOG(ERROR) << "Kelvar shader compilation error\n"
             << "------------------------\n"
             << shader << "\nErrors:\n"
             << errors;
}

}  // namespace gpu
