/*
 * Brings up EGL in a fixed order: client extension check, surfaceless display, initialization, a
 * GL ES 3.2 context without a config, then making it current with no surfaces. A failed step
 * writes its reason, releases what was created before it and returns null. The destructor unbinds
 * and destroys the context.
 */
#include "gpu/egl/egl_surfaceless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace gpu {
namespace {

// Reading the EGL error also resets it, so call this once, right after the failing call.
std::string EglError(const char* what) {
  char text[96];
  std::snprintf(text, sizeof(text), "%s failed (EGL error 0x%04X)", what, eglGetError());
  return text;
}

}  // namespace

std::unique_ptr<EglSurfacelessContext> EglSurfacelessContext::Create(std::string* error) {
  // Without a display this asks for client extensions; an EGL that cannot answer returns null.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!client || !std::strstr(client, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return nullptr;
  }
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) {
    *error = "eglGetPlatformDisplayEXT is missing";
    return nullptr;
  }
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    *error = EglError("eglInitialize");
    return nullptr;
  }
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                                       EGL_NONE};
  EGLContext context = EGL_NO_CONTEXT;
  if (eglBindAPI(EGL_OPENGL_ES_API))
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) {
    *error = EglError("eglCreateContext (GL ES 3.2, no config)");
    // The message is built first because this call replaces the error code.
    eglTerminate(display);
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    *error = EglError("eglMakeCurrent (surfaceless)");
    eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  return std::unique_ptr<EglSurfacelessContext>(new EglSurfacelessContext(display, context));
}

// The display stays initialized: an EGL display is one per process, and
// terminating it unloads the driver, whose remaining allocations then read
// as leaks.
EglSurfacelessContext::~EglSurfacelessContext() {
  // Unbinding comes first: destroying a context that is still current only marks it for deletion.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglReleaseThread();
}

}  // namespace gpu
