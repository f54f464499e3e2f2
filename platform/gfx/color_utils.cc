/*
 * Blends two non-premultiplied ARGB colours in floating point, one 8-bit channel at a time.
 */
#include "gfx/color_utils.h"

#include <cmath>
#include <initializer_list>

namespace gfx::color_utils {

namespace {

uint32_t Channel(uint32_t color, int shift) {
  return (color >> shift) & 0xFF;
}

}  // namespace

uint32_t GetResultingPaintColor(uint32_t foreground, uint32_t background) {
  const double fa = Channel(foreground, 24) / 255.0;
  const double ba = Channel(background, 24) / 255.0;
  const double out_a = fa + ba * (1 - fa);
  // Leaving here when both alphas are zero also keeps the division below from dividing by zero.
  if (out_a <= 0)
    return 0;
  uint32_t result = static_cast<uint32_t>(std::lround(out_a * 255)) << 24;
  for (int shift : {16, 8, 0}) {
    // Colours are weighted by alpha, then divided by the resulting alpha to undo
    // premultiplication: 0x80FF0000 over 0xFF0000FF gives 0xFF80007F.
    const double c = (Channel(foreground, shift) * fa + Channel(background, shift) * ba * (1 - fa)) /
                     out_a;
    result |= static_cast<uint32_t>(std::lround(c)) << shift;
  }
  return result;
}

}  // namespace gfx::color_utils
