#ifndef GPU_IPC_SERVICE_GPU_INFO_COLLECTOR_H_
#define GPU_IPC_SERVICE_GPU_INFO_COLLECTOR_H_

#include "gpu/gl/gl_objects.h"
#include "gpu/gpu_info.h"

namespace gpu {

// Fills the GL part of `gpu_info` (vendor, renderer, version and extension
// strings, the GL ES version numbers, and the window system's strings: EGL's
// on Linux, WGL's extensions on Windows) from the context current on this
// thread on `display`. False, with the fields left as they were, when no
// context is current.
bool CollectGraphicsInfoGL(GPUInfo* gpu_info, gl::GLDisplay* display);

}  // namespace gpu

#endif  // GPU_IPC_SERVICE_GPU_INFO_COLLECTOR_H_
