/*
 * Checks the values behind content settings and the rules that carry them. The first tests cover
 * conversion between numbers, base::Value and ContentSetting, the histogram numbering of settings
 * types, and the test for single-origin rules. The later ones build rules from pattern text, then
 * copy, expire and filter them by URL. Filtered lists are compared through each rule's source,
 * which RuleFor sets to the primary pattern's text.
 */
#include "components/content_settings/content_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "url/gurl.h"

namespace content_settings {
namespace {

// Unknown input falls back to DEFAULT in one direction, and DEFAULT becomes an empty value in the
// other. A setting therefore survives the round trip, although DEFAULT is not written as the
// number 0.
TEST(ContentSettingValuesTest, IntsAndValues) {
  const struct {
    int number;
    ContentSetting setting;
  } kInts[] = {{0, ContentSetting::DEFAULT},
               {1, ContentSetting::ALLOW},
               {2, ContentSetting::BLOCK},
               {3, ContentSetting::ASK},
               {4, ContentSetting::SESSION_ONLY},
               {5, ContentSetting::DETECT_IMPORTANT_CONTENT},
               {6, ContentSetting::DEFAULT},
               {-1, ContentSetting::DEFAULT},
               {INT32_MIN, ContentSetting::DEFAULT}};
  for (const auto& c : kInts) {
    EXPECT_EQ(SettingFromInt(c.number), c.setting) << c.number;
    // The same table runs through both entry points, so a number means the same setting whether it
    // arrives bare or inside a base::Value.
    EXPECT_EQ(SettingFromValue(base::Value(c.number)), c.setting) << c.number;
  }
  // Integers alone are taken as settings. The string "2", the boolean true and the double 2.0 are
  // not converted, even where the number would fit.
  EXPECT_EQ(SettingFromValue(base::Value("2")), ContentSetting::DEFAULT);
  EXPECT_EQ(SettingFromValue(base::Value(true)), ContentSetting::DEFAULT);
  EXPECT_EQ(SettingFromValue(base::Value(2.0)), ContentSetting::DEFAULT);
  EXPECT_EQ(SettingFromValue(base::Value()), ContentSetting::DEFAULT);

  EXPECT_TRUE(SettingToValue(ContentSetting::DEFAULT).is_none());
  // The end marker and out-of-range casts are treated like DEFAULT, so no number without a setting
  // is ever written out.
  EXPECT_TRUE(SettingToValue(ContentSetting::NUM_SETTINGS).is_none());
  EXPECT_TRUE(SettingToValue(static_cast<ContentSetting>(-3)).is_none());
  EXPECT_EQ(SettingToValue(ContentSetting::ASK), base::Value(3));
  EXPECT_EQ(SettingToValue(ContentSetting::DETECT_IMPORTANT_CONTENT), base::Value(5));

  // On the heap side an empty value is represented by a null pointer, and the next line checks the
  // way back.
  EXPECT_EQ(ValueToHeapOrNull(SettingToValue(ContentSetting::DEFAULT)), nullptr);
  EXPECT_TRUE(ValueFromHeapOrNull(nullptr).is_none());
  std::unique_ptr<base::Value> held = ValueToHeapOrNull(base::Value(4));
  ASSERT_NE(held, nullptr);
  // The pointer is moved in, so the call takes ownership and the result is compared by value.
  EXPECT_EQ(ValueFromHeapOrNull(std::move(held)), base::Value(4));
}

// Buckets are not the type numbers: type 3 has bucket 4 and type 82 has bucket 92. A type without
// a bucket gives -1.
TEST(ContentSettingValuesTest, HistogramBuckets) {
  const struct {
    int32_t type;
    int bucket;
  } kCases[] = {{0, 0},   {2, 2},   {3, 4},   {6, 7},   {7, 10},  {8, 12},  {12, 16},
                {14, 17}, {15, 19}, {19, 24}, {21, 26}, {27, 33}, {29, 34}, {34, 39},
                {35, 43}, {41, 48}, {50, 57}, {51, 59}, {66, 74}, {67, 76}, {68, 77},
                {69, 79}, {82, 92}, {11, -1}, {13, -1}, {20, -1}, {28, -1}, {40, -1},
                {83, -1}, {-5, -1}, {INT32_MAX, -1}};
  for (const auto& c : kCases) {
    size_t count = 0;
    EXPECT_EQ(SettingsTypeToHistogramBucket(c.type, &count), c.bucket) << c.type;
    // The count is filled in even when the type has no bucket. It is the number of types with a
    // bucket and not an upper limit for bucket values, which go up to 92.
    EXPECT_EQ(count, 78u);
  }
  // Buckets never repeat.
  std::vector<int> seen;
  for (int32_t type = 0; type <= 82; ++type) {
    size_t count;
    int bucket = SettingsTypeToHistogramBucket(type, &count);
    // Types without a bucket share -1, so they have to be left out of the search for repeats.
    if (bucket < 0)
      continue;
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), bucket) == seen.end()) << type;
    seen.push_back(bucket);
  }
  // Types 0 to 82 are 83 numbers, and five of them (11, 13, 20, 28 and 40) have no bucket, which
  // leaves 78. A new type changes this sum, the loop's end and the count expected above.
  EXPECT_EQ(seen.size(), 78u);
}

// The primary pattern must fix scheme, host and port, and the secondary one must be a full
// wildcard. The parsed "*" counts as well as Wildcard(), although their path flags differ, and the
// path "/x" on the primary does no harm.
TEST(ContentSettingValuesTest, SingleOriginRules) {
  ContentSettingsPattern exact = ContentSettingsPattern::FromString("https://a.com:443/x");
  ContentSettingsPattern wildcard = ContentSettingsPattern::Wildcard();
  EXPECT_TRUE(RuleTargetsSingleOrigin(exact, wildcard));
  EXPECT_TRUE(RuleTargetsSingleOrigin(exact, ContentSettingsPattern::FromString("*")));
  EXPECT_FALSE(RuleTargetsSingleOrigin(exact, exact));
  // With no port in the text the port is open, so the rule reaches more than one origin.
  EXPECT_FALSE(RuleTargetsSingleOrigin(ContentSettingsPattern::FromString("https://a.com"),
                                       wildcard));
  EXPECT_FALSE(RuleTargetsSingleOrigin(
      ContentSettingsPattern::FromString("https://[*.]a.com:443"), wildcard));
}

// Keeps the primary text as the source, so a rule can still be recognised when its pattern is
// invalid and would print as an empty string.
ContentSettingRule RuleFor(const char* primary, int setting) {
  return ContentSettingRule(ContentSettingsPattern::FromString(primary),
                            ContentSettingsPattern::Wildcard(), base::Value(setting),
                            primary, false);
}

// base::Value cannot be copied implicitly, so copying a rule has to clone it. A list serves as the
// value because a change in place would show up in both rules if they shared it.
TEST(ContentSettingRuleTest, CopiesCloneTheValueAndExpiryIsStrict) {
  base::Value::List list;
  list.Append(1);
  ContentSettingRule rule(ContentSettingsPattern::FromString("a.com"),
                          ContentSettingsPattern::Wildcard(), base::Value(std::move(list)),
                          "policy", true);
  ContentSettingRule copy = rule;
  copy.setting_value.GetList().Append(2);
  EXPECT_EQ(rule.setting_value.GetList().size(), 1u);
  EXPECT_EQ(copy.source, "policy");
  EXPECT_TRUE(copy.incognito);
  // A value that is not an integer reads as DEFAULT, here a list.
  EXPECT_EQ(copy.GetSetting(), ContentSetting::DEFAULT);
  EXPECT_EQ(RuleFor("a.com", 2).GetSetting(), ContentSetting::BLOCK);

  ContentSettingRule defaults;
  EXPECT_FALSE(defaults.primary_pattern.IsValid());
  EXPECT_TRUE(defaults.setting_value.is_none());
  // A rule whose expiration was never set does not expire.
  EXPECT_FALSE(defaults.IsExpired());

  ContentSettingRule expiring = RuleFor("a.com", 1);
  expiring.metadata.expiration = base::Time::Now() - base::Microseconds(1);
  EXPECT_TRUE(expiring.IsExpired());
  // An hour leaves enough room for a slow run, so the time cannot pass between this line and the
  // check.
  expiring.metadata.expiration = base::Time::Now() + base::Hours(1);
  EXPECT_FALSE(expiring.IsExpired());
}

// Reduces rules to their source strings, so one comparison checks which rules are left and in what
// order.
std::vector<std::string> Sources(const std::vector<ContentSettingRule>& rules) {
  std::vector<std::string> out;
  for (const ContentSettingRule& r : rules)
    out.push_back(r.source);
  return out;
}

// The URL has scheme https and therefore port 443. In the last row "other.com" fails on the host,
// the empty text is an invalid pattern that matches nothing, and the rule for http and port 80
// fails on both scheme and port; three of six rules stay.
TEST(ContentSettingRuleListsTest, FilterKeepsMatchingRulesInOrder) {
  const GURL url("https://sub.example.com/page");
  const struct {
    std::vector<const char*> primaries;
    std::vector<std::string> kept;
  } kCases[] = {
      {{}, {}},
      {{"other.com", "file:///x"}, {}},
      {{"*", "[*.]example.com"}, {"*", "[*.]example.com"}},
      {{"other.com", "*", "", "[*.]example.com", "http://sub.example.com:80",
        "https://sub.example.com:443"},
       {"*", "[*.]example.com", "https://sub.example.com:443"}},
  };
  for (const auto& c : kCases) {
    std::vector<ContentSettingRule> rules;
    for (const char* p : c.primaries)
      rules.push_back(RuleFor(p, 1));
    // Filters the vector in place, which is why the rules are built afresh for each row.
    ContentSettingRuleLists::FilterRuleList(rules, url);
    EXPECT_EQ(Sources(rules), c.kept);
  }
}

// Gives each list the same two rules, so a list that FilterByUrl forgets keeps "a.com" and fails
// the comparison.
TEST(ContentSettingRuleListsTest, AllFiveListsFilterAndMoveEmpties) {
  ContentSettingRuleLists lists;
  for (auto* list : {&lists.image_rules, &lists.script_rules, &lists.popup_redirect_rules,
                     &lists.mixed_content_rules, &lists.auto_dark_content_rules}) {
    list->push_back(RuleFor("a.com", 1));
    list->push_back(RuleFor("b.com", 2));
  }
  lists.FilterByUrl(GURL("http://b.com/"));
  for (auto* list : {&lists.image_rules, &lists.script_rules, &lists.popup_redirect_rules,
                     &lists.mixed_content_rules, &lists.auto_dark_content_rules}) {
    EXPECT_EQ(Sources(*list), std::vector<std::string>{"b.com"});
  }
  // The move has to take all the lists along and leave the source empty; the first and last lists
  // stand for the rest.
  ContentSettingRuleLists moved(std::move(lists));
  EXPECT_EQ(moved.script_rules.size(), 1u);
  EXPECT_TRUE(lists.image_rules.empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(lists.auto_dark_content_rules.empty());

  for (int32_t type = -1; type < 80; ++type) {
    // These five type numbers belong to the five lists above. A further list needs its number here
    // and its field in both loops.
    bool expected = type == 1 || type == 2 || type == 3 || type == 7 || type == 73;
    EXPECT_EQ(ContentSettingRuleLists::HasListForType(type), expected) << type;
  }
}

}  // namespace
}  // namespace content_settings
