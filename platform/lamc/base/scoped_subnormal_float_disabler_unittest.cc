#include "lamc/base/scoped_subnormal_float_disabler.h"

#include <limits>

#include <gtest/gtest.h>

namespace lamc {
namespace {

// volatile keeps the compiler from folding the arithmetic at build time.
float HalveSmallestNormal() {
  volatile float smallest = std::numeric_limits<float>::min();
  volatile float half = 0.5f;
  return smallest * half;  // Subnormal unless flushed.
}

float UseSubnormalInput() {
  volatile float subnormal = std::numeric_limits<float>::denorm_min();
  volatile float one = 1.0f;
  return subnormal * one;  // Zero when subnormal inputs count as zero.
}

TEST(ScopedSubnormalFloatDisablerTest, FlushesInsideScopeAndRestoresAfter) {
  if (!ScopedSubnormalFloatDisabler::IsSupported())
    GTEST_SKIP() << "no floating-point mode switch on this processor";
  ASSERT_NE(HalveSmallestNormal(), 0.0f);
  ASSERT_NE(UseSubnormalInput(), 0.0f);
  {
    ScopedSubnormalFloatDisabler outer;
    EXPECT_EQ(HalveSmallestNormal(), 0.0f);
    EXPECT_EQ(UseSubnormalInput(), 0.0f);
    {
      ScopedSubnormalFloatDisabler inner;
      EXPECT_EQ(HalveSmallestNormal(), 0.0f);
    }
    // The inner scope brings back the outer one's mode, not the default.
    EXPECT_EQ(HalveSmallestNormal(), 0.0f);
  }
  EXPECT_NE(HalveSmallestNormal(), 0.0f);
  EXPECT_NE(UseSubnormalInput(), 0.0f);
}

}  // namespace
}  // namespace lamc
