#ifndef ZELL_COMMON_RESOURCES_RESOURCE_FORMAT_UTILS_H_
#define ZELL_COMMON_RESOURCES_RESOURCE_FORMAT_UTILS_H_

#include <stdint.h>

#include "gfx/buffer_types.h"
#include "kelvar/core/kv_color_type.h"
#include "zell_common/resources/resource_format.h"
#include "zell_common/resources/shared_image_format.h"

namespace zell {

// Bits one pixel of |format| takes (ETC1: 4; the YUV formats: their average
// over the planes, 12 for 4:2:0 with 8-bit samples); -1 for a value outside
// the enumeration.
int BitsPerPixel(ResourceFormat format);

// The 2D-library colour type that holds |format| most faithfully. Software
// compositing draws into native 32-bit pixels only, so without GPU
// compositing every format gives kN32_KvColorType. The YUV formats have no
// single colour type: kUnknown_KvColorType.
KvColorType ResourceFormatToClosestKvColorType(bool gpu_compositing,
                                               ResourceFormat format);

// The sized GL internal format for texture storage of |format|. RGBX and
// BGRX take GL_RGBX8_ANGLE when |use_angle_rgbx_format|, else GL_RGB8. The YUV
// formats have none: 0 (GL_NONE).
unsigned int TextureStorageFormat(ResourceFormat format,
                                  bool use_angle_rgbx_format);

// The GPU memory buffer format laid out like |format|; false (|out| left
// unchanged) for the formats no buffer holds: ALPHA_8, LUMINANCE_8, RGB_565,
// ETC1 and LUMINANCE_F16.
bool BufferFormatForResourceFormat(ResourceFormat format, gfx::BufferFormat* out);
// As above, with RGBA_8888 for the formats no buffer holds (a client may
// name any format, so this must not fail).
gfx::BufferFormat BufferFormat(ResourceFormat format);

// The buffer format whose planes hold |format|: the single-plane formats
// as above; the 8-bit multi-plane ones as YVU_420 (Y_V_U),
// YUV_420_BIPLANAR (Y_UV) and YUVA_420_TRIPLANAR (Y_UV_A), and 10-bit Y_UV
// as P010. False (|out| unchanged) for the others.
bool BufferFormatForSharedImageFormat(SharedImageFormat format, gfx::BufferFormat* out);

// The resource format laid out like a GPU memory buffer of |format|. Every
// buffer format has one; a value outside the enumeration is CHECKed.
ResourceFormat GetResourceFormat(gfx::BufferFormat format);

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_RESOURCE_FORMAT_UTILS_H_
