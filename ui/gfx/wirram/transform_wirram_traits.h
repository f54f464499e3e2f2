#ifndef UI_GFX_WIRRAM_TRANSFORM_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_TRANSFORM_WIRRAM_TRAITS_H_

#include <optional>
#include <vector>

#include "gfx/geometry/transform.h"
#include "ui/gfx/wirram/transform.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The identity travels as a null matrix, anything else as its 16
// column-major floats (the validator holds the array to 16). Never refused.
template <>
struct StructTraits<gfx::wirram::TransformDataView, gfx::Transform> {
  static std::optional<std::vector<float>> matrix(const gfx::Transform& transform) {
    if (transform.IsIdentity())
      return std::nullopt;
    std::vector<float> matrix(16);
    transform.GetColMajorF(matrix.data());
    return matrix;
  }
  static bool Read(gfx::wirram::TransformDataView data, gfx::Transform* out) {
    ArrayDataView<float> matrix;
    data.GetMatrixDataView(&matrix);
    if (matrix.is_null()) {
      *out = gfx::Transform();
      return true;
    }
    if (matrix.size() != 16)
      return false;
    *out = gfx::Transform::ColMajorF(matrix.data());
    return true;
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_TRANSFORM_WIRRAM_TRAITS_H_
