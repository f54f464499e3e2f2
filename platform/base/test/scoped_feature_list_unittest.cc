/*
 * Checks that overrides and field trial parameters hold only while a ScopedFeatureList is in
 * force, and that nested lists unwind to the state before them. Outside such a list the tests
 * expect the defaults declared here, so running with flags that override these features makes them
 * fail.
 */
#include "base/test/scoped_feature_list.h"

#include <gtest/gtest.h>

#include "base/feature_list.h"
#include "base/metrics/field_trial.h"
#include "base/metrics/field_trial_params.h"

namespace base::test {
namespace {

// The defaults differ so that both directions show: kA and kC start disabled and get enabled, kB
// starts enabled and gets disabled.
BASE_FEATURE(kA, "ScopedA", FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kB, "ScopedB", FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kC, "ScopedC", FEATURE_DISABLED_BY_DEFAULT);

// The default of 7 is never used as an override below, so reading 7 proves that no parameter
// applied.
const FeatureParam<int> kASize{&kA, "size", 7};

TEST(ScopedFeatureListTest, NestedListsRestoreTheOuterState) {
  const FeatureList* process_list = FeatureList::GetInstance();
  {
    ScopedFeatureList outer;
    outer.InitAndEnableFeatureWithParameters(kA, {{"size", "42"}});
    EXPECT_TRUE(FeatureList::IsEnabled(kA));
    EXPECT_EQ(42, kASize.Get());
    {
      ScopedFeatureList inner;
      inner.InitWithFeatures({kC}, {kB});
      // The outer overrides stay, with their parameters.
      EXPECT_TRUE(FeatureList::IsEnabled(kA));
      EXPECT_EQ(42, kASize.Get());
      EXPECT_FALSE(FeatureList::IsEnabled(kB));
      EXPECT_TRUE(FeatureList::IsEnabled(kC));
      {
        ScopedFeatureList innermost;
        innermost.InitAndEnableFeatureWithParameters(kA, {{"size", "5"}});
        EXPECT_EQ(5, kASize.Get());  // The newest list wins.
        // Declared after innermost and so destroyed before it, as the check in Reset requires.
        ScopedFeatureList disabled;
        disabled.InitAndDisableFeature(kA);
        EXPECT_FALSE(FeatureList::IsEnabled(kA));
        EXPECT_EQ(7, kASize.Get());  // Disabled: the default.
      }
      EXPECT_EQ(42, kASize.Get());
    }
    EXPECT_TRUE(FeatureList::IsEnabled(kB));
    EXPECT_FALSE(FeatureList::IsEnabled(kC));
    EXPECT_EQ(42, kASize.Get());
  }
  EXPECT_FALSE(FeatureList::IsEnabled(kA));
  EXPECT_EQ(7, kASize.Get());
  // Compares addresses: the very same list object must be back, not an equal one.
  EXPECT_EQ(process_list, FeatureList::GetInstance());
}

TEST(ScopedFeatureListTest, ResetRemovesTrialsAndAllowsReuse) {
  ScopedFeatureList list;
  list.InitAndEnableFeatureWithParameters(kA, {{"size", "1"}});
  FieldTrial* trial = FeatureList::GetFieldTrial(kA);
  ASSERT_TRUE(trial);
  // A copy, because the trial itself is gone after Reset.
  const std::string trial_name = trial->trial_name();
  EXPECT_TRUE(FieldTrialList::TrialExists(trial_name));

  list.Reset();
  EXPECT_FALSE(FieldTrialList::TrialExists(trial_name));
  EXPECT_FALSE(FeatureList::IsEnabled(kA));
  list.Reset();  // A second reset does nothing.

  list.InitFromCommandLine("ScopedC", "ScopedB");
  EXPECT_TRUE(FeatureList::IsEnabled(kC));
  EXPECT_FALSE(FeatureList::IsEnabled(kB));
}

TEST(ScopedFeatureListTest, CommandLineFormReplacesTheOuterList) {
  ScopedFeatureList outer(kA);
  EXPECT_TRUE(FeatureList::IsEnabled(kA));
  ScopedFeatureList inner;
  inner.InitFromCommandLine("ScopedC", "");
  // The outer override of kA is not merged in, so its default applies again.
  EXPECT_FALSE(FeatureList::IsEnabled(kA));
  EXPECT_TRUE(FeatureList::IsEnabled(kC));
}

TEST(ScopedFeatureListDeathTest, InitTwiceIsFatal) {
  ScopedFeatureList list(kA);
  // The death test runs the statement in a child process, so here the list stays initialized just
  // once.
  EXPECT_DEATH(list.InitAndEnableFeature(kC), "initialized twice");
}

}  // namespace
}  // namespace base::test
