#ifndef GPU_EGL_EGL_SURFACELESS_CONTEXT_H_
#define GPU_EGL_EGL_SURFACELESS_CONTEXT_H_

#include <memory>
#include <string>

namespace gpu {

// A GL ES 3 context without a surface on Mesa's surfaceless EGL platform
// (a software renderer when no GPU is present), current on the creating
// thread while it lives. Draw into framebuffer objects.
class EglSurfacelessContext {
 public:
  // Null, with the reason in `error`, when no such context can be made.
  static std::unique_ptr<EglSurfacelessContext> Create(std::string* error);

  EglSurfacelessContext(const EglSurfacelessContext&) = delete;
  EglSurfacelessContext& operator=(const EglSurfacelessContext&) = delete;
  // Releases the context; the process's display stays initialized.
  ~EglSurfacelessContext();

 private:
  EglSurfacelessContext(void* display, void* context) : display_(display), context_(context) {}

  void* display_;
  void* context_;
};

}  // namespace gpu

#endif  // GPU_EGL_EGL_SURFACELESS_CONTEXT_H_
