#ifndef GPU_EGL_GL_INIT_H_
#define GPU_EGL_GL_INIT_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/size.h"
#include "gpu/gl/gl_objects.h"

namespace gl::init {

// The process's GL display on Mesa's surfaceless EGL platform, initialised
// once; null (with the reason logged once) when there is no such platform.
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

// A pbuffer of `size` in `format`'s configuration, for surfaces of the GL
// layer; null (EGL_NO_SURFACE) on failure. The caller destroys it with
// eglDestroySurface.
void* CreatePbuffer(GLDisplay* display, const gfx::Size& size, const GLSurfaceFormat& format);

// A GL ES context of the attributes' version, sharing with the share
// group's first context; null on failure.
scoped_refptr<GLContext> CreateGLContext(GLShareGroup* share_group,
                                         GLSurface* compatible_surface,
                                         const GLContextAttribs& attribs);

}  // namespace gl::init

#endif  // GPU_EGL_GL_INIT_H_
