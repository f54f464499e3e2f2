/*
 * Converts content-setting values, patterns, single rules and the renderer's rule lists from their
 * wire records into the native types, and the setting enum in the other direction as well. The
 * struct readers nest: a list read goes through rules, a rule through its two patterns, a pattern
 * through its parts. A failure at one level comes back up as false through the && chains, and by
 * then the output may be partly filled.
 */
#include "content_settings/wirram/content_settings_wirram_traits.h"

#include <utility>

#include "content_settings/wirram/content_settings.wirram.h"

namespace wirra {

using WireSetting = content_settings::wirram::ContentSetting;

// static
WireSetting EnumTraits<WireSetting, ContentSetting>::ToWirram(ContentSetting setting) {
  // The signed cast lets negatives fail the lower bound: -1 is below 1 and 6 is above 5, so both
  // go out as DEFAULT.
  int32_t value = static_cast<int32_t>(setting);
  if (value < 1 || value > static_cast<int32_t>(ContentSetting::DETECT_IMPORTANT_CONTENT))
    return WireSetting::DEFAULT;
  return static_cast<WireSetting>(value);
}

// static
bool EnumTraits<WireSetting, ContentSetting>::FromWirram(WireSetting setting,
                                                         ContentSetting* out) {
  // As unsigned, a negative value wraps to a large one, so the upper bound alone covers both ends:
  // -1 becomes 4294967295 and is refused.
  uint32_t value = static_cast<uint32_t>(setting);
  if (value > static_cast<uint32_t>(ContentSetting::DETECT_IMPORTANT_CONTENT))
    return false;
  *out = static_cast<ContentSetting>(value);
  return true;
}

// static
bool StructTraits<content_settings::wirram::PatternPartsDataView, PatternParts>::Read(
    content_settings::wirram::PatternPartsDataView data,
    PatternParts* out) {
  // The flags cannot fail and are set first; the strings stop at the first failure, leaving later
  // ones as they were.
  out->is_scheme_wildcard = data.is_scheme_wildcard();
  out->has_domain_wildcard = data.has_domain_wildcard();
  out->is_port_wildcard = data.is_port_wildcard();
  out->is_path_wildcard = data.is_path_wildcard();
  return data.ReadScheme(&out->scheme) && data.ReadHost(&out->host) &&
         data.ReadPort(&out->port) && data.ReadPath(&out->path);
}

// static
bool StructTraits<content_settings::wirram::ContentSettingsPatternDataView,
                  ContentSettingsPattern>::Read(
    content_settings::wirram::ContentSettingsPatternDataView data,
    ContentSettingsPattern* out) {
  PatternParts parts = out->parts();
  // The result is kept until the pattern has been rebuilt, so `out` is replaced even when the
  // parts could not be read in full.
  bool ok = data.ReadParts(&parts);
  *out = ContentSettingsPattern(std::move(parts), data.is_valid());
  return ok;
}

// static
bool StructTraits<content_settings::wirram::ContentSettingPatternSourceDataView,
                  ContentSettingPatternSource>::Read(
    content_settings::wirram::ContentSettingPatternSourceDataView data,
    ContentSettingPatternSource* out) {
  out->incognito = data.incognito();
  return data.ReadPrimaryPattern(&out->primary_pattern) &&
         data.ReadSecondaryPattern(&out->secondary_pattern) &&
         data.ReadSettingValue(&out->setting_value) &&
         data.ReadExpiration(&out->metadata.expiration) && data.ReadSource(&out->source);
}

// static
bool StructTraits<content_settings::wirram::RendererContentSettingRulesDataView,
                  RendererContentSettingRules>::Read(
    content_settings::wirram::RendererContentSettingRulesDataView data,
    RendererContentSettingRules* out) {
  return data.ReadImageRules(&out->image_rules) && data.ReadScriptRules(&out->script_rules) &&
         data.ReadPopupRedirectRules(&out->popup_redirect_rules) &&
         data.ReadMixedContentRules(&out->mixed_content_rules) &&
         data.ReadAutoDarkContentRules(&out->auto_dark_content_rules);
}

}  // namespace wirra
