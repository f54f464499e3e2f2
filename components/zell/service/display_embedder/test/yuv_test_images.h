#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_YUV_TEST_IMAGES_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_YUV_TEST_IMAGES_H_

#include <stdint.h>

#include <vector>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox.h"
#include "kelvar/core/kv_bitmap.h"
#include "zell_common/resources/shared_image_format.h"

namespace gpu {
class SharedImageManager;
}

namespace zell {

// Client images of the multi-plane formats for pixel tests: each plane
// holds a pattern, and a plain BT.709 decode of the same samples gives the
// RGBA the renderers must draw.
struct YuvImageCase {
  const char* name;
  SharedImageFormat format;
  gfx::BufferFormat buffer_format;
};

// NV12, three-plane YV12, NV12 with an alpha plane and 10-bit P010.
std::vector<YuvImageCase> YuvImageCases();

// The colour space the YUV resources are lent in: the BT.709 matrix at
// limited range, over sRGB primaries and transfer, so that the only
// conversion is the matrix's.
gfx::ColorSpace YuvTestColorSpace();

// Registers an image of `c`'s buffer format and `size`, made by
// `client_id` for the display to read, with the pattern in its planes.
// False when it cannot be registered or written.
bool RegisterYuvImage(gpu::SharedImageManager* images,
                      const gpu::Mailbox& mailbox,
                      uint32_t client_id,
                      const YuvImageCase& c,
                      const gfx::Size& size);

// The premultiplied N32 pixels the pattern of `c` at `size` decodes to
// (BT.709, limited range, chroma repeated over each 2x2 block), in
// double precision.
KvBitmap YuvReferencePixels(const YuvImageCase& c, const gfx::Size& size);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_YUV_TEST_IMAGES_H_
