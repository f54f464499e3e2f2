// The GL layer's entry points that are the same on every window system:
// the once-only display, the checks before a pbuffer is made or destroyed,
// and the share group's first context.
#include "gpu/egl/gl_init.h"

#include <mutex>
#include <utility>

#include "gpu/egl/gl_fence.h"
#include "gpu/egl/gl_init_platform.h"

namespace gl::init {

GLDisplay* InitializeGLOneOff() {
  static std::once_flag once;
  // Never destroyed: the display is the process's, and terminating it
  // unloads the driver while others may still use it.
  static GLDisplay* display = nullptr;
  std::call_once(once, [] { display = platform::MakeDisplay(); });
  return display;
}

GLDisplay* GetDefaultDisplay() {
  return InitializeGLOneOff();
}

void* CreatePbuffer(GLDisplay* display, const gfx::Size& size, const GLSurfaceFormat& format) {
  if (!display || size.IsEmpty())
    return nullptr;
  return platform::CreatePbuffer(display, size, format);
}

void DestroyPbuffer(GLDisplay* display, void* pbuffer) {
  if (display && pbuffer)
    platform::DestroyPbuffer(display, pbuffer);
}

scoped_refptr<GLContext> CreateGLContext(GLShareGroup* share_group,
                                         GLSurface* compatible_surface,
                                         const GLContextAttribs& attribs) {
  GLDisplay* display =
      compatible_surface ? compatible_surface->GetGLDisplay() : GetDefaultDisplay();
  if (!display)
    return nullptr;
  void* share = nullptr;
  if (share_group && share_group->shared_context())
    share = share_group->shared_context()->GetHandle();
  scoped_refptr<GLContext> context =
      platform::CreateContext(scoped_refptr<GLShareGroup>(share_group), display, share, attribs);
  if (context && share_group && !share_group->shared_context())
    share_group->set_shared_context(context.get());
  return context;
}

}  // namespace gl::init

namespace gl {

GLFence::GLFence(gfx::GpuFenceHandle handle) : handle_(std::move(handle)) {}

GLFence::~GLFence() = default;

}  // namespace gl
