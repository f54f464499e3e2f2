#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_ON_GPU_INTERNAL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_ON_GPU_INTERNAL_H_

// What the GPU half's paint and copy-output files share; for
// kelvar_output_surface_impl_on_gpu*.cc only.

#include <stdint.h>

#include <optional>

#include "gpu/shared_image_representation_factory.h"
#include "gpu/zkx_shader_cache.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_surface.h"

namespace zell::on_gpu_internal {

// A flush's submitted callback: stores whether the work was submitted in
// the bool `context` points to.
void OnFlushSubmitted(void* context, bool success);

// A raster surface over what a write access holds.
kv_sp<KvSurface> SurfaceOver(gpu::KelvarImageRepresentation::ScopedWriteAccess* access);

// The 2D library's shaders of a display's work belong to the display
// compositor, client -1 of the service's shader cache (when there is one).
class ScopedShaderCacheUse {
 public:
  explicit ScopedShaderCacheUse(gpu::raster::ZkxShaderCache* cache) {
    if (cache)
      use_.emplace(cache, kDisplayCompositorClientId);
  }

 private:
  static constexpr int32_t kDisplayCompositorClientId = -1;
  std::optional<gpu::raster::ZkxShaderCache::ScopedCacheUse> use_;
};

}  // namespace zell::on_gpu_internal

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_IMPL_ON_GPU_INTERNAL_H_
