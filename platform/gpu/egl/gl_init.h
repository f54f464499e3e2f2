#ifndef GPU_EGL_GL_INIT_H_
#define GPU_EGL_GL_INIT_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/size.h"
#include "gpu/gl/gl_objects.h"

namespace gl::init {

// The process's GL display, initialised once; null (with the reason logged
// once) when there is none. On Linux it is Mesa's surfaceless EGL platform.
// On Windows it is WGL: one pixel format (RGBA 8 bits each, double-buffered
// pbuffers), found on a hidden window that is gone once the display exists,
// and a 1x1 pbuffer that surfaceless surfaces make current; without a window
// station, a pixel format or GL ES 3 contexts there is no display.
// Thread-safe.
GLDisplay* InitializeGLOneOff();
// The display InitializeGLOneOff made, or null.
GLDisplay* GetDefaultDisplay();

// Offscreen surfaces: size (0, 0) is surfaceless (draw into framebuffer
// objects); another size is a pbuffer. Null on failure or a null display.
scoped_refptr<GLSurface> CreateOffscreenGLSurface(GLDisplay* display, const gfx::Size& size);
scoped_refptr<GLSurface> CreateOffscreenGLSurfaceWithFormat(GLDisplay* display,
                                                            const gfx::Size& size,
                                                            const GLSurfaceFormat& format);

// A pbuffer of `size` in `format`'s configuration (Windows: the display's
// one pixel format), for surfaces of the GL layer; null (EGL_NO_SURFACE) on
// failure. The caller destroys it with DestroyPbuffer. Its framebuffer 0
// reads back what was drawn into it since it was made current.
void* CreatePbuffer(GLDisplay* display, const gfx::Size& size, const GLSurfaceFormat& format);
void DestroyPbuffer(GLDisplay* display, void* pbuffer);
// Whether the context current on this thread draws into `pbuffer`.
bool IsCurrentPbuffer(void* pbuffer);
// Makes the context current on this thread draw into `pbuffer`; false,
// with nothing changed, when none is current or the driver refuses.
bool MoveCurrentContextTo(GLDisplay* display, void* pbuffer);

// Whether a context of the GL layer is current on this thread.
bool HasCurrentContext();

// What the window system of `display` says of itself: EGL's vendor,
// version and extensions; on Windows WGL's extensions only (WGL names no
// vendor or version). Empty for a null display.
struct GLWindowSystemStrings {
  std::string vendor;
  std::string version;
  std::string extensions;
};
GLWindowSystemStrings GetGLWindowSystemStrings(GLDisplay* display);

// A GL ES context of the attributes' version, sharing with the share
// group's first context; null on failure.
scoped_refptr<GLContext> CreateGLContext(GLShareGroup* share_group,
                                         GLSurface* compatible_surface,
                                         const GLContextAttribs& attribs);

}  // namespace gl::init

#endif  // GPU_EGL_GL_INIT_H_
