#include "base/feature_list.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/metrics/field_trial.h"
#include "base/metrics/field_trial_params.h"
#include "base/test/scoped_feature_list.h"

namespace base {
namespace {

BASE_FEATURE(kOffByDefault, "OffByDefault", FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kOnByDefault, "OnByDefault", FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kThird, "Third", FEATURE_DISABLED_BY_DEFAULT);

// Installs a list built from the two strings for the test's duration.
class FeatureListTest : public ::testing::Test {
 protected:
  void Init(const std::string& enable, const std::string& disable) {
    scoped_.InitFromCommandLine(enable, disable);
  }
  test::ScopedFeatureList scoped_;
};

TEST_F(FeatureListTest, StatesFromCommandLine) {
  struct Case {
    const char* enable;
    const char* disable;
    bool off_by_default;
    bool on_by_default;
    bool third;
  } cases[] = {
      {"", "", false, true, false},
      {"OffByDefault", "OnByDefault", true, false, false},
      {" OffByDefault , Third ", "", true, true, true},  // Trimmed.
      {"Third", "Third", false, true, true},              // Enable list first.
      {"Unknown,,OffByDefault", "", true, true, false},   // Empty entries skipped.
      {"", "OffByDefault", false, true, false},
      {"*OnByDefault<T1", "OnByDefault", false, true, false},  // '*' keeps default.
      {"<NoName,Third<", "", false, true, false},              // Malformed: skipped.
      {"Third:odd", "", false, true, false},                   // Odd parameter list.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enable) + " / " + c.disable);
    test::ScopedFeatureList list;
    list.InitFromCommandLine(c.enable, c.disable);
    EXPECT_EQ(c.off_by_default, FeatureList::IsEnabled(kOffByDefault));
    EXPECT_EQ(c.on_by_default, FeatureList::IsEnabled(kOnByDefault));
    EXPECT_EQ(c.third, FeatureList::IsEnabled(kThird));
  }
}

TEST_F(FeatureListTest, OverriddenStateIsReported) {
  Init("OnByDefault,*Third<TrialX", "OffByDefault");
  EXPECT_EQ(std::optional<bool>(true), FeatureList::GetStateIfOverridden(kOnByDefault));
  EXPECT_EQ(std::optional<bool>(false), FeatureList::GetStateIfOverridden(kOffByDefault));
  // Tied to a trial but keeping its default: overridden, with no state.
  EXPECT_EQ(std::nullopt, FeatureList::GetStateIfOverridden(kThird));
  FeatureList* list = FeatureList::GetInstance();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->IsFeatureOverridden("OnByDefault"));
  EXPECT_TRUE(list->IsFeatureOverridden("Third"));
  EXPECT_FALSE(list->IsFeatureOverridden("Other"));
  EXPECT_TRUE(list->IsFeatureOverriddenFromCommandLine("OffByDefault",
                                                       FeatureList::OVERRIDE_DISABLE_FEATURE));
  EXPECT_FALSE(list->IsFeatureOverriddenFromCommandLine("OffByDefault",
                                                        FeatureList::OVERRIDE_ENABLE_FEATURE));
  EXPECT_EQ("Default", FieldTrialList::FindFullName("TrialX"));

  std::string enable, disable;
  list->GetFeatureOverrides(&enable, &disable);
  EXPECT_EQ("OnByDefault,*Third<TrialX.Default", enable);
  EXPECT_EQ("OffByDefault", disable);
}

TEST_F(FeatureListTest, TrialsAndParametersFromCommandLine) {
  Init("OffByDefault<Study1.GroupA:size/10/path/a%2Fb%2C c,Third:mode/fast", "OnByDefault:x/1");
  EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_EQ("GroupA", FieldTrialList::FindFullName("Study1"));
  FieldTrialParams params;
  ASSERT_TRUE(GetFieldTrialParamsByFeature(kOffByDefault, &params));
  EXPECT_EQ((FieldTrialParams{{"size", "10"}, {"path", "a/b, c"}}), params);
  // Parameters without a trial get one of their own.
  EXPECT_EQ("fast", GetFieldTrialParamValueByFeature(kThird, "mode"));
  // A disabled feature has no parameters.
  EXPECT_FALSE(GetFieldTrialParamsByFeature(kOnByDefault, &params));
  EXPECT_EQ("", GetFieldTrialParamValueByFeature(kOnByDefault, "x"));
}

TEST(FeatureListParseTest, BadEscapeOrConflictingTrialIsSkipped) {
  test::ScopedFeatureList outer;  // Removes the trial below afterwards.
  outer.InitWithEmptyFeatureAndFieldTrialLists();
  ASSERT_TRUE(FieldTrialList::CreateFieldTrial("Existing", "Other"));
  test::ScopedFeatureList inner;
  inner.InitFromCommandLine("OffByDefault:k/%zz,Third<Existing.Mine,OnByDefault:k/%4", "");
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kThird));
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_FALSE(FeatureList::GetInstance()->IsFeatureOverridden("OnByDefault"));
  EXPECT_EQ("Other", FieldTrialList::FindFullName("Existing"));
}

TEST(FeatureListNoInstanceTest, DefaultsWithoutList) {
  std::unique_ptr<FeatureList> saved = FeatureList::ClearInstanceForTesting();
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_EQ(std::nullopt, FeatureList::GetStateIfOverridden(kOnByDefault));
  FeatureList::RestoreInstanceForTesting(std::move(saved));
}

TEST(FeatureListDeathTest, SecondInstanceIsFatal) {
  test::ScopedFeatureList list;
  list.InitWithEmptyFeatureAndFieldTrialLists();
  EXPECT_DEATH(FeatureList::SetInstance(std::make_unique<FeatureList>()), "already installed");
}

}  // namespace
}  // namespace base
