#ifndef GPU_EGL_GL_CONTEXT_BASE_H_
#define GPU_EGL_GL_CONTEXT_BASE_H_

#include <string>

#include "gpu/gl/gl_objects.h"

namespace gl {

// What the layer's contexts (EGL's, WGL's) answer alike: the GL strings and
// the 2D library's functions of the context, empty or null unless it is
// current on the calling thread.
class GLContextBase : public GLContext {
 public:
  using GLContext::GLContext;

  std::string GetGLVendor() const override;
  std::string GetGLRenderer() const override;
  std::string GetGLVersion() const override;
  std::string GetGLExtensions() const override;
  kv_sp<ZkxGLInterface> CreateZkxGLInterface() const override;

 protected:
  ~GLContextBase() override = default;

  virtual bool IsCurrentOnThisThread() const = 0;

 private:
  std::string String(unsigned name) const;
};

}  // namespace gl

#endif  // GPU_EGL_GL_CONTEXT_BASE_H_
