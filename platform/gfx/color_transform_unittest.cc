/*
 * Tests the conversion of colour values between spaces through the factory and Transform, and the
 * conversion of ColorSpace from and to KvColorSpace. The transform tests compare results with
 * fixed expected values, with a trip out to a wide gamut and back, and with the two spaces' own
 * curve functions. The last test covers construction from a KvColorSpace, including one whose
 * values match no named space.
 */
#include "gfx/color_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_color_space.h"

namespace gfx {
namespace {

using TriStim = ColorTransform::TriStim;

// Runs one value through a newly made transform. When the factory returns null the failure is
// recorded and the value comes back unconverted, so the caller's own checks still run without a
// null dereference.
TriStim Convert(const ColorSpace& src, const ColorSpace& dst, TriStim value) {
  std::unique_ptr<ColorTransform> transform = ColorTransform::NewColorTransform(src, dst);
  EXPECT_TRUE(transform);
  if (transform)
    transform->Transform(&value, 1);
  return value;
}

TEST(ColorTransformTest, ConvertsBetweenSpaces) {
  const ColorSpace srgb = ColorSpace::CreateSRGB();
  const ColorSpace rec709 = ColorSpace::CreateREC709();  // YUV, limited range
  struct Case {
    const char* name;
    ColorSpace src;
    ColorSpace dst;
    TriStim in;
    // Limited-range YUV puts black at Y 16 and white at Y 235, a span of 219 steps, while chroma
    // spans 224 steps around 128. Red therefore expects Y = (16 + 0.2126 * 219) / 255, about
    // 0.245, and U = (128 - 0.1146 * 224) / 255, about 0.401.
    TriStim out;
  } cases[] = {
      {"same space", srgb, srgb, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
      {"to linear", srgb, ColorSpace::CreateSRGBLinear(), {0.5f, 0.5f, 0.5f},
       {0.21404f, 0.21404f, 0.21404f}},
      {"limited black", rec709, srgb, {16 / 255.f, 128 / 255.f, 128 / 255.f}, {0, 0, 0}},
      {"limited white", rec709, srgb, {235 / 255.f, 128 / 255.f, 128 / 255.f}, {1, 1, 1}},
      {"white to limited YUV", srgb, rec709, {1, 1, 1}, {235 / 255.f, 128 / 255.f, 128 / 255.f}},
      // Pure red of sRGB keeps the BT.709 luma weight.
      {"red to YUV luma", ColorSpace(ColorSpace::PrimaryID::BT709, ColorSpace::TransferID::BT709),
       rec709, {1, 0, 0}, {(16 + 0.2126f * 219) / 255.f, (128 - 0.1146f * 224) / 255.f, 240 / 255.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TriStim out = Convert(c.src, c.dst, c.in);
    // The tolerance of 0.002 is about half of one 8-bit step (1 / 255 is about 0.0039).
    EXPECT_NEAR(out.x(), c.out.x(), 2e-3);
    EXPECT_NEAR(out.y(), c.out.y(), 2e-3);
    EXPECT_NEAR(out.z(), c.out.z(), 2e-3);
  }
}

TEST(ColorTransformTest, WideGamutLeavesTheNarrowGamutUnclamped) {
  const TriStim red = Convert(ColorSpace::CreateDisplayP3D65(), ColorSpace::CreateSRGB(), {1, 0, 0});
  // P3 red lies outside the sRGB gamut, so its sRGB form needs more than full red and less than
  // zero green. The way back depends on these out-of-range values: clamped to 1, 0, 0 they would
  // describe a less saturated red.
  EXPECT_GT(red.x(), 1.f);
  EXPECT_LT(red.y(), 0.f);
  // And back.
  const TriStim back = Convert(ColorSpace::CreateSRGB(), ColorSpace::CreateDisplayP3D65(), red);
  EXPECT_NEAR(back.x(), 1.f, 1e-3);
  EXPECT_NEAR(back.y(), 0.f, 1e-3);
  EXPECT_NEAR(back.z(), 0.f, 1e-3);
}

// Between RGB spaces of one gamut a transform is the source's curve to linear,
// then the destination's curve back, for parametric curves and the others.
TEST(ColorTransformTest, AppliesEachSpacesOwnCurve) {
  using T = ColorSpace::TransferID;
  // Each curve is paired with each one, itself included. Equal spaces make Transform return early,
  // so those pairs also check that the expected curve round trip gives back the input.
  const T transfers[] = {T::SRGB, T::GAMMA24, T::LINEAR, T::LOG, T::PQ, T::HLG, T::SMPTEST428_1};
  const float values[] = {0.0f, 0.02f, 0.25f, 0.5f, 0.9f, 1.0f};
  for (T from : transfers) {
    for (T to : transfers) {
      const ColorSpace src(ColorSpace::PrimaryID::BT709, from);
      const ColorSpace dst(ColorSpace::PrimaryID::BT709, to);
      std::unique_ptr<ColorTransform> transform = ColorTransform::NewColorTransform(src, dst);
      ASSERT_TRUE(transform);
      std::vector<TriStim> colors;
      // With equal primaries on both sides the gamut step leaves a grey as it is, up to rounding,
      // so the three channels agree and checking x is enough.
      for (float v : values)
        colors.emplace_back(v, v, v);
      transform->Transform(colors.data(), colors.size());
      for (size_t i = 0; i < colors.size(); ++i) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(from) << " to "
                                        << static_cast<int>(to) << " at " << values[i]);
        const float expected = dst.FromLinear(src.ToLinear(values[i]));
        // NaN compares false with everything, itself included, so EXPECT_NEAR could not accept a
        // matching NaN.
        if (std::isnan(expected)) {
          EXPECT_TRUE(std::isnan(colors[i].x()));
        } else {
          // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 10
          // allows an error of 1e-4.
          EXPECT_NEAR(colors[i].x(), expected, 1e-5f * std::max(1.0f, std::fabs(expected)));
        }
      }
    }
  }
}

// A default-constructed ColorSpace is invalid, and it has to be refused both as source and as
// destination.
TEST(ColorTransformTest, IdentityAndRefusals) {
  EXPECT_TRUE(ColorTransform::NewColorTransform(ColorSpace::CreateSRGB(), ColorSpace::CreateSRGB())
                  ->IsIdentity());
  EXPECT_FALSE(ColorTransform::NewColorTransform(ColorSpace(), ColorSpace::CreateSRGB()));
  EXPECT_FALSE(ColorTransform::NewColorTransform(ColorSpace::CreateSRGB(), ColorSpace()));
}

TEST(ColorSpaceTest, FromKvColorSpace) {
  EXPECT_EQ(ColorSpace(*KvColorSpace::MakeSRGB()), ColorSpace::CreateSRGB());
  EXPECT_EQ(ColorSpace(*KvColorSpace::MakeSRGBLinear()), ColorSpace::CreateSRGBLinear());
  EXPECT_EQ(ColorSpace(*KvColorSpace::MakeSRGB(), /*is_hdr=*/true).GetTransferID(),
            ColorSpace::TransferID::SRGB_HDR);
  // A space with no name keeps its values, and converts back to the same.
  KvcmsMatrix3x3 m = {};
  ASSERT_TRUE(KvColorSpace::MakeSRGB()->toXYZD50(&m));
  // Scaling one matrix entry moves the space off the sRGB primaries, and the 2.1 below moves it
  // off the named curves, so both IDs have to become CUSTOM.
  m.vals[0][0] *= 0.9f;
  KvcmsTransferFunction fn = {2.1f, 1, 0, 0, 0, 0, 0};
  const kv_sp<KvColorSpace> odd = KvColorSpace::MakeRGB(fn, m);
  ASSERT_TRUE(odd);
  const ColorSpace custom(*odd);
  EXPECT_EQ(custom.GetPrimaryID(), ColorSpace::PrimaryID::CUSTOM);
  EXPECT_EQ(custom.GetTransferID(), ColorSpace::TransferID::CUSTOM);
  ASSERT_TRUE(custom.IsValid());
  const kv_sp<KvColorSpace> again = custom.ToKvColorSpace();
  ASSERT_TRUE(again);
  EXPECT_TRUE(KvColorSpace::Equals(again.get(), odd.get()));
}

}  // namespace
}  // namespace gfx
