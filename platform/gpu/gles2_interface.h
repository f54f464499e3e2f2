#ifndef GPU_GLES2_INTERFACE_H_
#define GPU_GLES2_INTERFACE_H_

#include "gpu/gl_types.h"
#include "gpu/gles2_interface_methods.h"

namespace gpu::gles2 {

// The GLES2 command interface of a GPU context: sync tokens that order work
// on other contexts after the commands issued so far, and the GL methods of
// gles2_interface_methods.h. The GL methods of this base do nothing and
// answer zero (null, false), so an implementation overrides only what it
// serves.
class GLES2Interface {
 public:
  virtual ~GLES2Interface() = default;

  // Fills the sync token whose storage |sync_token| is (SyncToken::GetData) with
  // a token released once the commands issued so far are done. The token is
  // not verified.
  virtual void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) = 0;
  // Makes sure that the |count| tokens (each given by SyncToken::GetData) are
  // flushed to the service and marks them verified, in place.
  virtual void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) = 0;

#define NV_GLES2_DECLARE_METHOD(Result, Name, Params, Args) virtual Result Name Params;
  NV_GLES2_GL_METHODS(NV_GLES2_DECLARE_METHOD)
#undef NV_GLES2_DECLARE_METHOD
};

}  // namespace gpu::gles2

#endif  // GPU_GLES2_INTERFACE_H_
