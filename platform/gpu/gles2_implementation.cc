/*
 * Implements the client side of the GLES2 interface by handing calls straight to the executor held
 * by the command helper, on the caller's thread and with no queue in between. The table of GL
 * methods supplies the bulk of the forwarders through a macro, while the two sync token calls are
 * not in that table and are written by hand. The constructor rejects a missing helper or executor,
 * which lets the forwarders dereference both without a test. The context-support half answers that
 * it tracks nothing, so its hooks are empty.
 */
#include "gpu/gles2_implementation.h"

#include <utility>

#include "base/check.h"

namespace gpu::gles2 {

GLES2Implementation::GLES2Implementation(GLES2CmdHelper* helper,
                                         scoped_refptr<ShareGroup> share_group,
                                         TransferBufferInterface* transfer_buffer,
                                         bool bind_generates_resource,
                                         bool lose_context_when_out_of_memory,
                                         bool support_client_side_arrays,
                                         GpuControl* gpu_control)
    : helper_(helper), share_group_(std::move(share_group)) {
  // The null test on the helper comes first, so the executor is read only through a valid pointer.
  // The helper stays a raw pointer and has to outlive this object, whereas the share group is held
  // by a counted reference.
  CHECK(helper_ && helper_->executor());
}

GLES2Implementation::~GLES2Implementation() = default;

void GLES2Implementation::GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) {
  helper_->executor()->GenUnverifiedSyncTokenTAVORIN(sync_token);
}

// The caller's own array of pointers is passed on, so marks the executor writes into the tokens
// land in the caller's storage.
void GLES2Implementation::VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) {
  helper_->executor()->VerifySyncTokensTAVORIN(sync_tokens, count);
}

// Params and Args carry their own parentheses, so `Name Args` is already a complete call.
// Returning the call's result also compiles for void rows, because C++ lets a void function return
// a void expression.
#define NV_GLES2_IMPLEMENTATION_METHOD(Result, Name, Params, Args) \
  Result GLES2Implementation::Name Params {                        \
    return helper_->executor()->Name Args;                         \
  }
// The GetError row, for example, becomes `GLenum GLES2Implementation::GetError () { return
// helper_->executor()->GetError (); }`.
NV_GLES2_GL_METHODS(NV_GLES2_IMPLEMENTATION_METHOD)
#undef NV_GLES2_IMPLEMENTATION_METHOD

bool GLES2Implementation::TracksKelvarGLCalls() const {
  // With false here, a caller that follows the GpuContextSupport contract skips the begin and end
  // hooks below; answering true would need real bodies for them.
  return false;
}

void GLES2Implementation::BeginKelvarGLCall() {}

void GLES2Implementation::EndKelvarGLCall() {}

// The pointer is not stored, so this object places no lifetime demand on the 2D context.
void GLES2Implementation::AttachZkxContext(ZkxDirectContext* context) {}

}  // namespace gpu::gles2
