/*
 * Gives tests a copy of the image end states that the GPU half holds, and lets them replace its
 * device with an offscreen one of a chosen origin.
 */
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"

namespace zell {

std::vector<std::pair<const ImageContextImpl*, kvgpu::MutableTextureState>>
KelvarOutputSurfaceImplOnGpu::image_end_states_for_testing() const {
  std::vector<std::pair<const ImageContextImpl*, kvgpu::MutableTextureState>> states;
  for (const auto& [context, end_state] : image_end_states_)
    states.emplace_back(context, *end_state);
  return states;
}

void KelvarOutputSurfaceImplOnGpu::SetCapabilitiesForTesting(gpu::SurfaceOrigin origin) {
  // The context is made current first, as the device is created on it.
  MakeCurrent(/*need_framebuffer=*/false);
  device_ = CreateOffscreenDevice(origin);
}

}  // namespace zell
