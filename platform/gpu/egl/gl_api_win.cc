// The GL layer's entry points on Windows: opengl32.dll's GL 1.1 functions
// and the current context's others through wglGetProcAddress.
#include "gpu/egl/gl_api.h"

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace gl {
namespace {

GLApi g_api;

void* ProcAddress(const char* name) {
  // wglGetProcAddress answers 1, 2, 3 or -1 for some names it has not got.
  auto address = reinterpret_cast<intptr_t>(wglGetProcAddress(name));
  if (address == 0 || address == 1 || address == 2 || address == 3 || address == -1) {
    static HMODULE opengl = GetModuleHandleW(L"opengl32.dll");
    return opengl ? reinterpret_cast<void*>(GetProcAddress(opengl, name)) : nullptr;
  }
  return reinterpret_cast<void*>(address);
}

}  // namespace

void* GetGLProcAddress(const char* name) {
  if (void* address = ProcAddress(name))
    return address;
  // GL ES 3.2 took these from extensions of the same signature; a driver
  // of desktop GL names them by the extension.
  for (const char* suffix : {"KHR", "EXT", "OES"}) {
    if (void* address = ProcAddress((std::string(name) + suffix).c_str()))
      return address;
  }
  return nullptr;
}

const GLApi& GetGLApi() {
  return g_api;
}

bool LoadGLApi(std::string* missing) {
  static std::once_flag once;
  static bool loaded = false;
  static const char* first_missing = nullptr;
  std::call_once(once, [] {
    GLApi api;
#define NV_GL_API_LOAD(Name, Type)                                  \
  api.Name = reinterpret_cast<Type>(GetGLProcAddress("gl" #Name)); \
  if (!api.Name && !first_missing)                                 \
    first_missing = "gl" #Name;
    NV_GL_API_FUNCTIONS(NV_GL_API_LOAD)
#undef NV_GL_API_LOAD
    if (first_missing)
      return;
    g_api = api;
    loaded = true;
  });
  if (!loaded && first_missing)
    *missing = first_missing;
  return loaded;
}

}  // namespace gl
