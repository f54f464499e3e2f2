/*
 * Reads the last presented Vulkan image into a bitmap. One overload does the work on the GPU
 * thread; the other sends it there through RunOnGpuHalf and waits.
 */
#include "components/zell/service/display_embedder/test/presented_image.h"

#include <vector>

#include "base/functional/bind.h"
#include "components/zell/service/display_embedder/kelvar_output_device_vulkan.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"
#include "gpu/vulkan/vulkan_surface.h"
#include "gpu/vulkan/vulkan_swap_chain.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_pixmap.h"

namespace zell {

KvBitmap ReadPresentedVulkanImage(KelvarOutputSurfaceImplOnGpu* gpu_half) {
  KvBitmap result;
  // An output device of another kind makes the cast null, which leaves the chain null and ends in
  // the empty bitmap below, as do a chain with no presented image and a failed read.
  auto* device = dynamic_cast<KelvarOutputDeviceVulkan*>(gpu_half->device_for_testing());
  gpu::VulkanSwapChain* chain =
      device ? device->vulkan_surface_for_testing()->swap_chain() : nullptr;
  std::vector<uint8_t> pixels;
  if (!chain || !chain->presented_image_index() ||
      !chain->ReadPixels(*chain->presented_image_index(), &pixels)) {
    return result;
  }
  const gfx::Size size = chain->size();
  // The bytes are taken as tightly packed rows of 4 bytes per pixel, so a 64-pixel row is 256
  // bytes.
  const KvImageInfo info =
      KvImageInfo::Make(size.width(), size.height(), kBGRA_8888_KvColorType, kPremul_KvAlphaType);
  if (result.tryAllocPixels(info))
    result.writePixels(KvPixmap(info, pixels.data(), info.minRowBytes()), 0, 0);
  return result;
}

KvBitmap ReadPresentedVulkanImage(KelvarOutputSurfaceImpl* output_surface) {
  KvBitmap result;
  // The parameter type of the lambda picks the GPU-thread overload. Passing the address of a local
  // works because RunOnGpuHalf returns only after the task has run.
  RunOnGpuHalf(output_surface,
               base::BindOnce(
                   [](KvBitmap* result, KelvarOutputSurfaceImplOnGpu* gpu_half) {
                     *result = ReadPresentedVulkanImage(gpu_half);
                   },
                   &result));
  return result;
}

}  // namespace zell
