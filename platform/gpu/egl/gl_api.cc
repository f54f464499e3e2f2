#include "gpu/egl/gl_api.h"

#include "kelvar/gpu/gl/zkx_gl_interface.h"

namespace gl {

std::string GetGLString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : std::string();
}

// Every entry from the driver by its core name (the driver's dispatch
// answers for all of them).
kv_sp<ZkxGLInterface> MakeZkxGLInterface() {
  kv_sp<ZkxGLInterface> gl(new ZkxGLInterface);
  gl->fStandard = ZkxGLStandard::kGLES;
  ZkxGLInterface::Functions* f = &gl->fFunctions;
#define NV_ZKX_GL_ENTRY(Result, Name, Params) \
  f->f##Name = reinterpret_cast<Result(*) Params>(GetGLProcAddress("gl" #Name));
  ZKX_GL_FUNCTIONS(NV_ZKX_GL_ENTRY)
#undef NV_ZKX_GL_ENTRY
  if (!gl->fExtensions.init(ZkxGLStandard::kGLES, f->fGetString, f->fGetStringi,
                            f->fGetIntegerv, nullptr, nullptr) ||
      !gl->validate()) {
    return nullptr;
  }
  return gl;
}

}  // namespace gl
