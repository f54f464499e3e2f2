#ifndef GPU_KELVAR_BINDINGS_GL_BINDINGS_KELVAR_CMD_BUFFER_H_
#define GPU_KELVAR_BINDINGS_GL_BINDINGS_KELVAR_CMD_BUFFER_H_

#include "gpu/kelvar_bindings/kelvar_bindings_export.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/gl/zkx_gl_interface.h"

class GpuContextSupport;

namespace gpu::gles2 {
class GLES2Interface;
}

namespace gpu {

// Builds the 2D library's GL interface over a GLES2 interface: standard GL
// ES, the extensions read through `gl`, and 161 filled entries:
// - 157 forward to the GLES2 method of the same GL function, arguments and
//   result unchanged. When `support` tracks 2D-library calls
//   (TracksKelvarGLCalls), each call is bracketed by BeginKelvarGLCall and
//   EndKelvarGLCall.
// - GetString answers GL_VERSION with "OpenGL ES 2.0 Tavorin" itself and
//   asks `gl` for every other name, without notices.
// - The three program-binary entries (GetProgramBinary, ProgramBinary,
//   ProgramParameteri) end the process: the library must not use program
//   binaries over the command buffer.
// Every other entry stays empty. `gl` must already answer GL queries;
// neither pointer may be null, and both must outlive the interface and every
// context made over it. A failed extension read is not reported: the
// interface is returned all the same (and does not validate).
KELVAR_BINDINGS_EXPORT kv_sp<ZkxGLInterface> CreateZkxGLInterfaceForGLES2(gles2::GLES2Interface* gl,
                                                                          GpuContextSupport* support);

}  // namespace gpu

#endif  // GPU_KELVAR_BINDINGS_GL_BINDINGS_KELVAR_CMD_BUFFER_H_
