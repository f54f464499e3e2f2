#include "gpu/ipc/service/gpu_info_collector.h"

namespace gpu {

// Windows has no GL ES display (gpu/egl/gl_init_win.cc), so no context is
// ever current on one.
bool CollectGraphicsInfoGL(GPUInfo* /*gpu_info*/, gl::GLDisplay* /*display*/) {
  return false;
}

}  // namespace gpu
