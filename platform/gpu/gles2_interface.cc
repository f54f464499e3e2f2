/*
 * Gives each GL method of the interface a body that ignores its arguments and returns a zero
 * value, generated from the shared method table.
 */
#include "gpu/gles2_interface.h"

#include <type_traits>

namespace gpu::gles2 {
namespace {

template <typename T>
T Zero() {
  // For void the return statement is discarded at compile time, since `void{}` could not be
  // returned as a value. Other types are value-initialized: GetError yields 0,
  // LockDiscardableTextureTAVORIN false and MapBufferRange a null pointer.
  if constexpr (!std::is_void_v<T>)
    return T{};
}

}  // namespace

// Output parameters are left untouched too: after a default GenBuffers the caller's array still
// holds what it held before.
#define NV_GLES2_DEFAULT_METHOD(Result, Name, Params, Args) \
  Result GLES2Interface::Name Params {                      \
    return Zero<Result>();                                  \
  }
NV_GLES2_GL_METHODS(NV_GLES2_DEFAULT_METHOD)
#undef NV_GLES2_DEFAULT_METHOD

}  // namespace gpu::gles2
