// The GL layer on Windows. There is no GL ES display here (no EGL), so the
// GPU service and the compositor's GPU thread find no display and draw on
// the 2D library's CPU backend; windows present through the software output
// devices.
#include <memory>

#include "base/logging.h"
#include "gpu/egl/gl_fence.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/image_transport_surface.h"

namespace gl::init {

GLDisplay* InitializeGLOneOff() {
  static const bool logged = [] {
    LOG(WARNING) << "No GL ES display on Windows: the GPU service draws on the CPU";
    return true;
  }();
  (void)logged;
  return nullptr;
}

GLDisplay* GetDefaultDisplay() {
  return nullptr;
}

scoped_refptr<GLSurface> CreateOffscreenGLSurface(GLDisplay* display, const gfx::Size& size) {
  return CreateOffscreenGLSurfaceWithFormat(display, size, GLSurfaceFormat());
}

scoped_refptr<GLSurface> CreateOffscreenGLSurfaceWithFormat(GLDisplay* /*display*/,
                                                            const gfx::Size& /*size*/,
                                                            const GLSurfaceFormat& /*format*/) {
  return nullptr;
}

void* CreatePbuffer(GLDisplay* /*display*/,
                    const gfx::Size& /*size*/,
                    const GLSurfaceFormat& /*format*/) {
  return nullptr;
}

scoped_refptr<GLContext> CreateGLContext(GLShareGroup* /*share_group*/,
                                         GLSurface* /*compatible_surface*/,
                                         const GLContextAttribs& /*attribs*/) {
  return nullptr;
}

}  // namespace gl::init

namespace gl {

GLFence::GLFence(gfx::GpuFenceHandle handle) : handle_(std::move(handle)) {}

GLFence::~GLFence() = default;

// static
bool GLFence::IsGpuFenceSupported() {
  return false;
}

// static
std::unique_ptr<GLFence> GLFence::CreateForGpuFence() {
  return nullptr;
}

}  // namespace gl

namespace gpu {

scoped_refptr<gl::GLSurface> ImageTransportSurface::CreateNativeGLSurface(
    gl::GLDisplay* /*display*/,
    base::WeakPtr<ImageTransportSurfaceDelegate> /*delegate*/,
    SurfaceHandle /*surface_handle*/,
    const gl::GLSurfaceFormat& /*format*/) {
  return nullptr;
}

}  // namespace gpu
