/*
 * Checks that the pair of coefficients reported for a blend mode gives the same colour as applying
 * the mode directly, and that modes without such a pair are refused. Factor turns one coefficient
 * into a number, and the first test combines two of them per channel.
 */
#include "kelvar/core/kv_blend_mode.h"

#include <gtest/gtest.h>

namespace {

float Factor(KvBlendModeCoeff coeff, const float s[4], const float d[4], int channel) {
  switch (coeff) {
    case KvBlendModeCoeff::kZero:
      return 0;
    case KvBlendModeCoeff::kOne:
      return 1;
    case KvBlendModeCoeff::kSC:
      return s[channel];
    case KvBlendModeCoeff::kISC:
      return 1 - s[channel];
    case KvBlendModeCoeff::kDC:
      return d[channel];
    case KvBlendModeCoeff::kIDC:
      return 1 - d[channel];
    case KvBlendModeCoeff::kSA:
      return s[3];
    case KvBlendModeCoeff::kISA:
      return 1 - s[3];
    case KvBlendModeCoeff::kDA:
      return d[3];
    case KvBlendModeCoeff::kIDA:
      return 1 - d[3];
  }
  // Reached for a value outside the cases above; no listed coefficient gives -1 with the colours
  // used here.
  return -1;
}

// The factors reproduce the reference formula of every coefficient mode
// (colours small enough that plus does not clamp).
TEST(KvBlendModeTest, CoefficientsReproduceTheReferenceFormula) {
  const float s[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  const float d[4] = {0.25f, 0.15f, 0.05f, 0.5f};
  for (int m = 0; m <= static_cast<int>(KvBlendMode::kLastCoeffMode); ++m) {
    SCOPED_TRACE(KvBlendMode_Name(static_cast<KvBlendMode>(m)));
    KvBlendModeCoeff src, dst;
    ASSERT_TRUE(KvBlendMode_AsCoeff(static_cast<KvBlendMode>(m), &src, &dst));
    float expected[4];
    KvBlendModeApply(static_cast<KvBlendMode>(m), s, d, expected);
    // With factors kOne and kISA, channel 0 would give 0.1 * 1 + 0.25 * (1 - 0.4) = 0.25.
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(s[c] * Factor(src, s, d, c) + d[c] * Factor(dst, s, d, c), expected[c], 1e-6);
  }
}

TEST(KvBlendModeTest, OnlyCoefficientModesHaveCoefficients) {
  // Null outputs are passed because only the returned flag matters here.
  EXPECT_FALSE(KvBlendMode_AsCoeff(KvBlendMode::kOverlay, nullptr, nullptr));
  EXPECT_FALSE(KvBlendMode_AsCoeff(KvBlendMode::kMultiply, nullptr, nullptr));
  EXPECT_FALSE(KvBlendMode_AsCoeff(static_cast<KvBlendMode>(-1), nullptr, nullptr));
  EXPECT_TRUE(KvBlendMode_AsCoeff(KvBlendMode::kScreen, nullptr, nullptr));
}

}  // namespace
