/*
 * Checks ColorSpace and the curve and matrix helpers beside it against fixed numbers and against
 * their own inverses. Most tests put colour spaces from the factories or constructors in a table
 * with the expected answers, then loop over it and label each failure with the space's name or
 * string. The id loops instead build spaces from raw integers, so they cover named ids without
 * listing them. No state passes between tests. ASSERT guards results that later lines depend on,
 * such as a pointer or a filled matrix, while EXPECT lets the remaining checks run.
 */
#include "gfx/color_space.h"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include <gtest/gtest.h>

#include "gfx/color_math.h"

namespace gfx {
namespace {

using P = ColorSpace::PrimaryID;
using T = ColorSpace::TransferID;
using M = ColorSpace::MatrixID;
using R = ColorSpace::RangeID;

// A NaN fails every ordered comparison, so a parameter check written only as "reject if below the
// limit" would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Makes an enum value from any integer, including ones with no enumerator. The id enums have
// uint8_t as their fixed underlying type, so 16 or 26 is a well-defined value to hold. Keep
// arguments within 0 to 255: 256 would wrap to 0, which is INVALID.
template <typename E>
E Raw(int v) {
  return static_cast<E>(v);
}

// Each false row spoils one aspect of an otherwise usable space, so a failure points to the check
// concerned. The raw values 16, 26, 12 and 4 are each one past the kMaxValue of their enum, and
// "last ids" holds the matching upper end that must still pass for transfer, matrix and range.
// Adding an enumerator moves these limits, and the rows must move with them.
TEST(ColorSpaceTest, Validity) {
  KvcmsMatrix3x3 singular = {};  // all zero
  // Starts from the linear function so that the NaN exponent is the only reason for rejection.
  KvcmsTransferFunction nan_fn = KvNamedTransferFn::kLinear;
  nan_fn.g = kNaN;
  // Below d the curve is c * x + f. With c at 0, every encoded value in that stretch gives the
  // same linear value, so no inverse can tell them apart.
  KvcmsTransferFunction flat_toe = KvNamedTransferFn::kSRGB;
  flat_toe.c = 0;  // cannot be inverted
  struct Case {
    const char* name;
    ColorSpace cs;
    bool valid;
  } cases[] = {
      {"default", ColorSpace(), false},
      {"srgb", ColorSpace::CreateSRGB(), true},
      {"rec709", ColorSpace::CreateREC709(), true},
      {"hdr10", ColorSpace::CreateHDR10(), true},
      {"invalid primaries", ColorSpace(P::INVALID, T::SRGB), false},
      {"invalid transfer", ColorSpace(P::BT709, T::INVALID), false},
      {"invalid matrix", ColorSpace(P::BT709, T::SRGB, M::INVALID, R::FULL), false},
      {"invalid range", ColorSpace(P::BT709, T::SRGB, M::RGB, R::INVALID), false},
      {"primaries 16", ColorSpace(Raw<P>(16), T::SRGB), false},
      {"transfer 26", ColorSpace(P::BT709, Raw<T>(26)), false},
      {"matrix 12", ColorSpace(P::BT709, T::SRGB, Raw<M>(12), R::FULL), false},
      {"range 4", ColorSpace(P::BT709, T::SRGB, M::RGB, Raw<R>(4)), false},
      {"last ids", ColorSpace(P::WIDE_GAMUT_COLOR_SPIN, T::SCRGB_LINEAR_80_NITS, M::GBR, R::DERIVED), true},
      {"custom singular", ColorSpace::CreateCustom(singular, T::SRGB), false},
      {"custom primaries", ColorSpace::CreateCustom(kDisplayP3Primaries, T::SRGB), true},
      {"custom nan fn", ColorSpace(P::BT709, T::CUSTOM, M::RGB, R::FULL, nullptr, &nan_fn), false},
      {"custom flat toe", ColorSpace(P::BT709, T::CUSTOM_HDR, M::RGB, R::FULL, nullptr, &flat_toe),
       false},
      {"custom gamma", ColorSpace::CreateCustom(KvNamedGamut::kDisplayP3, KvNamedTransferFn::k2Dot2),
       true},
      {"custom all zero", ColorSpace(P::BT709, T::CUSTOM), false},
      {"piecewise ok", ColorSpace::CreatePiecewiseHDR(P::BT709, 0.5f, 2.f), true},
      {"piecewise joint 1", ColorSpace::CreatePiecewiseHDR(P::BT709, 1.f, 2.f), false},
      {"piecewise level 0.5", ColorSpace::CreatePiecewiseHDR(P::BT709, 0.5f, 0.5f), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.cs.IsValid(), c.valid) << c.name << " " << c.cs.ToString();
}

TEST(ColorSpaceTest, ToKvColorSpace) {
  const kv_sp<KvColorSpace> srgb = ColorSpace::CreateSRGB().ToKvColorSpace();
  // The conversion returns null on failure, so this must stop the test before the pointer is used.
  ASSERT_TRUE(srgb);
  EXPECT_TRUE(srgb->isSRGB());
  // A YUV encoding of sRGB content is the same space once in RGB.
  const kv_sp<KvColorSpace> rec709 = ColorSpace::CreateREC709().GetAsFullRangeRGB().ToKvColorSpace();
  ASSERT_TRUE(rec709);
  // Same primaries but another curve: an encoded 0.5 is about 0.2596 linear with BT.709 and 0.2140
  // with sRGB.
  EXPECT_FALSE(rec709->isSRGB());  // the BT.709 curve is not the sRGB curve
  KvcmsMatrix3x3 m = {};
  ASSERT_TRUE(rec709->toXYZD50(&m));
  KvcmsMatrix3x3 srgb_m = {};
  ASSERT_TRUE(srgb->toXYZD50(&srgb_m));
  // Both spaces have BT.709 primaries, so their matrices agree even though their curves differ.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.vals[r][c], srgb_m.vals[r][c], 1e-4);
  }
  const kv_sp<KvColorSpace> linear = ColorSpace::CreateSRGBLinear().ToKvColorSpace();
  ASSERT_TRUE(linear);
  EXPECT_TRUE(linear->gammaIsLinear());
  // No parametric curve, or nothing valid to convert.
  EXPECT_FALSE(ColorSpace::CreateHDR10().ToKvColorSpace());
  // HLG is refused like PQ, for want of a seven-parameter form; the default space is refused
  // because its ids are INVALID.
  EXPECT_FALSE(ColorSpace::CreateHLG().ToKvColorSpace());
  EXPECT_FALSE(ColorSpace().ToKvColorSpace());
}

// The five flags in a row follow the order of the fields: hdr, tone_mapped, sdr_white,
// full_range_values, blending. They vary independently: extended sRGB is HDR yet does not depend
// on the SDR white level, while scRGB does because its 1.0 is fixed at 80 nits.
TEST(ColorSpaceTest, Queries) {
  struct Case {
    const char* name;
    ColorSpace cs;
    bool hdr, tone_mapped, sdr_white, full_range_values, blending;
  } cases[] = {
      {"srgb", ColorSpace::CreateSRGB(), false, false, false, false, true},
      {"linear", ColorSpace::CreateSRGBLinear(), false, false, false, false, true},
      {"p3", ColorSpace::CreateDisplayP3D65(), false, false, false, false, true},
      {"extended", ColorSpace::CreateExtendedSRGB(), true, false, false, true, true},
      {"scrgb", ColorSpace::CreateSCRGBLinear80Nits(), true, false, true, true, true},
      {"hdr10", ColorSpace::CreateHDR10(), true, true, true, false, false},
      {"hlg", ColorSpace::CreateHLG(), true, true, true, false, false},
      {"rec709 yuv", ColorSpace::CreateREC709(), false, false, false, false, false},
      {"invalid", ColorSpace(), false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.cs.IsHDR(), c.hdr);
    EXPECT_EQ(c.cs.IsToneMappedByDefault(), c.tone_mapped);
    EXPECT_EQ(c.cs.IsAffectedBySDRWhiteLevel(), c.sdr_white);
    EXPECT_EQ(c.cs.FullRangeEncodedValues(), c.full_range_values);
    EXPECT_EQ(c.cs.IsSuitableForBlending(), c.blending);
  }
  // The REC709 row above is unsuitable for blending only because of its YUV matrix. Switching to
  // full-range RGB keeps primaries and transfer, and the answer becomes true.
  const ColorSpace rgb = ColorSpace::CreateREC709().GetAsFullRangeRGB();
  EXPECT_EQ(rgb, ColorSpace(P::BT709, T::BT709, M::RGB, R::FULL));
  EXPECT_TRUE(rgb.IsSuitableForBlending());
}

TEST(ColorSpaceTest, TransferValuesAtKnownPoints) {
  const float white = ColorSpace::kDefaultSDRWhiteLevel;
  struct Case {
    ColorSpace cs;
    float encoded, linear, tolerance;
  } cases[] = {
      {ColorSpace::CreateSRGB(), 0.5f, 0.214041f, 1e-5f},
      {ColorSpace::CreateSRGB(), 0.04f, 0.04f / 12.92f, 1e-7f},  // linear toe
      {ColorSpace::CreateSRGB(), 1.f, 1.f, 1e-6f},
      {ColorSpace::CreateExtendedSRGB(), -0.5f, -0.214041f, 1e-5f},  // sign kept
      {ColorSpace::CreateExtendedSRGB(), 2.f, std::pow((2 + 0.055f) / 1.055f, 2.4f), 1e-4f},
      {ColorSpace::CreateSRGBLinear(), 0.3f, 0.3f, 0},
      {ColorSpace(P::BT709, T::BT709), 0.5f, 0.259589f, 1e-5f},
      {ColorSpace(P::BT709, T::BT709), 0.05f, 0.05f / 4.5f, 1e-7f},
      {ColorSpace(P::BT709, T::GAMMA22), 0.5f, std::pow(0.5f, 2.2f), 1e-6f},
      {ColorSpace(P::BT709, T::GAMMA28), 0.5f, std::pow(0.5f, 2.8f), 1e-6f},
      {ColorSpace(P::BT709, T::SMPTEST428_1), 1.f, 52.37f / 48.f, 1e-5f},
      {ColorSpace(P::BT709, T::LOG), 1.f, 1.f, 1e-6f},
      {ColorSpace(P::BT709, T::LOG), 0.5f, 0.1f, 1e-6f},
      {ColorSpace(P::BT709, T::LOG_SQRT), 0.6f, std::pow(10.f, -1.f), 1e-6f},
      // PQ is absolute: 0.5 is 92.2457 nits, 1.0 is 10000 nits.
      {ColorSpace::CreateHDR10(), 0.5f, 92.24571f / white, 1e-4f},
      {ColorSpace::CreateHDR10(), 1.f, 10000.f / white, 1e-2f},
      {ColorSpace::CreateHDR10(), 0.f, 0.f, 0},
      // HLG 0.75 is reference white (about 203 nits on a 1000-nit display).
      {ColorSpace::CreateHLG(), 0.75f, 203.1521f / white, 1e-4f},
      {ColorSpace::CreateHLG(), 1.f, 1000.f / white, 1e-3f},
      // scRGB: 1.0 is 80 nits.
      {ColorSpace::CreateSCRGBLinear80Nits(), 1.f, 80.f / white, 1e-6f},
      {ColorSpace::CreatePiecewiseHDR(P::BT709, 0.5f, 3.f), 0.5f, 1.f, 1e-5f},
      {ColorSpace::CreatePiecewiseHDR(P::BT709, 0.5f, 3.f), 1.f, 3.f, 1e-5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cs.ToString() << " at " << c.encoded);
    // Both directions use the default white level. Passing another level to only one of them would
    // break the round trip for PQ, HLG and scRGB.
    const float linear = c.cs.ToLinear(c.encoded);
    EXPECT_NEAR(linear, c.linear, c.tolerance);
    // Every curve inverts back to the encoded value.
    EXPECT_NEAR(c.cs.FromLinear(linear), c.encoded, 2e-4f);
  }
  // NaN is unequal to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(ColorSpace().ToLinear(0.5f)));
  // With SDR white at 0 nits there is no scale for relative values, and the result is NaN instead
  // of an infinity from the division.
  EXPECT_TRUE(std::isnan(ColorSpace::CreateHDR10().ToLinear(0.5f, 0.f)));
}

// These helpers work on one value, with no SDR white involved: PQ maps to and from absolute nits,
// HLG to and from scene light in 0 to 1.
TEST(ColorSpaceTest, PQAndHLGCurves) {
  EXPECT_NEAR(NitsToPQ(100), 0.508078f, 1e-6f);
  EXPECT_NEAR(NitsToPQ(1000), 0.751827f, 1e-6f);
  EXPECT_NEAR(PQToNits(0.75f), 983.3779f, 1e-2f);
  EXPECT_EQ(PQToNits(2.f), PQToNits(1.f));  // clamped
  EXPECT_EQ(PQToNits(-1.f), 0.f);
  // 1/12 is where the HLG curve changes from square root to logarithm: sqrt(3 / 12) = 0.5.
  EXPECT_NEAR(HLGOETF(1.f / 12), 0.5f, 1e-6f);
  EXPECT_NEAR(HLGOETF(1.f), 1.f, 1e-6f);
  // This links to the HLG row of the known points: 0.264963 to the power 1.2, times 1000 nits, is
  // about 203.15.
  EXPECT_NEAR(HLGInverseOETF(0.75f), 0.264963f, 1e-6f);
  // The step 0.0625 is exact in binary, so the sum reaches exactly 1 and the upper end is tested
  // too. A step such as 0.1 could drift past it.
  for (float v = 0; v <= 1.0f; v += 0.0625f) {
    EXPECT_NEAR(HLGOETF(HLGInverseOETF(v)), v, 1e-5f) << v;
    EXPECT_NEAR(NitsToPQ(PQToNits(v)), v, 1e-5f) << v;
  }
}

// Walks the transfer ids from 1, past INVALID, up to kMaxValue, so a new id is picked up once
// kMaxValue moves. Ids without a parametric form return false and are skipped; whatever does
// return a function must also have an inverse.
TEST(ColorSpaceTest, ParametricTransfersInvert) {
  for (int id = 1; id <= static_cast<int>(T::kMaxValue); ++id) {
    const ColorSpace cs(P::BT709, Raw<T>(id));
    KvcmsTransferFunction fn, inv;
    if (!cs.GetTransferFunction(&fn))
      continue;
    ASSERT_TRUE(cs.GetInverseTransferFunction(&inv)) << cs.ToString();
    // The points fall on both sides of the joints: 0.01 and 0.04 lie on the linear toe of sRGB,
    // which ends near 0.04045, and 0.1 lies on its power part.
    for (float x : {0.f, 0.01f, 0.04f, 0.1f, 0.5f, 0.9f, 1.f})
      EXPECT_NEAR(KvcmsTransferFunctionEval(inv, KvcmsTransferFunctionEval(fn, x)), x, 1e-4f)
          << cs.ToString() << " at " << x;
  }
  KvcmsTransferFunction fn = {};
  EXPECT_FALSE(ColorSpace::CreateHDR10().GetTransferFunction(&fn));
  EXPECT_FALSE(ColorSpace::CreateHLG().GetTransferFunction(&fn));
  // An exponent of 0 turns the power part into the constant 1, which has no inverse.
  KvcmsTransferFunction bad = KvNamedTransferFn::kLinear;
  bad.g = 0;
  EXPECT_FALSE(KvcmsTransferFunctionInvert(bad, &fn));
}

// Taking the expected values by reference to a 3x3 array lets callers pass a braced list directly.
// A row with too few numbers still compiles and is filled with zeros. The failure message gives
// row, then column.
void ExpectMatrixNear(const KvcmsMatrix3x3& got, const float (&want)[3][3], float tolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(got.vals[i][j], want[i][j], tolerance) << i << "," << j;
}

TEST(ColorSpaceTest, PrimaryMatricesMatchPublishedValues) {
  KvcmsMatrix3x3 m = {};
  // Bradford-adapted RGB to XYZ (D50) matrices as published for these spaces.
  ASSERT_TRUE(ColorSpace::CreateSRGB().GetPrimaryMatrix(&m));
  ExpectMatrixNear(m, {{0.4360747f, 0.3850649f, 0.1430804f},
                       {0.2225045f, 0.7168786f, 0.0606169f},
                       {0.0139322f, 0.0971045f, 0.7141733f}}, 1e-3f);
  ASSERT_TRUE(ColorSpace::CreateDisplayP3D65().GetPrimaryMatrix(&m));
  ExpectMatrixNear(m, {{0.515102f, 0.291965f, 0.157153f},
                       {0.241182f, 0.692236f, 0.0665819f},
                       {-0.00104941f, 0.0418818f, 0.784378f}}, 1e-3f);
  ASSERT_TRUE(ColorSpace::CreateHDR10().GetPrimaryMatrix(&m));
  ExpectMatrixNear(m, {{0.673459f, 0.165661f, 0.125100f},
                       {0.279033f, 0.675338f, 0.0456288f},
                       {-0.00193139f, 0.0299794f, 0.797162f}}, 1e-3f);

  // Every named set maps its white to the D50 white (XYZ_D50 is XYZ itself).
  for (int id = 1; id < static_cast<int>(P::CUSTOM); ++id) {
    // Its matrix is the identity, so the X and Z rows sum to 1, not to the 0.96422 and 0.82521
    // expected below.
    if (id == static_cast<int>(P::XYZ_D50))
      continue;
    const ColorSpace cs(Raw<P>(id), T::SRGB);
    ASSERT_TRUE(cs.GetPrimaryMatrix(&m)) << cs.ToString();
    // RGB (1, 1, 1) is the sum of each row.
    EXPECT_NEAR(m.vals[0][0] + m.vals[0][1] + m.vals[0][2], 0.96422f, 2e-3f) << cs.ToString();
    EXPECT_NEAR(m.vals[1][0] + m.vals[1][1] + m.vals[1][2], 1.0f, 2e-3f) << cs.ToString();
    EXPECT_NEAR(m.vals[2][0] + m.vals[2][1] + m.vals[2][2], 0.82521f, 2e-3f) << cs.ToString();
  }
  EXPECT_FALSE(ColorSpace().GetPrimaryMatrix(&m));
  // Custom primaries keep the matrix they were given.
  KvcmsMatrix3x3 p3 = {};
  // Uses the matrix computed from the chromaticities as input, then expects it back bit for bit
  // equal in value: custom primaries are stored, not recomputed.
  ASSERT_TRUE(kDisplayP3Primaries.toXYZD50(&p3));
  ASSERT_TRUE(ColorSpace::CreateCustom(p3, T::SRGB).GetPrimaryMatrix(&m));
  EXPECT_EQ(m, p3);
  // The three primaries (0.1, 0.1), (0.2, 0.2) and (0.3, 0.3) lie on one line, so they span no
  // triangle and no RGB to XYZ matrix exists. The factory reports the same input through an
  // invalid colour space, having no return flag.
  EXPECT_FALSE((KvColorSpacePrimaries{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3127f, 0.329f})
                   .toXYZD50(&m));
  EXPECT_FALSE(ColorSpace::CreateCustom(
                   KvColorSpacePrimaries{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3127f, 0.329f},
                   T::SRGB)
                   .IsValid());
  // XYZ_D50 is XYZ itself.
  ASSERT_TRUE(ColorSpace(P::XYZ_D50, T::LINEAR).GetPrimaryMatrix(&m));
  EXPECT_EQ(m, KvNamedGamut::kXYZ);
}

// Points are (R, G, B) going in and (Y, U, V) coming out. Greys have no colour difference, so
// white lands on 0.5 in both chroma channels.
TEST(ColorSpaceTest, YUVMatrices) {
  const Transform rec709 = ColorSpace::CreateREC709().GetTransferMatrix();
  const Point3F white = rec709.MapPoint(Point3F(1, 1, 1));
  EXPECT_NEAR(white.x(), 1, 1e-6);
  EXPECT_NEAR(white.y(), 0.5, 1e-6);
  EXPECT_NEAR(white.z(), 0.5, 1e-6);
  const Point3F red = rec709.MapPoint(Point3F(1, 0, 0));
  EXPECT_NEAR(red.x(), 0.2126, 1e-6);
  // V is 0.5 + (R - Y) / (2 * (1 - 0.2126)); for red that is 0.5 + 0.7874 / 1.5748 = 1.
  EXPECT_NEAR(red.z(), 1.0, 1e-6);  // V at its maximum
  const Point3F blue = ColorSpace::CreateREC601().GetTransferMatrix().MapPoint(Point3F(0, 0, 1));
  EXPECT_NEAR(blue.x(), 0.114, 1e-6);
  EXPECT_NEAR(blue.y(), 1.0, 1e-6);  // U at its maximum
  EXPECT_TRUE(ColorSpace::CreateSRGB().GetTransferMatrix().IsIdentity());
  // Three different inputs make any wrong order of channels visible.
  const Point3F gbr =
      ColorSpace(P::BT709, T::SRGB, M::GBR, R::FULL).GetTransferMatrix().MapPoint(Point3F(1, 2, 3));
  EXPECT_EQ(gbr, Point3F(2, 3, 1));

  // 8-bit limited range: luma 16..235 and chroma 16..240 expand to 0..1.
  const Transform adjust = ColorSpace::CreateREC709().GetRangeAdjustMatrix(8);
  // Luma maps as (code - 16) / 219 and chroma as (code - 16) / 224, so code 128 gives 112 / 224 =
  // 0.5. The third channel here is chroma at its lowest code.
  const Point3F black = adjust.MapPoint(Point3F(16 / 255.f, 128 / 255.f, 16 / 255.f));
  EXPECT_NEAR(black.x(), 0, 1e-6);
  EXPECT_NEAR(black.y(), 0.5, 1e-6);
  EXPECT_NEAR(black.z(), 0, 1e-6);
  const Point3F top = adjust.MapPoint(Point3F(235 / 255.f, 240 / 255.f, 240 / 255.f));
  EXPECT_NEAR(top.x(), 1, 1e-6);
  EXPECT_NEAR(top.y(), 1, 1e-6);
  // 10 bits: luma 64..940.
  const Transform adjust10 = ColorSpace::CreateREC709().GetRangeAdjustMatrix(10);
  // The limits scale by 4 but the divisor is 1023, not 1020, so the matrix depends on the bit
  // depth: the 8-bit one would map 940 / 1023 to about 0.9969.
  EXPECT_NEAR(adjust10.MapPoint(Point3F(940 / 1023.f, 0, 0)).x(), 1, 1e-6);
  EXPECT_TRUE(ColorSpace::CreateSRGB().GetRangeAdjustMatrix(8).IsIdentity());
}

// Equality, hash and order must agree, or the same space could be found in one container and
// missed in another.
TEST(ColorSpaceTest, EqualityHashAndOrderIgnoreUnusedParameters) {
  std::array<float, 9> matrix;
  matrix.fill(0.5f);
  std::array<float, 7> params = {2.2f, 1, 0, 0, 0, 0, 0};
  // Named ids drop the custom floats, so these are all sRGB.
  const ColorSpace stray(P::BT709, T::SRGB, M::RGB, R::FULL, matrix, params);
  EXPECT_EQ(stray, ColorSpace::CreateSRGB());
  EXPECT_EQ(stray.GetHash(), ColorSpace::CreateSRGB().GetHash());
  // The floats are cleared on construction, not merely skipped when comparing, so the accessor
  // shows zeros.
  EXPECT_EQ(stray.custom_primary_matrix(), (std::array<float, 9>{}));

  const ColorSpace custom_a(P::BT709, T::CUSTOM, M::RGB, R::FULL, matrix, params);
  // Only the exponent changes, so custom_a and custom_b differ in a single float. The later check
  // on custom_a shows that it holds its own copy of the array.
  params[0] = 2.4f;
  const ColorSpace custom_b(P::BT709, T::CUSTOM, M::RGB, R::FULL, matrix, params);
  EXPECT_NE(custom_a, custom_b);
  EXPECT_EQ(custom_a.transfer_params()[0], 2.2f);

  // -0 and 0 are equal and hash alike.
  params[1] = 0.f;
  const ColorSpace pos(P::BT709, T::CUSTOM, M::RGB, R::FULL, matrix, params);
  params[1] = -0.f;
  const ColorSpace neg(P::BT709, T::CUSTOM, M::RGB, R::FULL, matrix, params);
  EXPECT_EQ(pos, neg);
  // The two zeros compare equal but have different bits, so a hash over the raw bytes would break
  // the rule that equal keys hash alike.
  EXPECT_EQ(pos.GetHash(), neg.GetHash());
  // Neither may sort before the other, or std::map would keep two entries for equal keys.
  EXPECT_FALSE(pos < neg);
  EXPECT_FALSE(neg < pos);

  std::map<ColorSpace, int> ordered;
  std::unordered_set<ColorSpace> hashed;
  for (const ColorSpace& cs : {ColorSpace::CreateSRGB(), ColorSpace::CreateHDR10(), custom_a,
                               custom_b, ColorSpace::CreateSRGB(), stray, ColorSpace()}) {
    ordered[cs]++;
    hashed.insert(cs);
  }
  // Seven spaces go in and five are distinct: sRGB (three times, counting stray), HDR10, custom_a,
  // custom_b and the default one. The size is checked before the lookup below because operator[]
  // inserts a missing key.
  EXPECT_EQ(ordered.size(), 5u);
  EXPECT_EQ(hashed.size(), 5u);
  EXPECT_EQ(ordered[ColorSpace::CreateSRGB()], 3);
}

// The exact text matters here, including the spacing. Custom parameters appear only for an id that
// keeps them.
TEST(ColorSpaceTest, ToString) {
  EXPECT_EQ(ColorSpace::CreateREC709().ToString(),
            "{primaries:BT709, transfer:BT709, matrix:BT709, range:LIMITED}");
  EXPECT_EQ(ColorSpace().ToString(), "{primaries:INVALID, transfer:INVALID, matrix:INVALID, range:INVALID}");
  // Values with no enumerator, here 16 and 9, print as plain numbers, so an invalid space can
  // still be identified in a log.
  EXPECT_EQ(ColorSpace(Raw<P>(16), T::PQ, M::RGB, Raw<R>(9)).ToString(),
            "{primaries:16, transfer:PQ, matrix:RGB, range:9}");
  KvcmsTransferFunction fn{2.2f, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(ColorSpace(P::BT709, T::CUSTOM, M::RGB, R::FULL, nullptr, &fn).ToString(),
            "{primaries:BT709, transfer:CUSTOM, matrix:RGB, range:FULL, "
            "transfer_params:[2.2, 1, 0, 0, 0, 0, 0]}");
}

}  // namespace
}  // namespace gfx
