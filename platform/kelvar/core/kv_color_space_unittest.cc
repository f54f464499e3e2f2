/*
 * Tests colour spaces from the outside: which calls share an instance, which inputs are refused,
 * and whether curves, primaries and gamut matrices give known numbers. Expected values come from
 * the named constants, from figures written into the tables, or from identities such as a
 * transform followed by its inverse. Pointer comparison is used where sharing is the point, Equals
 * where only the values must agree. ASSERT guards results that later lines depend on, and EXPECT
 * lets the remaining checks run.
 */
#include "kelvar/core/kv_color_space.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The tolerance is absolute and applies to each entry on its own; the message gives the position
// of a mismatch.
void ExpectMatrixNear(const KvcmsMatrix3x3& a, const KvcmsMatrix3x3& b, float tolerance) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(a.vals[r][c], b.vals[r][c], tolerance) << "row " << r << " col " << c;
    }
  }
}

// RGB white (1, 1, 1), the sum of each row, lands on D50.
void ExpectWhiteIsD50(const KvcmsMatrix3x3& m) {
  EXPECT_NEAR(m.vals[0][0] + m.vals[0][1] + m.vals[0][2], 0.96422f, 1e-5f);
  EXPECT_NEAR(m.vals[1][0] + m.vals[1][1] + m.vals[1][2], 1.0f, 1e-5f);
  EXPECT_NEAR(m.vals[2][0] + m.vals[2][1] + m.vals[2][2], 0.82521f, 1e-5f);
}

// Covers both kinds of identity: one address for the two standard spaces, and equal values in
// separate objects for other spaces.
TEST(KvColorSpaceTest, StandardSpacesAreSharedAndCompareByValue) {
  kv_sp<KvColorSpace> srgb = KvColorSpace::MakeSRGB();
  kv_sp<KvColorSpace> linear = KvColorSpace::MakeSRGBLinear();
  EXPECT_EQ(srgb.get(), KvColorSpace::MakeSRGB().get());
  EXPECT_TRUE(srgb->isSRGB());
  EXPECT_FALSE(srgb->gammaIsLinear());
  EXPECT_TRUE(srgb->gammaCloseToSRGB());
  EXPECT_TRUE(linear->gammaIsLinear());
  EXPECT_FALSE(linear->isSRGB());
  EXPECT_FALSE(KvColorSpace::Equals(srgb.get(), linear.get()));
  EXPECT_TRUE(KvColorSpace::Equals(nullptr, nullptr));
  EXPECT_FALSE(KvColorSpace::Equals(srgb.get(), nullptr));

  // The same values made again give the shared instance (within 0.001).
  KvcmsTransferFunction near_srgb = KvNamedTransferFn::kSRGB;
  // Half of the 0.001 tolerance, so the curve still folds into sRGB. A step above 0.001 would give
  // a new object and fail the pointer check.
  near_srgb.g += 0.0005f;
  EXPECT_EQ(KvColorSpace::MakeRGB(near_srgb, KvNamedGamut::kSRGB).get(), srgb.get());
  EXPECT_EQ(KvColorSpace::MakeRGB(KvNamedTransferFn::kLinear, KvNamedGamut::kSRGB).get(),
            linear.get());
  // Both conversions keep the sRGB gamut, so each must land on the other shared instance, not on a
  // copy.
  EXPECT_EQ(srgb->makeLinearGamma().get(), linear.get());
  EXPECT_EQ(linear->makeSRGBGamma().get(), srgb.get());

  // Other spaces are new objects that still compare (and hash) equal.
  kv_sp<KvColorSpace> p3a = KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB, KvNamedGamut::kDisplayP3);
  kv_sp<KvColorSpace> p3b = KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB, KvNamedGamut::kDisplayP3);
  ASSERT_TRUE(p3a && p3b);
  // Display P3 is too far from the sRGB gamut to be folded, so each call allocates.
  EXPECT_NE(p3a.get(), p3b.get());
  EXPECT_TRUE(KvColorSpace::Equals(p3a.get(), p3b.get()));
  EXPECT_EQ(p3a->hash(), p3b->hash());
  EXPECT_FALSE(p3a->isSRGB());
  EXPECT_TRUE(p3a->gammaCloseToSRGB());
  EXPECT_FALSE(KvColorSpace::Equals(p3a.get(), srgb.get()));
  // P3 has the curve of sRGB but another matrix, so one half of the hash agrees and the other
  // differs.
  EXPECT_EQ(p3a->transferFnHash(), srgb->transferFnHash());
  EXPECT_NE(p3a->toXYZD50Hash(), srgb->toXYZD50Hash());
  kv_sp<KvColorSpace> rec2020 =
      KvColorSpace::MakeRGB(KvNamedTransferFn::kRec2020, KvNamedGamut::kRec2020);
  ASSERT_TRUE(rec2020);
  // The g values are 2.22222 and 2.4, about 0.18 apart and far beyond the 0.01 allowed.
  EXPECT_FALSE(rec2020->gammaCloseToSRGB());
}

// Each curve breaks one rule for invertible curves, and the matrices are tried with a good curve
// so that only the matrix can cause the refusal. In the flat case all inputs from 0 up to 0.1 map
// to 0, and in the negative base case a * d + b is 0.5 - 1 = -0.5.
TEST(KvColorSpaceTest, MakeRGBRefusesUnusableValues) {
  const float nan = std::nanf("");
  KvcmsTransferFunction bad[] = {
      {0, 1, 0, 0, 0, 0, 0},            // g = 0
      {2.2f, 0, 0, 0, 0, 0, 0},         // a = 0
      {2.2f, 1, 0, -1, 0.1f, 0, 0},     // negative slope
      {2.2f, 1, 0, 0, 0.1f, 0, 0},      // flat linear piece
      {2.2f, 1, -1, 0.1f, 0.5f, 0, 0},  // power base negative at d
      {nan, 1, 0, 0, 0, 0, 0},
  };
  for (const auto& tf : bad) {
    EXPECT_FALSE(KvcmsTransferFunctionIsValid(tf));
    EXPECT_FALSE(KvColorSpace::MakeRGB(tf, KvNamedGamut::kSRGB));
  }
  // The second row is twice the first, so the determinant is 0.
  KvcmsMatrix3x3 singular = {{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}};
  EXPECT_FALSE(KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB, singular));
  KvcmsMatrix3x3 infinite = KvNamedGamut::kSRGB;
  // One bad entry in an otherwise good matrix must be enough.
  infinite.vals[1][1] = INFINITY;
  EXPECT_FALSE(KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB, infinite));
}

TEST(KvColorSpaceTest, TransferFunctionsEvaluateAndInvert) {
  struct Case {
    KvcmsTransferFunction tf = {};
    float encoded;
    float linear;
  } cases[] = {
      {KvNamedTransferFn::kSRGB, 0.0f, 0.0f},
      {KvNamedTransferFn::kSRGB, 0.5f, 0.214041f},
      {KvNamedTransferFn::kSRGB, 1.0f, 1.0f},
      {KvNamedTransferFn::kSRGB, 0.04f, 0.04f / 12.92f},  // linear piece
      {KvNamedTransferFn::kSRGB, -0.5f, -0.214041f},      // mirrored
      {KvNamedTransferFn::k2Dot2, 0.5f, 0.217638f},
      {KvNamedTransferFn::kLinear, 0.3f, 0.3f},
      {KvNamedTransferFn::kRec2020, 0.5f, 0.259719f},
  };
  for (const Case& c : cases) {
    // Adds the encoded input to failure messages, since the loop shares its lines between cases.
    SCOPED_TRACE(c.encoded);
    EXPECT_NEAR(KvcmsTransferFunctionEval(c.tf, c.encoded), c.linear, 2e-5f);
    KvcmsTransferFunction inv = {};
    ASSERT_TRUE(KvcmsTransferFunctionInvert(c.tf, &inv));
    // Starts from the table value, not from the forward result, so an error in one direction can't
    // cancel an error in the other.
    EXPECT_NEAR(KvcmsTransferFunctionEval(inv, c.linear), c.encoded, 1e-4f);
  }
  // Round trip over the whole range, including across the sRGB knee.
  KvcmsTransferFunction inv = {};
  ASSERT_TRUE(KvcmsTransferFunctionInvert(KvNamedTransferFn::kSRGB, &inv));
  // These are the 8-bit levels. The knee falls between 10/255 = 0.0392 and 11/255 = 0.0431, so
  // both pieces are used; the tolerance is far below one level, about 0.0039.
  for (int i = 0; i <= 255; ++i) {
    float x = i / 255.0f;
    EXPECT_NEAR(KvcmsTransferFunctionEval(inv, KvcmsTransferFunctionEval(KvNamedTransferFn::kSRGB, x)),
                x, 1e-4f);
  }
  // NaN stays NaN rather than turning into a colour.
  EXPECT_TRUE(std::isnan(KvcmsTransferFunctionEval(KvNamedTransferFn::kSRGB, std::nanf(""))));
  // The inverse curve is evaluated separately, so it needs its own NaN check.
  EXPECT_TRUE(std::isnan(KvcmsTransferFunctionEval(inv, std::nanf(""))));
}

// Derives matrices from chromaticities and compares them with the named constants, then tries
// primaries without luminance and finally inputs that must be refused. Each row lists x and y for
// red, green, blue and white.
TEST(KvColorSpacePrimariesTest, ToXYZD50MatchesNamedGamuts) {
  struct Case {
    KvColorSpacePrimaries primaries;
    KvcmsMatrix3x3 expected = {};
  } cases[] = {
      {{0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f}, KvNamedGamut::kSRGB},
      {{0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f, 0.3127f, 0.3290f}, KvNamedGamut::kAdobeRGB},
      {{0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f, 0.3290f},
       KvNamedGamut::kDisplayP3},
      {{0.708f, 0.292f, 0.170f, 0.797f, 0.131f, 0.046f, 0.3127f, 0.3290f},
       KvNamedGamut::kRec2020},
  };
  for (const Case& c : cases) {
    KvcmsMatrix3x3 m = {};
    // Stops the test on failure, as m would still be all zeros.
    ASSERT_TRUE(c.primaries.toXYZD50(&m));
    ExpectMatrixNear(m, c.expected, 2e-6f);
    ExpectWhiteIsD50(m);
  }
  // The published D50 sRGB matrix, to the precision of its fixed-point form.
  ExpectMatrixNear(KvNamedGamut::kSRGB,
                   {{{0.4360657f, 0.3851471f, 0.1430664f},
                     {0.2224884f, 0.7168732f, 0.0606079f},
                     {0.0139160f, 0.0970764f, 0.7140961f}}},
                   2e-4f);

  // Primaries with y = 0 carry no luminance but still have a direction: the
  // axes of XYZ itself with a D50 white are (nearly) the diagonal of D50.
  KvcmsMatrix3x3 xyz_axes = {};
  // The parentheses around the braced value keep its commas from splitting the macro argument. The
  // white point is D50 rounded to four decimals, hence the looser tolerance below.
  ASSERT_TRUE((KvColorSpacePrimaries{1, 0, 0, 1, 0, 0, 0.3457f, 0.3585f}).toXYZD50(&xyz_axes));
  ExpectMatrixNear(xyz_axes, {{{0.96422f, 0, 0}, {0, 1, 0}, {0, 0, 0.82521f}}}, 5e-4f);
  KvcmsMatrix3x3 zero_red_y = {};
  ASSERT_TRUE((KvColorSpacePrimaries{0.64f, 0.0f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f})
                  .toXYZD50(&zero_red_y));
  // Holds whatever the primaries are, because they are scaled to add up to the white point.
  ExpectWhiteIsD50(zero_red_y);

  // Starts as the identity and is passed to each refused call, so one comparison at the end shows
  // that none of them wrote to it.
  KvcmsMatrix3x3 untouched = KvNamedGamut::kXYZ;
  KvColorSpacePrimaries zero_white_y = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.0f};
  // All three points lie on the line x = y, so they span no area and the matrix has no inverse.
  KvColorSpacePrimaries collinear = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3127f, 0.3290f};
  KvColorSpacePrimaries out_of_range = {1.5f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
  KvColorSpacePrimaries nan_x = {std::nanf(""), 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
  for (const auto& p : {zero_white_y, collinear, out_of_range, nan_x}) {
    EXPECT_FALSE(p.toXYZD50(&untouched));
  }
  EXPECT_EQ(untouched, KvNamedGamut::kXYZ);
}

// Uses sRGB and Display P3, which share a curve but not a gamut, then checks that parameters
// survive the flat array forms.
TEST(KvColorSpaceTest, GamutTransformBetweenSpaces) {
  kv_sp<KvColorSpace> srgb = KvColorSpace::MakeSRGB();
  kv_sp<KvColorSpace> p3 = KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB, KvNamedGamut::kDisplayP3);
  KvcmsMatrix3x3 to_p3, back;
  srgb->gamutTransformTo(p3.get(), &to_p3);
  p3->gamutTransformTo(srgb.get(), &back);
  // Concat applies to_p3 first, so the product is the round trip from sRGB and back and must be
  // the identity.
  ExpectMatrixNear(KvcmsMatrix3x3Concat(back, to_p3), KvNamedGamut::kXYZ, 1e-5f);
  // Pure sRGB red is inside P3: about (0.8225, 0.0332, 0.0171) in linear P3.
  EXPECT_NEAR(to_p3.vals[0][0], 0.8225f, 1e-3f);
  // Reads down column 0, because multiplying by (1, 0, 0) picks out that column.
  EXPECT_NEAR(to_p3.vals[1][0], 0.0332f, 1e-3f);
  EXPECT_NEAR(to_p3.vals[2][0], 0.0171f, 1e-3f);
  KvcmsMatrix3x3 self = {};
  srgb->gamutTransformTo(srgb.get(), &self);
  // The matrix times its own inverse, so only rounding separates it from the identity.
  ExpectMatrixNear(self, KvNamedGamut::kXYZ, 1e-6f);

  float seven[7];
  srgb->transferFn(seven);
  // Exact equality is right here: the shared space stores the constant itself and the copies do no
  // arithmetic.
  EXPECT_EQ(KvcmsTransferFunctionFrom7(seven), KvNamedTransferFn::kSRGB);
  KvcmsMatrix3x3 xyz = {};
  ASSERT_TRUE(srgb->toXYZD50(&xyz));
  float nine[9];
  KvcmsMatrix3x3Get9(xyz, nine);
  // Pins the row-major order. The round trip on the next line would still pass if both functions
  // swapped rows and columns.
  EXPECT_EQ(nine[1], KvNamedGamut::kSRGB.vals[0][1]);
  EXPECT_EQ(KvcmsMatrix3x3From9(nine), KvNamedGamut::kSRGB);
}

}  // namespace
