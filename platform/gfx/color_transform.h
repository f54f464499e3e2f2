#ifndef GFX_COLOR_TRANSFORM_H_
#define GFX_COLOR_TRANSFORM_H_

#include <stddef.h>

#include <memory>

#include "gfx/color_space.h"
#include "gfx/geometry/point3_f.h"

namespace gfx {

// Converts colour values from one colour space to another: decoding the
// source's YUV matrix and range (8-bit range steps), its transfer to
// linear light, the primaries through XYZ (D50), then the destination's
// transfer, matrix and range. Values are normalised: RGB in 0..1, YUV as Y,
// U, V in 0..1 with chroma centred on 0.5. Nothing is clamped.
class ColorTransform {
 public:
  using TriStim = Point3F;

  // Null when either space is invalid or one of its matrices cannot be
  // inverted. Equal spaces give the identity.
  static std::unique_ptr<ColorTransform> NewColorTransform(const ColorSpace& src,
                                                           const ColorSpace& dst);

  virtual ~ColorTransform() = default;

  // Converts |count| values in place.
  virtual void Transform(TriStim* colors, size_t count) const = 0;
  virtual bool IsIdentity() const = 0;
};

}  // namespace gfx

#endif  // GFX_COLOR_TRANSFORM_H_
