/*
 * Ties the native content-setting types to their wire records through template specialisations,
 * chosen by the pair of wire and native type. When writing, the static getters supply the fields;
 * when reading, Read fills a native object from a data view. The specialisations build on one
 * another, from pattern parts up to the renderer's rule lists, so a new field needs both a getter
 * and a matching step in Read.
 */
#ifndef CONTENT_SETTINGS_WIRRAM_CONTENT_SETTINGS_WIRRAM_TRAITS_H_
#define CONTENT_SETTINGS_WIRRAM_CONTENT_SETTINGS_WIRRAM_TRAITS_H_

#include <string>
#include <vector>

#include "base/time/time.h"
#include "base/values.h"
#include "components/content_settings/content_settings.h"
#include "components/content_settings/content_settings_pattern.h"
#include "content_settings/wirram/content_settings.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/base/values_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// The readers copy what came: a pattern's validity flag is taken as sent,
// and its parts are neither canonicalised nor validated again. Strings that
// are not UTF-8 are accepted (and counted by the string reader).

namespace wirra {

// Writing cannot report a failure, so it folds out-of-range values into DEFAULT, whereas reading
// refuses them: 6 is written as DEFAULT but rejected when it arrives.
template <>
struct EnumTraits<content_settings::wirram::ContentSetting, ContentSetting> {
  // ALLOW..DETECT_IMPORTANT_CONTENT as themselves; DEFAULT and every other
  // native value (NUM_SETTINGS among them) as DEFAULT.
  static content_settings::wirram::ContentSetting ToWirram(ContentSetting setting);
  // 0..5; anything else is refused and leaves `out` untouched.
  static bool FromWirram(content_settings::wirram::ContentSetting setting, ContentSetting* out);
};

// Wildcard flags travel beside the strings and are not worked out from them, so a port of "*" with
// is_port_wildcard false is carried as that very pair.
template <>
struct StructTraits<content_settings::wirram::PatternPartsDataView, PatternParts> {
  // The string getters return references into the object being written, which has to stay alive
  // and unchanged while it is serialised.
  static const std::string& scheme(const PatternParts& p) { return p.scheme; }
  static bool is_scheme_wildcard(const PatternParts& p) { return p.is_scheme_wildcard; }
  static const std::string& host(const PatternParts& p) { return p.host; }
  static bool has_domain_wildcard(const PatternParts& p) { return p.has_domain_wildcard; }
  static const std::string& port(const PatternParts& p) { return p.port; }
  static bool is_port_wildcard(const PatternParts& p) { return p.is_port_wildcard; }
  static const std::string& path(const PatternParts& p) { return p.path; }
  static bool is_path_wildcard(const PatternParts& p) { return p.is_path_wildcard; }

  static bool Read(content_settings::wirram::PatternPartsDataView data, PatternParts* out);
};

// The parts go out even for a pattern that is not valid; the flag is a separate field and does not
// suppress them.
template <>
struct StructTraits<content_settings::wirram::ContentSettingsPatternDataView,
                    ContentSettingsPattern> {
  static const PatternParts& parts(const ContentSettingsPattern& p) { return p.parts(); }
  static bool is_valid(const ContentSettingsPattern& p) { return p.IsValid(); }

  // On false, `out` has still been overwritten with whatever parts were read, so a caller must not
  // go on using its earlier pattern.
  static bool Read(content_settings::wirram::ContentSettingsPatternDataView data,
                   ContentSettingsPattern* out);
};

template <>
struct StructTraits<content_settings::wirram::ContentSettingPatternSourceDataView,
                    ContentSettingPatternSource> {
  static const ContentSettingsPattern& primary_pattern(const ContentSettingPatternSource& r) {
    return r.primary_pattern;
  }
  static const ContentSettingsPattern& secondary_pattern(const ContentSettingPatternSource& r) {
    return r.secondary_pattern;
  }
  static const base::Value& setting_value(const ContentSettingPatternSource& r) {
    return r.setting_value;
  }
  // The expiration is lifted out of the nested metadata into a field of the rule record; no other
  // metadata member has a getter here.
  static base::Time expiration(const ContentSettingPatternSource& r) {
    return r.metadata.expiration;
  }
  static const std::string& source(const ContentSettingPatternSource& r) { return r.source; }
  static bool incognito(const ContentSettingPatternSource& r) { return r.incognito; }

  // Members of the metadata other than the expiration keep their values.
  static bool Read(content_settings::wirram::ContentSettingPatternSourceDataView data,
                   ContentSettingPatternSource* out);
};

// All the lists share one element type, so swapping two of them would still compile; getter and
// Read must name the same list. An empty list is sent as an empty array, since a null one does not
// pass validation.
template <>
struct StructTraits<content_settings::wirram::RendererContentSettingRulesDataView,
                    RendererContentSettingRules> {
  using Rules = std::vector<ContentSettingPatternSource>;
  static const Rules& image_rules(const RendererContentSettingRules& r) { return r.image_rules; }
  static const Rules& script_rules(const RendererContentSettingRules& r) { return r.script_rules; }
  static const Rules& popup_redirect_rules(const RendererContentSettingRules& r) {
    return r.popup_redirect_rules;
  }
  static const Rules& mixed_content_rules(const RendererContentSettingRules& r) {
    return r.mixed_content_rules;
  }
  static const Rules& auto_dark_content_rules(const RendererContentSettingRules& r) {
    return r.auto_dark_content_rules;
  }

  // Stops at the first list that fails; lists before it have already been replaced in `out`.
  static bool Read(content_settings::wirram::RendererContentSettingRulesDataView data,
                   RendererContentSettingRules* out);
};

}  // namespace wirra

#endif  // CONTENT_SETTINGS_WIRRAM_CONTENT_SETTINGS_WIRRAM_TRAITS_H_
