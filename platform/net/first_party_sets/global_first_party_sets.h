#ifndef NET_FIRST_PARTY_SETS_GLOBAL_FIRST_PARTY_SETS_H_
#define NET_FIRST_PARTY_SETS_GLOBAL_FIRST_PARTY_SETS_H_

#include <stdint.h>

#include <optional>

#include "base/containers/flat_map.h"
#include "base/version.h"
#include "net/base/schemeful_site.h"
#include "net/first_party_sets/first_party_set_entry.h"

namespace net {

// Per-context customizations of the sets, keyed (and ordered) by site.
class FirstPartySetsContextConfig {
 public:
  using OverrideSets = base::flat_map<SchemefulSite, FirstPartySetEntryOverride>;

  FirstPartySetsContextConfig();
  explicit FirstPartySetsContextConfig(OverrideSets customizations);
  FirstPartySetsContextConfig(const FirstPartySetsContextConfig&);
  FirstPartySetsContextConfig(FirstPartySetsContextConfig&&) noexcept;
  FirstPartySetsContextConfig& operator=(const FirstPartySetsContextConfig&);
  FirstPartySetsContextConfig& operator=(FirstPartySetsContextConfig&&) noexcept;
  ~FirstPartySetsContextConfig();

  bool empty() const { return customizations_.empty(); }
  // The override of `site`, or nullopt when the config does not touch it.
  std::optional<FirstPartySetEntryOverride> FindOverride(const SchemefulSite& site) const;
  const OverrideSets& customizations() const { return customizations_; }

  friend bool operator==(const FirstPartySetsContextConfig&,
                         const FirstPartySetsContextConfig&) = default;

 private:
  OverrideSets customizations_;
};

// Which sites' cached state belongs to an earlier run of the browser: for
// each listed site, the run id from which on its state is kept.
struct FirstPartySetsCacheFilter {
  FirstPartySetsCacheFilter();
  FirstPartySetsCacheFilter(base::flat_map<SchemefulSite, int64_t> filter,
                            int64_t browser_run_id);
  FirstPartySetsCacheFilter(const FirstPartySetsCacheFilter&);
  FirstPartySetsCacheFilter(FirstPartySetsCacheFilter&&) noexcept;
  FirstPartySetsCacheFilter& operator=(const FirstPartySetsCacheFilter&);
  FirstPartySetsCacheFilter& operator=(FirstPartySetsCacheFilter&&) noexcept;
  ~FirstPartySetsCacheFilter();

  base::flat_map<SchemefulSite, int64_t> filter;
  int64_t browser_run_id = 0;

  friend bool operator==(const FirstPartySetsCacheFilter&,
                         const FirstPartySetsCacheFilter&) = default;
};

// Every first-party set the browser knows: the public sets' version, the
// entry of every member site, aliases (a site that stands for another,
// canonical site) and the sets configured by hand, which take precedence.
class GlobalFirstPartySets {
 public:
  using Entries = base::flat_map<SchemefulSite, FirstPartySetEntry>;
  using Aliases = base::flat_map<SchemefulSite, SchemefulSite>;

  GlobalFirstPartySets();
  GlobalFirstPartySets(base::Version public_sets_version,
                       Entries entries,
                       Aliases aliases,
                       FirstPartySetsContextConfig manual_config = {});
  GlobalFirstPartySets(const GlobalFirstPartySets&);
  GlobalFirstPartySets(GlobalFirstPartySets&&) noexcept;
  GlobalFirstPartySets& operator=(const GlobalFirstPartySets&);
  GlobalFirstPartySets& operator=(GlobalFirstPartySets&&) noexcept;
  ~GlobalFirstPartySets();

  // The entry of `site` after `config`, then the manual config, then the
  // public sets (reached through an alias when `site` is one); nullopt
  // when the site belongs to no set or an override deletes it.
  std::optional<FirstPartySetEntry> FindEntry(
      const SchemefulSite& site,
      const FirstPartySetsContextConfig& config) const;

  const base::Version& public_sets_version() const { return public_sets_version_; }
  const Entries& entries() const { return entries_; }
  const Aliases& aliases() const { return aliases_; }
  const FirstPartySetsContextConfig& manual_config() const { return manual_config_; }

  friend bool operator==(const GlobalFirstPartySets&,
                         const GlobalFirstPartySets&) = default;

 private:
  base::Version public_sets_version_;
  Entries entries_;
  Aliases aliases_;
  FirstPartySetsContextConfig manual_config_;
};

}  // namespace net

#endif  // NET_FIRST_PARTY_SETS_GLOBAL_FIRST_PARTY_SETS_H_
