#ifndef GFX_BUFFER_TYPES_H_
#define GFX_BUFFER_TYPES_H_

#include <stdint.h>

namespace gfx {

// Pixel layouts of GPU memory buffers. Components are named in memory order
// of a little-endian word (RGBA_8888: R in the lowest byte).
enum class BufferFormat : uint8_t {
  R_8 = 0,
  R_16 = 1,
  RG_88 = 2,
  RG_1616 = 3,
  BGR_565 = 4,
  RGBA_4444 = 5,
  RGBX_8888 = 6,
  RGBA_8888 = 7,
  BGRX_8888 = 8,
  BGRA_1010102 = 9,
  RGBA_1010102 = 10,
  BGRA_8888 = 11,
  RGBA_F16 = 12,
  // Three planes: Y, then V and U at half width and height.
  YVU_420 = 13,
  // Two planes: Y, then interleaved UV at half width and height.
  YUV_420_BIPLANAR = 14,
  // Three planes: Y, interleaved UV at half size, then A at full size.
  YUVA_420_TRIPLANAR = 15,
  // YUV_420_BIPLANAR with 16-bit samples (10 significant bits).
  P010 = 16,
  LAST = P010,
};

// What a GPU memory buffer is for. The numbering of the last two differs
// from the wire form, whose conversion swaps them.
enum class BufferUsage : uint8_t {
  GPU_READ = 0,
  SCANOUT = 1,
  SCANOUT_CAMERA_READ_WRITE = 2,
  CAMERA_AND_CPU_READ_WRITE = 3,
  SCANOUT_CPU_READ_WRITE = 4,
  SCANOUT_VDA_WRITE = 5,
  PROTECTED_SCANOUT_VDA_WRITE = 6,
  GPU_READ_CPU_READ_WRITE = 7,
  SCANOUT_VEA_CPU_READ = 8,
  SCANOUT_FRONT_RENDERING = 9,
  VEA_READ_CAMERA_AND_CPU_READ_WRITE = 10,
  LAST = VEA_READ_CAMERA_AND_CPU_READ_WRITE,
};

// A plane of a buffer, for views onto one plane of a multi-planar format.
enum class BufferPlane : uint8_t {
  DEFAULT = 0,
  Y = 1,
  UV = 2,
  U = 3,
  V = 4,
  A = 5,
  LAST = A,
};

struct BufferUsageAndFormat {
  BufferUsage usage = BufferUsage::GPU_READ;
  BufferFormat format = BufferFormat::RGBA_8888;

  friend bool operator==(const BufferUsageAndFormat&, const BufferUsageAndFormat&) = default;
};

}  // namespace gfx

#endif  // GFX_BUFFER_TYPES_H_
