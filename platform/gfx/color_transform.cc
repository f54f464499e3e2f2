#include "gfx/color_transform.h"

#include <optional>

#include "gfx/geometry/transform.h"

namespace gfx {
namespace {

constexpr int kRangeBitDepth = 8;

// A 3x3 matrix as a Transform without translation.
gfx::Transform FromMatrix3x3(const KvcmsMatrix3x3& m) {
  gfx::Transform t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      t.set_rc(r, c, m.vals[r][c]);
  }
  return t;
}

class ColorTransformImpl : public ColorTransform {
 public:
  ColorTransformImpl(const ColorSpace& src, const ColorSpace& dst)
      : src_(src), dst_(dst), identity_(src == dst) {}

  // False when a matrix of either space cannot be inverted.
  bool Init() {
    // Encoded source values to non-linear full-range RGB.
    if (!src_.GetTransferMatrix().GetInverse(&to_rgb_))
      return false;
    to_rgb_.PreConcat(src_.GetRangeAdjustMatrix(kRangeBitDepth));
    // Linear RGB to linear RGB through XYZ.
    KvcmsMatrix3x3 src_to_xyz = {};
    KvcmsMatrix3x3 dst_to_xyz = {};
    if (!src_.GetPrimaryMatrix(&src_to_xyz) || !dst_.GetPrimaryMatrix(&dst_to_xyz))
      return false;
    if (!FromMatrix3x3(dst_to_xyz).GetInverse(&primaries_))
      return false;
    primaries_.PreConcat(FromMatrix3x3(src_to_xyz));
    // Non-linear full-range RGB to encoded destination values.
    if (!dst_.GetRangeAdjustMatrix(kRangeBitDepth).GetInverse(&from_rgb_))
      return false;
    from_rgb_.PreConcat(dst_.GetTransferMatrix());
    // The curves do not depend on the value, so they are found once here
    // rather than for every channel of every colour.
    KvcmsTransferFunction fn = {};
    if (src_.GetTransferFunction(&fn))
      to_linear_ = fn;
    if (dst_.GetInverseTransferFunction(&fn))
      from_linear_ = fn;
    return true;
  }

  void Transform(TriStim* colors, size_t count) const override {
    if (identity_)
      return;
    for (size_t i = 0; i < count; ++i) {
      TriStim c = to_rgb_.MapPoint(colors[i]);
      c = TriStim(ToLinear(c.x()), ToLinear(c.y()), ToLinear(c.z()));
      c = primaries_.MapPoint(c);
      c = TriStim(FromLinear(c.x()), FromLinear(c.y()), FromLinear(c.z()));
      colors[i] = from_rgb_.MapPoint(c);
    }
  }

  bool IsIdentity() const override { return identity_; }

 private:
  // As ColorSpace::ToLinear and FromLinear of the two spaces.
  float ToLinear(float v) const {
    return to_linear_ ? KvcmsTransferFunctionEval(*to_linear_, v) : src_.ToLinear(v);
  }
  float FromLinear(float v) const {
    return from_linear_ ? KvcmsTransferFunctionEval(*from_linear_, v) : dst_.FromLinear(v);
  }

  const ColorSpace src_;
  const ColorSpace dst_;
  const bool identity_;
  gfx::Transform to_rgb_;
  gfx::Transform primaries_;
  gfx::Transform from_rgb_;
  // Parametric curves of the spaces that have one.
  std::optional<KvcmsTransferFunction> to_linear_;
  std::optional<KvcmsTransferFunction> from_linear_;
};

}  // namespace

std::unique_ptr<ColorTransform> ColorTransform::NewColorTransform(const ColorSpace& src,
                                                                  const ColorSpace& dst) {
  if (!src.IsValid() || !dst.IsValid())
    return nullptr;
  auto transform = std::make_unique<ColorTransformImpl>(src, dst);
  if (!transform->Init())
    return nullptr;
  return transform;
}

}  // namespace gfx
