#include "gpu/ipc/service/gpu_info_collector.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

namespace gpu {
namespace {

std::string GLString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : std::string();
}

std::string EGLString(EGLDisplay display, EGLint name) {
  const char* text = eglQueryString(display, name);
  return text ? text : std::string();
}

}  // namespace

bool CollectGraphicsInfoGL(GPUInfo* gpu_info, gl::GLDisplay* display) {
  if (!display || eglGetCurrentContext() == EGL_NO_CONTEXT)
    return false;
  gpu_info->gl_vendor = GLString(GL_VENDOR);
  gpu_info->gl_renderer = GLString(GL_RENDERER);
  gpu_info->gl_version = GLString(GL_VERSION);
  gpu_info->gl_extensions = GLString(GL_EXTENSIONS);
  const std::string shading = GLString(GL_SHADING_LANGUAGE_VERSION);
  gpu_info->pixel_shader_version = shading;
  gpu_info->vertex_shader_version = shading;
  auto* egl_display = static_cast<EGLDisplay>(display->GetHandle());
  gpu_info->gl_ws_vendor = EGLString(egl_display, EGL_VENDOR);
  gpu_info->gl_ws_version = EGLString(egl_display, EGL_VERSION);
  gpu_info->gl_ws_extensions = EGLString(egl_display, EGL_EXTENSIONS);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  gpu_info->max_msaa_samples = std::to_string(samples);
  return true;
}

}  // namespace gpu
