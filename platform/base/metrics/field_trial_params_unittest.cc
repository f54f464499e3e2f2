/*
 * Tests typed parameter reads, the duration parser and the association of parameters with trial
 * groups. Scoped feature lists set up the feature state for a test or part of one, and the reads
 * then go through the same FeatureParam objects that production code would declare. The parser is
 * also called directly, to check its result when parsing fails.
 */
#include "base/metrics/field_trial_params.h"

#include <string>

#include <gtest/gtest.h>

#include "base/feature_list.h"
#include "base/test/mock_log.h"
#include "base/test/scoped_feature_list.h"
#include "base/time/time.h"

namespace base {
namespace {

BASE_FEATURE(kParamFeature, "ParamFeature", FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kOtherFeature, "OtherFeature", FEATURE_ENABLED_BY_DEFAULT);

enum class Strategy { kDirect, kFrameServer, kDynamic };
constexpr FeatureParam<Strategy>::Option kStrategyOptions[] = {
    {Strategy::kDirect, "direct-composition"},
    {Strategy::kFrameServer, "frame-server"},
    {Strategy::kDynamic, "dynamic"},
};

// All these parameters share the name "p", so one text can be read as every type. The defaults for
// int, double and duration differ from every value that the table below parses to, which makes a
// fallback visible.
constexpr FeatureParam<int> kIntParam{&kParamFeature, "p", 110};
constexpr FeatureParam<double> kDoubleParam{&kParamFeature, "p", -1.0};
// The default is true, so the "false" row is the only one that shows a parsed bool.
constexpr FeatureParam<bool> kBoolParam{&kParamFeature, "p", true};
constexpr FeatureParam<std::string> kStringParam{&kParamFeature, "p", "dflt"};
constexpr FeatureParam<TimeDelta> kTimeParam{&kParamFeature, "p", Milliseconds(250)};
constexpr FeatureParam<Strategy> kEnumParam{&kParamFeature, "p", Strategy::kDynamic,
                                            &kStrategyOptions};

// Each row gives one text and what each type makes of it. "15" is a number but has no unit, so the
// duration stays at 250 ms; "99999999999" does not fit an int but is fine as a double.
TEST(FeatureParamTest, TypedReadsFallBackToTheDefault) {
  struct Case {
    const char* value;
    int as_int;
    double as_double;
    bool as_bool;
    TimeDelta as_time;
    Strategy as_enum;
  } cases[] = {
      {"15", 15, 15.0, true, Milliseconds(250), Strategy::kDynamic},
      {"-3", -3, -3.0, true, Milliseconds(250), Strategy::kDynamic},
      {"2.5", 110, 2.5, true, Milliseconds(250), Strategy::kDynamic},
      {"12abc", 110, -1.0, true, Milliseconds(250), Strategy::kDynamic},
      {" 7", 110, -1.0, true, Milliseconds(250), Strategy::kDynamic},
      {"99999999999", 110, 99999999999.0, true, Milliseconds(250), Strategy::kDynamic},
      {"false", 110, -1.0, false, Milliseconds(250), Strategy::kDynamic},
      {"True", 110, -1.0, true, Milliseconds(250), Strategy::kDynamic},
      {"1h30m", 110, -1.0, true, Minutes(90), Strategy::kDynamic},
      {"2.5ms", 110, -1.0, true, Microseconds(2500), Strategy::kDynamic},
      {"frame-server", 110, -1.0, true, Milliseconds(250), Strategy::kFrameServer},
      {"Frame-Server", 110, -1.0, true, Milliseconds(250), Strategy::kDynamic},
  };
  test::ScopedLogCapture log;  // Most reads below log a bad value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Lives for one pass of the loop, so a case's value does not reach the next case.
    test::ScopedFeatureList list;
    list.InitAndEnableFeatureWithParameters(kParamFeature, {{"p", c.value}});
    EXPECT_EQ(c.as_int, kIntParam.Get());
    EXPECT_EQ(c.as_double, kDoubleParam.Get());
    EXPECT_EQ(c.as_bool, kBoolParam.Get());
    EXPECT_EQ(c.as_time, kTimeParam.Get());
    EXPECT_EQ(c.as_enum, kEnumParam.Get());
    // Strings come back unchanged. No row is empty, as that would read as "dflt".
    EXPECT_EQ(c.value, kStringParam.Get());
  }
}

TEST(FeatureParamTest, DefaultsWhenDisabledOrAbsent) {
  // Disabled (by default, then explicitly while the trial still has values).
  EXPECT_EQ(110, kIntParam.Get());
  EXPECT_EQ("dflt", kStringParam.Get());
  {
    test::ScopedFeatureList with_params;
    with_params.InitAndEnableFeatureWithParameters(kParamFeature, {{"p", "1"}});
    // Declared after with_params and so destroyed before it, which undoes the overrides in reverse
    // order.
    test::ScopedFeatureList disabled;
    disabled.InitAndDisableFeature(kParamFeature);
    // The trial holds "1", a valid int, so getting 110 shows that the disabled state decides.
    EXPECT_EQ(110, kIntParam.Get());
    EXPECT_EQ(Strategy::kDynamic, kEnumParam.Get());
  }
  // Enabled without parameters, or with other ones.
  test::ScopedFeatureList list;
  list.InitWithFeaturesAndParameters({{kParamFeature, {{"other", "1"}}}}, {});
  EXPECT_EQ(110, kIntParam.Get());
  EXPECT_EQ(Milliseconds(250), kTimeParam.Get());
  EXPECT_EQ("dflt", kStringParam.Get());
  // The parameter "other" is set for kParamFeature only; another enabled feature must not see it.
  EXPECT_EQ(5, GetFieldTrialParamByFeatureAsInt(kOtherFeature, "other", 5));
  // GetName searches the option table and does not depend on the current parameter value.
  EXPECT_EQ("dynamic", kEnumParam.GetName(Strategy::kDynamic));
}

TEST(FeatureParamTest, BadValueIsLogged) {
  test::ScopedFeatureList list;
  list.InitAndEnableFeatureWithParameters(kParamFeature, {{"p", "lots"}});
  // Must be in place before the read below, which is what logs the warning.
  test::ScopedLogCapture log;
  EXPECT_EQ(110, kIntParam.Get());
  EXPECT_TRUE(log.Contains("Failed to parse field trial param p"));
}

// The failing rows each break one rule: a missing unit or number, a second dot, a space, an
// unknown unit or an exponent. "+2d3h" shows that the sign is optional and that terms add up, here
// to 51 hours.
TEST(FieldTrialParamsTest, DurationParsing) {
  struct Case {
    const char* text;
    bool ok;
    TimeDelta expected;
  } cases[] = {
      {"0", true, TimeDelta()},
      {"10s", true, Seconds(10)},
      {"-1.5h", true, -Minutes(90)},
      {"+2d3h", true, Days(2) + Hours(3)},
      {"1ms500us", true, Microseconds(1500)},
      {"1500ns", true, Microseconds(1)},
      {".5s", true, Milliseconds(500)},
      {"inf", true, TimeDelta::Max()},
      {"-inf", true, TimeDelta::Min()},
      {"", false, TimeDelta()},
      {"5", false, TimeDelta()},
      {"s", false, TimeDelta()},
      {"1.2.3s", false, TimeDelta()},
      {"3 s", false, TimeDelta()},
      {"4sec", false, TimeDelta()},
      {"1e3s", false, TimeDelta()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A marker that no row expects, so the last check also proves that a failed parse leaves the
    // output alone.
    TimeDelta result = Seconds(123);
    EXPECT_EQ(c.ok, internal::ParseFieldTrialTimeDelta(c.text, &result));
    EXPECT_EQ(c.ok ? c.expected : Seconds(123), result);
  }
}

TEST(FieldTrialParamsTest, AssociationIsOncePerGroup) {
  test::ScopedFeatureList scope;  // Removes the trial afterwards.
  scope.InitWithEmptyFeatureAndFieldTrialLists();
  EXPECT_TRUE(AssociateFieldTrialParams("T", "G", {{"a", "1"}}));
  EXPECT_FALSE(AssociateFieldTrialParams("T", "G", {{"a", "2"}}));
  FieldTrialParams params;
  // The parameters are stored already, but without a trial there is no current group to look them
  // up by.
  EXPECT_FALSE(GetFieldTrialParams("T", &params));  // No trial yet.
  ASSERT_TRUE(FieldTrialList::CreateFieldTrial("T", "G"));
  // Still the first value, so the refused second association changed nothing.
  EXPECT_EQ("1", GetFieldTrialParamValue("T", "a"));
  // A trial keeps its first group; asking for another one gives null rather than switching it.
  EXPECT_EQ(nullptr, FieldTrialList::CreateFieldTrial("T", "OtherGroup"));
}

}  // namespace
}  // namespace base
