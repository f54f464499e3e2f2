#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_PRESENTED_IMAGE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_PRESENTED_IMAGE_H_

#include "kelvar/core/kv_bitmap.h"

namespace zell {

class KelvarOutputSurfaceImpl;
class KelvarOutputSurfaceImplOnGpu;

// On the GPU thread: the image the GPU half's Vulkan device presented last,
// read back from its swap chain (BGRA, premultiplied); empty when nothing
// was presented.
KvBitmap ReadPresentedVulkanImage(KelvarOutputSurfaceImplOnGpu* gpu_half);

// The same from the display thread, after the GPU tasks queued so far.
KvBitmap ReadPresentedVulkanImage(KelvarOutputSurfaceImpl* output_surface);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_PRESENTED_IMAGE_H_
