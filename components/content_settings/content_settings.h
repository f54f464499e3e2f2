#ifndef COMPONENTS_CONTENT_SETTINGS_CONTENT_SETTINGS_H_
#define COMPONENTS_CONTENT_SETTINGS_CONTENT_SETTINGS_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "base/values.h"
#include "components/content_settings/content_settings_pattern.h"

class GURL;

// The value of a content setting. NUM_SETTINGS counts them; it is no
// setting.
enum class ContentSetting : int32_t {
  DEFAULT = 0,
  ALLOW = 1,
  BLOCK = 2,
  ASK = 3,
  SESSION_ONLY = 4,
  DETECT_IMPORTANT_CONTENT = 5,
  NUM_SETTINGS = 6,
};

namespace content_settings {

// What a rule carries besides its setting. Only `expiration` is read here;
// a null time means the rule never expires.
struct RuleMetaData {
  int64_t last_modified = 0;
  int64_t last_used = 0;
  base::Time expiration;
  int32_t session_model = 0;

  friend bool operator==(const RuleMetaData&, const RuleMetaData&) = default;
};

// 0..5 unchanged; every other number DEFAULT.
ContentSetting SettingFromInt(int setting);
// An integer value through SettingFromInt; any other value DEFAULT.
ContentSetting SettingFromValue(const base::Value& value);
// ALLOW..DETECT_IMPORTANT_CONTENT as integers; DEFAULT and anything else
// as the none value.
base::Value SettingToValue(ContentSetting setting);
// The none value gives null; any other value moves to the heap.
std::unique_ptr<base::Value> ValueToHeapOrNull(base::Value value);
// Null gives the none value; otherwise the held value is moved out.
base::Value ValueFromHeapOrNull(std::unique_ptr<base::Value> value);

// The primary pattern is a single origin and the secondary pattern is the
// wildcard.
bool RuleTargetsSingleOrigin(const ContentSettingsPattern& primary,
                             const ContentSettingsPattern& secondary);

// The histogram value of a content-settings type, -1 for a type without
// one. `count` (when given) receives the size of the table, 78.
int SettingsTypeToHistogramBucket(int32_t type, size_t* count);

}  // namespace content_settings

// One rule: the setting that applies to the URLs the two patterns describe.
// Copies clone the setting value.
struct ContentSettingRule {
  ContentSettingRule();
  ContentSettingRule(const ContentSettingsPattern& primary_pattern,
                     const ContentSettingsPattern& secondary_pattern,
                     base::Value setting_value,
                     const std::string& source,
                     bool incognito,
                     const content_settings::RuleMetaData& metadata = {});
  ContentSettingRule(const ContentSettingRule& other);
  ContentSettingRule(ContentSettingRule&& other) noexcept;
  ContentSettingRule& operator=(const ContentSettingRule& other);
  ContentSettingRule& operator=(ContentSettingRule&& other) noexcept;
  ~ContentSettingRule();

  ContentSetting GetSetting() const;
  // True when the expiration is set and strictly earlier than now.
  bool IsExpired() const;

  ContentSettingsPattern primary_pattern;
  ContentSettingsPattern secondary_pattern;
  base::Value setting_value;
  content_settings::RuleMetaData metadata;
  std::string source;
  bool incognito = false;
};

// The rules a renderer is given, one list per setting it applies itself.
struct ContentSettingRuleLists {
  ContentSettingRuleLists();
  ContentSettingRuleLists(const ContentSettingRuleLists&);
  // A moved-from bundle has five empty lists.
  ContentSettingRuleLists(ContentSettingRuleLists&&) noexcept;
  ContentSettingRuleLists& operator=(const ContentSettingRuleLists&);
  ContentSettingRuleLists& operator=(ContentSettingRuleLists&&) noexcept;
  ~ContentSettingRuleLists();

  // True for the content-settings types that have a list here: 1, 2, 3, 7
  // and 73.
  static bool HasListForType(int32_t type);
  // Keeps, in order, the rules whose primary pattern matches `url`.
  static void FilterRuleList(std::vector<ContentSettingRule>& rules, const GURL& url);
  // FilterRuleList on all five lists.
  void FilterByUrl(const GURL& url);

  std::vector<ContentSettingRule> image_rules;
  std::vector<ContentSettingRule> script_rules;
  std::vector<ContentSettingRule> popup_redirect_rules;
  std::vector<ContentSettingRule> mixed_content_rules;
  std::vector<ContentSettingRule> auto_dark_content_rules;
};

// The names the wire traits use for the same types.
using ContentSettingPatternSource = ContentSettingRule;
using RendererContentSettingRules = ContentSettingRuleLists;

#endif  // COMPONENTS_CONTENT_SETTINGS_CONTENT_SETTINGS_H_
