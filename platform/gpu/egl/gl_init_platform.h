#ifndef GPU_EGL_GL_INIT_PLATFORM_H_
#define GPU_EGL_GL_INIT_PLATFORM_H_

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/size.h"
#include "gpu/gl/gl_objects.h"

// What each window system (EGL on Linux, WGL on Windows) gives the entry
// points of gl_init.h, which check their arguments, keep the process's one
// display and the share groups' first contexts, and call these only with
// arguments that passed.
namespace gl::init::platform {

// The process's display; null, with the reason logged, when there is none.
// Called once.
GLDisplay* MakeDisplay();

// A pbuffer of `size` (not empty) in `format`'s configuration on `display`
// (not null); null on failure.
void* CreatePbuffer(GLDisplay* display, const gfx::Size& size, const GLSurfaceFormat& format);
// Destroys `pbuffer` (not null) of `display` (not null).
void DestroyPbuffer(GLDisplay* display, void* pbuffer);

// A GL ES context of the attributes' version on `display` (not null), in
// `share_group` (may be null), sharing with the context whose handle is
// `share` (null for none); null on failure.
scoped_refptr<GLContext> CreateContext(scoped_refptr<GLShareGroup> share_group,
                                       GLDisplay* display,
                                       void* share,
                                       const GLContextAttribs& attribs);

}  // namespace gl::init::platform

#endif  // GPU_EGL_GL_INIT_PLATFORM_H_
