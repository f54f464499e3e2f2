/*
 * Checks the matrix helpers, the fast math, the parametric curves and the table fitting against
 * known values, round trips and each other. Some expectations are exact to the bit, so reordering
 * float operations in the tested code can break them even when the result is as accurate. A curve
 * holds raw table pointers, so the tests keep the byte buffers in locals while the curve is in
 * use.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "colormgmt/kvcms/kvcms.h"
#include "colormgmt/kvcms/test_profile_builder.h"

namespace kvcms {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

ToneCurve TableCurve(const std::vector<uint8_t>& curv_bytes) {
  ToneCurve c;
  EXPECT_TRUE(ReadCurve(curv_bytes.data(), curv_bytes.size(), &c));
  return c;
}

TEST(KvcmsMatrixTest, InversionRefusesSingularAndTinyDeterminants) {
  Mat3 out;
  // Row two is twice row one, so the determinant is 0.
  EXPECT_FALSE(InvertMat3({{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}}, &out));
  // det = 1e-39: its reciprocal leaves the float range.
  EXPECT_FALSE(InvertMat3({{{1e-13f, 0, 0}, {0, 1e-13f, 0}, {0, 0, 1e-13f}}}, &out));
  const Mat3 id = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  ASSERT_TRUE(InvertMat3(id, &out));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(out.vals[i][j], i == j ? 1.0f : 0.0f);
    }
  }
  const Mat3 m = {{{0.5f, 0.25f, -0.1f}, {0.2f, 1.5f, 0.3f}, {-0.4f, 0.1f, 2.0f}}};
  ASSERT_TRUE(InvertMat3(m, &out));
  // Multiplying by the inverse tests its definition, with no expected entries to write down.
  const Mat3 p = MultiplyMat3(m, out);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(p.vals[i][j], i == j ? 1.0f : 0.0f, 1e-6);
    }
  }
}

TEST(KvcmsMatrixTest, AdaptationAndPrimaries) {
  Mat3 m;
  // The white given here is D50 itself, so adapting it must change next to nothing.
  ASSERT_TRUE(AdaptWhiteToD50(0.3457f, 0.3585f, &m));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(m.vals[i][j], i == j ? 1.0f : 0.0f, 2e-3);
    }
  }
  // The sRGB primaries and their D65 white have to reproduce the matrix of the built-in sRGB
  // profile.
  ASSERT_TRUE(PrimariesToPcsMatrix(0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f, &m));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(m.vals[i][j], SrgbProfile()->to_pcs.vals[i][j], 1e-4);
    }
  }
  // Chromaticities outside 0 to 1 are refused, for a primary (-0.01) as for the white (1.01).
  EXPECT_FALSE(PrimariesToPcsMatrix(-0.01f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f, &m));
  EXPECT_FALSE(PrimariesToPcsMatrix(0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 1.01f, 0.3290f, &m));
  // A white with y = 0 would divide by zero.
  EXPECT_FALSE(AdaptWhiteToD50(0.3f, 0.0f, &m));
  EXPECT_FALSE(PrimariesToPcsMatrix(0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3f, 0.0f, &m));
  EXPECT_FALSE(AdaptWhiteToD50(kNaN, 0.3f, &m));
}

TEST(KvcmsTransferTest, InverseOfSrgbIsTheBuiltInInverseBitForBit) {
  TransferParams inv;
  ASSERT_TRUE(InvertTransfer(*SrgbTransfer(), &inv));
  // memcmp also tells -0.0 from 0.0, which == does not. The negative zeros come from -p.e * q.a
  // and -p.f / p.c with e and f at 0.
  EXPECT_EQ(std::memcmp(&inv, SrgbInverseTransfer(), sizeof(inv)), 0)
      << inv.g << " " << inv.a << " " << inv.b << " " << inv.c << " " << inv.d << " " << inv.e
      << " " << inv.f;
  EXPECT_TRUE(std::signbit(inv.b));
  EXPECT_TRUE(std::signbit(inv.f));
  // Exact equality holds because InvertTransfer resets e so that the value at 1 maps back to 1.
  EXPECT_EQ(EvaluateTransfer(inv, EvaluateTransfer(*SrgbTransfer(), 1.0f)), 1.0f);
}

TEST(KvcmsTransferTest, FastPowPassesZeroAndOneThrough) {
  for (float y : {-10.0f, -1.0f, 0.0f, 0.5f, 2.4f, 100.0f, kInf, -kInf, kNaN}) {
    EXPECT_EQ(FastPow(0.0f, y), 0.0f) << y;
    EXPECT_EQ(FastPow(1.0f, y), 1.0f) << y;
  }
  EXPECT_NEAR(FastPow(0.5f, 2.0f), 0.25f, 1e-4);
  EXPECT_NEAR(FastLog2(8.0f), 3.0f, 1e-4);
}

TEST(KvcmsTransferTest, FastExp2SaturatesInsteadOfMakingNaN) {
  // Patterns from 0x7F800000 up are infinity, never NaN.
  for (float x : {128.5f, 129.0f, 1e6f, kInf}) {
    EXPECT_EQ(FastExp2(x), kInf) << x;
  }
  for (float x : {-200.0f, -1e9f, -kInf, kNaN}) {
    EXPECT_EQ(FastExp2(x), 0.0f) << x;
  }
  EXPECT_NEAR(FastExp2(10.0f), 1024.0f, 0.2f);
}

TEST(KvcmsTransferTest, Classification) {
  const struct {
    TransferParams p;
    TransferKind kind;
  } cases[] = {
      {{-2.5f, 1, 0, 0, 0, 0, 0}, TransferKind::kInvalid},
      {{-1.0f, 1, 0, 0, 0, 0, 0}, TransferKind::kInvalid},
      {{-5.0f, 1, 0, 0, 0, 0, 0}, TransferKind::kInvalid},
      {{-2.0f, 1, 2, 3, 4, 5, 6}, TransferKind::kPqLike},
      {{-3.0f, 1, 2, 3, 4, 5, 6}, TransferKind::kHlgLike},
      {{-4.0f, 1, 2, 3, 4, 5, 6}, TransferKind::kHlgInverseLike},
      {{2.2f, 1, 0, 0, 0, 0, kNaN}, TransferKind::kInvalid},
      {{2.2f, kInf, 0, 0, 0, 0, 0}, TransferKind::kInvalid},
      {{2.2f, 0.5f, -0.6f, 0, 1, 0, 0}, TransferKind::kInvalid},
      {{2.2f, 1, 0, 0, 0, 0, 0}, TransferKind::kSrgbLike},
  };
  // The row with a = 0.5, b = -0.6 and d = 1 is refused because its base at d is -0.1; -2.5 is
  // refused because only whole negative g values select a special kind.
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyTransfer(c.p), c.kind) << c.p.g;
  }
  EXPECT_TRUE(IsSrgbLikeTransfer(*SrgbTransfer()));
  TransferParams pq, hlg;
  MakePqLikeTransfer(&pq, 1, 2, 3, 4, 5, 6);
  MakeHlgLikeTransfer(&hlg, 12, 2, 2, 0.178f, 0.284f, 0.559f);
  EXPECT_TRUE(IsPqLikeTransfer(pq));
  EXPECT_TRUE(IsHlgLikeTransfer(hlg));
  // K is stored as K - 1, so 12 becomes 11.
  EXPECT_FLOAT_EQ(hlg.f, 11.0f);
}

TEST(KvcmsTransferTest, EvaluationIsOddAndInversionRoundTrips) {
  EXPECT_EQ(EvaluateTransfer(*SrgbTransfer(), -0.5f), -EvaluateTransfer(*SrgbTransfer(), 0.5f));
  EXPECT_NEAR(EvaluateTransfer(*SrgbTransfer(), 0.5f), 0.21404f, 2e-4);

  TransferParams hlg, inv, back;
  MakeHlgLikeTransfer(&hlg, 1, 2, 2, 1 / 0.17883277f, 0.28466892f, 0.55991073f);
  ASSERT_TRUE(InvertTransfer(hlg, &inv));
  EXPECT_EQ(ClassifyTransfer(inv), TransferKind::kHlgInverseLike);
  ASSERT_TRUE(InvertTransfer(inv, &back));
  EXPECT_EQ(ClassifyTransfer(back), TransferKind::kHlgLike);
  // With R = 2 the pieces join at x = 0.5. The three inputs take the power piece (0.1 becomes 0.04
  // and returns through the square root), the joint itself and the exponential piece.
  for (float x : {0.1f, 0.5f, 0.9f}) {
    EXPECT_NEAR(EvaluateTransfer(inv, EvaluateTransfer(hlg, x)), x, 2e-3) << x;
  }

  // Pieces that meet 0.01 apart at d.
  const TransferParams apart = {2.2f, 1, 0, 1, 0.5f, 0, 0.3f};
  EXPECT_FALSE(InvertTransfer(apart, &inv));
}

TEST(KvcmsCurveTest, TablesEvaluateToTheirEndsAndClamp) {
  const test::Bytes bytes = test::Curv({0, 1000, 50000, 65535});
  const ToneCurve c = TableCurve(bytes);
  // The expected value repeats the decoder's own multiplication, so the comparison can be exact.
  // NaN is read as 1 and negative input as 0.
  EXPECT_EQ(EvaluateCurve(c, 1.0f), 65535 * 1.5259022e-05f);
  EXPECT_EQ(EvaluateCurve(c, kNaN), 65535 * 1.5259022e-05f);
  EXPECT_EQ(EvaluateCurve(c, -3.0f), 0.0f);
  // ix is 0.5 * 3 = 1.5, halfway between the second and third entries.
  EXPECT_NEAR(EvaluateCurve(c, 0.5f), (1000 + 50000) / 2 / 65535.0f, 1e-6);
}

TEST(KvcmsCurveTest, OnlyAnExactIdentityTableBecomesParametric) {
  std::vector<uint16_t> e;
  for (int i = 0; i < 1024; ++i) {
    e.push_back(static_cast<uint16_t>(std::lround(65535.0 * i / 1023)));
  }
  const test::Bytes identity = test::Curv(e);
  ToneCurve c = TableCurve(identity);
  CanonicalizeIdentityCurve(&c);
  EXPECT_EQ(c.entry_count, 0u);
  EXPECT_EQ(std::memcmp(&c.params, IdentityTransfer(), sizeof(TransferParams)), 0);

  // One step less in the last entry makes the slope 65534/65535 instead of 1, and the table must
  // stay a table.
  e.back() = 65534;
  const test::Bytes bytes = test::Curv(e);
  ToneCurve d = TableCurve(bytes);
  CanonicalizeIdentityCurve(&d);
  EXPECT_EQ(d.entry_count, 1024u);
}

TEST(KvcmsCurveTest, FittingTables) {
  TransferParams p;
  float err;
  const test::Bytes two = test::Curv({0, 65535});
  ToneCurve line = TableCurve(two);
  ASSERT_TRUE(FitTransferToCurve(line, &p, &err));
  // Two samples always lie on one line, so the whole table is a linear run and comes back with g =
  // 1.
  EXPECT_EQ(p.g, 1.0f);
  EXPECT_NEAR(p.a, 1.0f, 1e-6);

  ToneCurve one;
  // One entry has no slope to fit; the refusal comes before any table is read, so the null pointer
  // does no harm.
  one.entry_count = 1;
  one.table8 = nullptr;
  EXPECT_FALSE(FitTransferToCurve(one, &p, &err));
  ToneCurve parametric;
  parametric.entry_count = 0;
  parametric.params = *SrgbTransfer();
  EXPECT_FALSE(FitTransferToCurve(parametric, &p, &err));

  // Pure gamma tables: as good as the exact inverse, which the 16-bit
  // quantisation of the flat start limits.
  for (double gamma : {1.8, 2.2, 2.6}) {
    const test::Bytes bytes = test::GammaTable(1024, gamma);
    const ToneCurve c = TableCurve(bytes);
    ASSERT_TRUE(FitTransferToCurve(c, &p, &err)) << gamma;
    TransferParams exact = {static_cast<float>(gamma), 1, 0, 0, 0, 0, 0}, exact_inv;
    ASSERT_TRUE(InvertTransfer(exact, &exact_inv));
    EXPECT_LE(err, MaxInverseError(c, exact_inv) + 1e-4f) << gamma;
  }
  // An sRGB-shaped table: the linear run found overshoots the toe a little,
  // which costs about 1/512 at the joint.
  std::vector<uint16_t> srgb;
  for (int i = 0; i < 1024; ++i) {
    const double x = i / 1023.0;
    const double y = x < 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    srgb.push_back(static_cast<uint16_t>(std::lround(65535 * y)));
  }
  const test::Bytes srgb_bytes = test::Curv(srgb);
  const ToneCurve sc = TableCurve(srgb_bytes);
  ASSERT_TRUE(FitTransferToCurve(sc, &p, &err));
  EXPECT_LT(err, 1.25f / 512);
  EXPECT_NEAR(p.g, 2.4f, 0.02f);
  TransferParams inv;
  ASSERT_TRUE(InvertTransfer(p, &inv));
  // The fit reports the error of its own result measured this same way, so the two agree exactly.
  EXPECT_EQ(MaxInverseError(sc, inv), err);

  // A linear run to the third-last sample: the gamma estimate must not take
  // its midpoint at x = 1.
  std::vector<uint16_t> bent;
  for (int i = 0; i < 16; ++i) {
    bent.push_back(static_cast<uint16_t>(i * 3000));
  }
  bent[14] = 52000;
  bent[15] = 65535;
  const test::Bytes bent_bytes = test::Curv(bent);
  const ToneCurve b = TableCurve(bent_bytes);
  float slope, end;
  // Samples 0 to 13 rise by 3000 each and sample 14 jumps to 52000. With L = 14 the midpoint (14 +
  // 16) / 2 = 15 would be x = 1, so the fit takes 14.
  ASSERT_EQ(FitLinearRun(b, 16, 2.2888533e-05f, &slope, &end), 14);
  // Refusing such a table is allowed; a fit that is reported must be finite.
  if (FitTransferToCurve(b, &p, &err)) {
    EXPECT_TRUE(std::isfinite(p.g));
    EXPECT_TRUE(std::isfinite(err));
  }
}

}  // namespace
}  // namespace kvcms
