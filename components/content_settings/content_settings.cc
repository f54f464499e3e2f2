/*
 * Converts content settings between integers, base::Value and the enum, maps setting types to
 * histogram values, and implements the rule structs. A rule keeps its setting as a base::Value and
 * decodes it when GetSetting is called, so unusable data turns into DEFAULT there rather than at
 * construction. The histogram table is expanded and checked at compile time, then searched by
 * bisection. The rule lists can be narrowed to the rules matching one URL, and a move leaves the
 * source lists empty.
 */
#include "components/content_settings/content_settings.h"

#include <algorithm>
#include <array>

#include "url/gurl.h"

namespace content_settings {
namespace {

struct HistogramRow {
  int32_t type;
  int32_t histogram_value;
};

// Runs of consecutive types whose histogram values also rise by one.
struct HistogramRun {
  int32_t first_type;
  // Inclusive, so a run of one type has first_type equal to last_type.
  int32_t last_type;
  int32_t first_value;
};

// Type 17 lies in {16, 19, 21} and maps to 21 + (17 - 16) = 22. A new run is needed where either
// number skips: types 14 and 15 are neighbours, but their values are 17 and 19. Types in no run,
// such as 11 and 13, have no histogram value.
constexpr HistogramRun kHistogramRuns[] = {
    {0, 2, 0},    {3, 6, 4},    {7, 7, 10},   {8, 10, 12},  {12, 12, 16},
    {14, 14, 17}, {15, 15, 19}, {16, 19, 21}, {21, 23, 26}, {24, 27, 30},
    {29, 34, 34}, {35, 39, 43}, {41, 50, 48}, {51, 66, 59}, {67, 68, 76},
    {69, 82, 79},
};

// Has to equal the total length of the runs. Too small, and the table is written out of bounds,
// which does not compile; too large, and the leftover zero rows break the order check below.
constexpr size_t kHistogramRowCount = 78;

constexpr std::array<HistogramRow, kHistogramRowCount> MakeHistogramTable() {
  std::array<HistogramRow, kHistogramRowCount> rows{};
  size_t n = 0;
  for (const HistogramRun& run : kHistogramRuns) {
    for (int32_t type = run.first_type; type <= run.last_type; ++type)
      rows[n++] = {type, run.first_value + (type - run.first_type)};
  }
  return rows;
}

constexpr std::array<HistogramRow, kHistogramRowCount> kHistogramTable =
    MakeHistogramTable();

// The binary search needs strictly rising types. The last type is checked as well, so extending
// the runs past 82 means changing that number and the row count.
constexpr bool IsSortedWithoutDuplicates() {
  for (size_t i = 1; i < kHistogramRowCount; ++i) {
    if (kHistogramTable[i - 1].type >= kHistogramTable[i].type)
      return false;
  }
  return kHistogramTable[kHistogramRowCount - 1].type == 82;
}
static_assert(IsSortedWithoutDuplicates());

}  // namespace

ContentSetting SettingFromInt(int setting) {
  // Checked before the cast so that NUM_SETTINGS (6) and negative numbers become DEFAULT. A
  // setting added after DETECT_IMPORTANT_CONTENT needs this bound and the one in SettingToValue
  // raised.
  if (setting < 0 || setting > static_cast<int>(ContentSetting::DETECT_IMPORTANT_CONTENT))
    return ContentSetting::DEFAULT;
  return static_cast<ContentSetting>(setting);
}

ContentSetting SettingFromValue(const base::Value& value) {
  // GetInt requires an integer value; a double such as 1.0 also ends up as DEFAULT.
  if (!value.is_int())
    return ContentSetting::DEFAULT;
  return SettingFromInt(value.GetInt());
}

base::Value SettingToValue(ContentSetting setting) {
  int number = static_cast<int>(setting);
  // DEFAULT is stored as none, and SettingFromValue turns none back into DEFAULT, so the round
  // trip holds.
  if (number < 1 || number > static_cast<int>(ContentSetting::DETECT_IMPORTANT_CONTENT))
    return base::Value();
  return base::Value(number);
}

std::unique_ptr<base::Value> ValueToHeapOrNull(base::Value value) {
  if (value.is_none())
    return nullptr;
  return std::make_unique<base::Value>(std::move(value));
}

base::Value ValueFromHeapOrNull(std::unique_ptr<base::Value> value) {
  if (!value)
    return base::Value();
  return std::move(*value);
}

bool RuleTargetsSingleOrigin(const ContentSettingsPattern& primary,
                             const ContentSettingsPattern& secondary) {
  return primary.IsSingleOrigin() &&
         secondary == ContentSettingsPattern::Wildcard();
}

int SettingsTypeToHistogramBucket(int32_t type, size_t* count) {
  if (count)
    *count = kHistogramRowCount;
  auto it = std::lower_bound(
      kHistogramTable.begin(), kHistogramTable.end(), type,
      [](const HistogramRow& row, int32_t t) { return row.type < t; });
  // For a type in a gap lower_bound stops at the next row: 11 finds the row for 12, so the types
  // have to be compared. Types above 82 reach the end, which has to be tested before
  // dereferencing.
  if (it == kHistogramTable.end() || it->type != type)
    return -1;
  return it->histogram_value;
}

}  // namespace content_settings

// ContentSettingRule ---------------------------------------------------------

ContentSettingRule::ContentSettingRule() = default;

ContentSettingRule::ContentSettingRule(
    const ContentSettingsPattern& primary,
    const ContentSettingsPattern& secondary,
    base::Value value,
    const std::string& source_in,
    bool incognito_in,
    const content_settings::RuleMetaData& metadata_in)
    : primary_pattern(primary),
      secondary_pattern(secondary),
      setting_value(std::move(value)),
      metadata(metadata_in),
      source(source_in),
      incognito(incognito_in) {}

// base::Value cannot be copied implicitly, hence the explicit Clone. A new field has to be added
// by hand here and in the copy assignment.
ContentSettingRule::ContentSettingRule(const ContentSettingRule& other)
    : primary_pattern(other.primary_pattern),
      secondary_pattern(other.secondary_pattern),
      setting_value(other.setting_value.Clone()),
      metadata(other.metadata),
      source(other.source),
      incognito(other.incognito) {}

// Being noexcept, this lets a growing std::vector move its rules instead of cloning their values.
ContentSettingRule::ContentSettingRule(ContentSettingRule&& other) noexcept = default;

ContentSettingRule& ContentSettingRule::operator=(const ContentSettingRule& other) {
  if (this != &other) {
    primary_pattern = other.primary_pattern;
    secondary_pattern = other.secondary_pattern;
    setting_value = other.setting_value.Clone();
    metadata = other.metadata;
    source = other.source;
    incognito = other.incognito;
  }
  return *this;
}

ContentSettingRule& ContentSettingRule::operator=(ContentSettingRule&& other) noexcept = default;
ContentSettingRule::~ContentSettingRule() = default;

ContentSetting ContentSettingRule::GetSetting() const {
  return content_settings::SettingFromValue(setting_value);
}

bool ContentSettingRule::IsExpired() const {
  // A null time compares as earlier than now, so without this test rules that never expire would
  // count as expired.
  if (metadata.expiration.is_null())
    return false;
  return metadata.expiration < base::Time::Now();
}

// ContentSettingRuleLists ----------------------------------------------------

ContentSettingRuleLists::ContentSettingRuleLists() = default;
ContentSettingRuleLists::ContentSettingRuleLists(const ContentSettingRuleLists&) = default;

ContentSettingRuleLists::ContentSettingRuleLists(ContentSettingRuleLists&& other) noexcept
    : image_rules(std::exchange(other.image_rules, {})),
      script_rules(std::exchange(other.script_rules, {})),
      popup_redirect_rules(std::exchange(other.popup_redirect_rules, {})),
      mixed_content_rules(std::exchange(other.mixed_content_rules, {})),
      auto_dark_content_rules(std::exchange(other.auto_dark_content_rules, {})) {}

ContentSettingRuleLists& ContentSettingRuleLists::operator=(
    const ContentSettingRuleLists&) = default;

ContentSettingRuleLists& ContentSettingRuleLists::operator=(
    ContentSettingRuleLists&& other) noexcept {
  if (this != &other) {
    // A plain vector move assignment leaves the source unspecified; std::exchange guarantees that
    // it ends up empty.
    image_rules = std::exchange(other.image_rules, {});
    script_rules = std::exchange(other.script_rules, {});
    popup_redirect_rules = std::exchange(other.popup_redirect_rules, {});
    mixed_content_rules = std::exchange(other.mixed_content_rules, {});
    auto_dark_content_rules = std::exchange(other.auto_dark_content_rules, {});
  }
  return *this;
}

ContentSettingRuleLists::~ContentSettingRuleLists() = default;

// static
bool ContentSettingRuleLists::HasListForType(int32_t type) {
  // A further list has to be added here, in both move operations and in FilterByUrl.
  return type == 1 || type == 2 || type == 3 || type == 7 || type == 73;
}

// static
void ContentSettingRuleLists::FilterRuleList(std::vector<ContentSettingRule>& rules,
                                             const GURL& url) {
  // Compacts in place: if rules 0 and 2 of three match, rule 2 is copied into slot 1 and the tail
  // from slot 2 is erased. Since kept never passes i, no unread rule is overwritten. With no match
  // the list ends up empty.
  size_t kept = 0;
  for (size_t i = 0; i < rules.size(); ++i) {
    if (!rules[i].primary_pattern.Matches(url))
      continue;
    if (kept != i)
      rules[kept] = rules[i];
    ++kept;
  }
  rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(kept), rules.end());
}

// Dropped rules are gone for good, so filtering again with another URL can only narrow the lists
// further.
void ContentSettingRuleLists::FilterByUrl(const GURL& url) {
  FilterRuleList(image_rules, url);
  FilterRuleList(script_rules, url);
  FilterRuleList(popup_redirect_rules, url);
  FilterRuleList(mixed_content_rules, url);
  FilterRuleList(auto_dark_content_rules, url);
}
