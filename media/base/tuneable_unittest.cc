#include "media/base/tuneable.h"

#include <gtest/gtest.h>

#include "base/test/scoped_feature_list.h"
#include "media/base/media_switches.h"

namespace media {
namespace {

TEST(TuneableTest, DefaultsWhenTheFeatureIsOff) {
  EXPECT_EQ(Tuneable<int>("t_int", 0, 5, 10).value(), 5);
  EXPECT_EQ(Tuneable<int>("t_int", 6, 5, 10).value(), 6);  // clamped
  EXPECT_EQ(Tuneable<base::TimeDelta>("t_time", base::TimeDelta(), base::Microseconds(2500),
                                      base::Milliseconds(10))
                .value(),
            base::Milliseconds(2));
  EXPECT_EQ(Tuneable<size_t>("t_size", 0u, 7u, 9u).value(), 7u);
}

TEST(TuneableTest, ParametersAreClampedAndParsed) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeatureWithParameters(kMediaOptimizer,
                                              {{"big", "1000"}, {"text", "abc"}, {"ms", "15"}});
  EXPECT_EQ(Tuneable<int>("big", 0, 5, 10).value(), 10);
  EXPECT_EQ(Tuneable<int>("text", 0, 5, 10).value(), 5);
  EXPECT_EQ(Tuneable<base::TimeDelta>("ms", base::TimeDelta(), base::Milliseconds(1),
                                      base::Milliseconds(100))
                .value(),
            base::Milliseconds(15));
  Tuneable<int> tuneable("big", 0, 5, 10);
  tuneable.set_for_testing(99);
  EXPECT_EQ(tuneable.value(), 99);
}

}  // namespace
}  // namespace media
