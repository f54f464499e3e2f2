#ifndef GPU_CAPABILITIES_H_
#define GPU_CAPABILITIES_H_

#include <stdint.h>

namespace gpu {

// What a GPU context supports, as its clients read it.
struct Capabilities {
  friend bool operator==(const Capabilities&, const Capabilities&) = default;

  // The largest width and height of a texture.
  int32_t max_texture_size = 0;
  // Textures can take the sized RGBX8 internal format (otherwise RGB8 is used
  // for formats without alpha).
  bool angle_rgbx_internal_format = false;
  bool texture_format_bgra8888 = false;
  bool texture_rg = false;
  bool texture_norm16 = false;
  bool texture_half_float_linear = false;
};

}  // namespace gpu

#endif  // GPU_CAPABILITIES_H_
