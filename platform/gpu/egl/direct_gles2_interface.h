#ifndef GPU_EGL_DIRECT_GLES2_INTERFACE_H_
#define GPU_EGL_DIRECT_GLES2_INTERFACE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gpu/gles2_interface.h"

namespace gpu::gles2 {

// A GLES2 interface that calls the GL ES 3.2 context current on the calling
// thread directly. Methods of extensions and of the command buffer map to
// core calls where they have one (queries, vertex arrays, instancing, blits,
// texture storage, discard as invalidate, draw buffers, indexed blend and
// enable state, blend barrier). Extension calls that the context does not
// export do nothing. Uniform locations cannot be chosen (ignored).
// MapBufferSubDataTAVORIN and MapTexSubImage2DTAVORIN hand out client
// memory that the matching unmap uploads with glBufferSubData or
// glTexSubImage2D. Discardable textures always lock while they exist. Sync
// tokens are left empty: there is one context and nothing to wait for.
class DirectGLES2Interface : public GLES2Interface {
 public:
  DirectGLES2Interface();
  DirectGLES2Interface(const DirectGLES2Interface&) = delete;
  DirectGLES2Interface& operator=(const DirectGLES2Interface&) = delete;
  ~DirectGLES2Interface() override;

  void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) override;
  void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) override;

#define NV_DIRECT_GLES2_METHOD(Result, Name, Params, Args) Result Name Params override;
  NV_GLES2_GL_METHODS(NV_DIRECT_GLES2_METHOD)
#undef NV_DIRECT_GLES2_METHOD

 private:
  struct Extensions;
  struct Mapping {
    bool texture = false;
    GLenum target = 0;
    GLintptr offset = 0;
    GLint level = 0;
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
    GLenum format = 0;
    GLenum type = 0;
    std::vector<unsigned char> memory;
  };

  std::unique_ptr<Extensions> ext_;
  std::map<const void*, Mapping> mappings_;
};

}  // namespace gpu::gles2

#endif  // GPU_EGL_DIRECT_GLES2_INTERFACE_H_
