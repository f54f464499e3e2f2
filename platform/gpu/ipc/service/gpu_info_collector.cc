/*
 * Copies what the GL context current on the calling thread and the display's window system report
 * about themselves into the caller's GPUInfo, after checking that there is a context to ask.
 */
#include "gpu/ipc/service/gpu_info_collector.h"

#include <string>

#include "gpu/egl/gl_api.h"
#include "gpu/egl/gl_init.h"

namespace gpu {

bool CollectGraphicsInfoGL(GPUInfo* gpu_info, gl::GLDisplay* display) {
  if (!display || !gl::init::HasCurrentContext())
    return false;
  gpu_info->gl_vendor = gl::GetGLString(GL_VENDOR);
  gpu_info->gl_renderer = gl::GetGLString(GL_RENDERER);
  gpu_info->gl_version = gl::GetGLString(GL_VERSION);
  gpu_info->gl_extensions = gl::GetGLString(GL_EXTENSIONS);
  // GL has one shading language version for both stages, so a single query fills both fields.
  const std::string shading = gl::GetGLString(GL_SHADING_LANGUAGE_VERSION);
  gpu_info->pixel_shader_version = shading;
  gpu_info->vertex_shader_version = shading;
  const gl::init::GLWindowSystemStrings window_system = gl::init::GetGLWindowSystemStrings(display);
  gpu_info->gl_ws_vendor = window_system.vendor;
  gpu_info->gl_ws_version = window_system.version;
  gpu_info->gl_ws_extensions = window_system.extensions;
  // GL writes nothing on an error, so a failed query reports "0".
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  gpu_info->max_msaa_samples = std::to_string(samples);
  return true;
}

}  // namespace gpu
