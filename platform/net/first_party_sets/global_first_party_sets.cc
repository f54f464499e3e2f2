/*
 * Answers which first-party set a site belongs to by layering per-context overrides over manual
 * ones, and both over the public sets. A lookup tries the caller's config, then the manual config,
 * and turns to the alias and entry maps when neither mentions the site. FindEntry reads this state
 * without changing it and returns copies, so a result stays valid after the sets are reassigned.
 * The cache filter is a separate value that the lookup does not consult.
 */
#include "net/first_party_sets/global_first_party_sets.h"

namespace net {

FirstPartySetsContextConfig::FirstPartySetsContextConfig() = default;
FirstPartySetsContextConfig::FirstPartySetsContextConfig(OverrideSets customizations)
    : customizations_(std::move(customizations)) {}
FirstPartySetsContextConfig::FirstPartySetsContextConfig(
    const FirstPartySetsContextConfig&) = default;
FirstPartySetsContextConfig::FirstPartySetsContextConfig(
    FirstPartySetsContextConfig&&) noexcept = default;
FirstPartySetsContextConfig& FirstPartySetsContextConfig::operator=(
    const FirstPartySetsContextConfig&) = default;
FirstPartySetsContextConfig& FirstPartySetsContextConfig::operator=(
    FirstPartySetsContextConfig&&) noexcept = default;
FirstPartySetsContextConfig::~FirstPartySetsContextConfig() = default;

// Tells two cases apart: nullopt means the config leaves the site alone, while a deletion comes
// back as a present override whose own entry is empty.
std::optional<FirstPartySetEntryOverride> FirstPartySetsContextConfig::FindOverride(
    const SchemefulSite& site) const {
  auto it = customizations_.find(site);
  if (it == customizations_.end())
    return std::nullopt;
  return it->second;
}

FirstPartySetsCacheFilter::FirstPartySetsCacheFilter() = default;
FirstPartySetsCacheFilter::FirstPartySetsCacheFilter(
    base::flat_map<SchemefulSite, int64_t> filter_in,
    int64_t browser_run_id_in)
    : filter(std::move(filter_in)), browser_run_id(browser_run_id_in) {}
FirstPartySetsCacheFilter::FirstPartySetsCacheFilter(
    const FirstPartySetsCacheFilter&) = default;
FirstPartySetsCacheFilter::FirstPartySetsCacheFilter(
    FirstPartySetsCacheFilter&&) noexcept = default;
FirstPartySetsCacheFilter& FirstPartySetsCacheFilter::operator=(
    const FirstPartySetsCacheFilter&) = default;
FirstPartySetsCacheFilter& FirstPartySetsCacheFilter::operator=(
    FirstPartySetsCacheFilter&&) noexcept = default;
FirstPartySetsCacheFilter::~FirstPartySetsCacheFilter() = default;

GlobalFirstPartySets::GlobalFirstPartySets() = default;
GlobalFirstPartySets::GlobalFirstPartySets(base::Version public_sets_version,
                                           Entries entries,
                                           Aliases aliases,
                                           FirstPartySetsContextConfig manual_config)
    : public_sets_version_(std::move(public_sets_version)),
      entries_(std::move(entries)),
      aliases_(std::move(aliases)),
      manual_config_(std::move(manual_config)) {}
GlobalFirstPartySets::GlobalFirstPartySets(const GlobalFirstPartySets&) = default;
GlobalFirstPartySets::GlobalFirstPartySets(GlobalFirstPartySets&&) noexcept = default;
GlobalFirstPartySets& GlobalFirstPartySets::operator=(const GlobalFirstPartySets&) = default;
GlobalFirstPartySets& GlobalFirstPartySets::operator=(GlobalFirstPartySets&&) noexcept = default;
GlobalFirstPartySets::~GlobalFirstPartySets() = default;

std::optional<FirstPartySetEntry> GlobalFirstPartySets::FindEntry(
    const SchemefulSite& site,
    const FirstPartySetsContextConfig& config) const {
  // The order is the precedence: the first layer with an override for the site decides, so the
  // caller's config can undo a manual entry.
  for (const FirstPartySetsContextConfig* layer : {&config, &manual_config_}) {
    if (std::optional<FirstPartySetEntryOverride> override_entry =
            layer->FindOverride(site)) {
      // A deletion yields nullopt here rather than falling through to a public entry for the same
      // site.
      return override_entry->entry();
    }
  }
  // Overrides were matched against the site as given; the alias is resolved only now, and for one
  // hop. An override of the canonical site therefore does not affect a lookup made through its
  // alias.
  const SchemefulSite* canonical = &site;
  if (auto alias = aliases_.find(site); alias != aliases_.end())
    canonical = &alias->second;
  auto it = entries_.find(*canonical);
  if (it == entries_.end())
    return std::nullopt;
  return it->second;
}

}  // namespace net
