/*
 * Declares how first-party set types map to their wire records, one specialization per type.
 * Accessors are used when writing and mostly lend references into the source object, while the
 * Read and FromWirram functions rebuild a value and report refusal by returning false. The records
 * nest, so a specialization for an outer type relies on those for its parts, including the site
 * and version traits included above.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_FIRST_PARTY_SETS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_FIRST_PARTY_SETS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>

#include "base/containers/flat_map.h"
#include "base/version.h"
#include "net/base/schemeful_site.h"
#include "net/first_party_sets/first_party_set_entry.h"
#include "net/first_party_sets/global_first_party_sets.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/wirram/first_party_sets.wirram-shared.h"
#include "wirra/public/cpp/base/version_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// First-party sets as the network library's types. Sites are accepted as
// the site traits accept them; enums outside their ranges are refused; a
// map with a repeated key keeps its first entry. A refused read leaves the
// output as it was.

namespace wirra {

// Writing cannot fail but reading can, hence a plain return value in one direction and a bool with
// an output pointer in the other.
template <>
struct EnumTraits<network::wirram::SiteType, net::SiteType> {
  static network::wirram::SiteType ToWirram(net::SiteType type);
  static bool FromWirram(network::wirram::SiteType type, net::SiteType* out);
};

// Used by the context record below for its single field.
template <>
struct EnumTraits<network::wirram::SamePartyCookieContextType, net::SamePartyContext::Type> {
  static network::wirram::SamePartyCookieContextType ToWirram(net::SamePartyContext::Type type);
  static bool FromWirram(network::wirram::SamePartyCookieContextType type,
                         net::SamePartyContext::Type* out);
};

// Wraps one number. The type has its own record so that it can be absent inside an entry.
template <>
struct StructTraits<network::wirram::SiteIndexDataView, net::FirstPartySetEntry::SiteIndex> {
  static uint32_t value(const net::FirstPartySetEntry::SiteIndex& index) { return index.value(); }
  static bool Read(network::wirram::SiteIndexDataView data,
                   net::FirstPartySetEntry::SiteIndex* out);
};

// Joins a primary site, a site type and an optional index; each part is converted by its own
// traits.
template <>
struct StructTraits<network::wirram::FirstPartySetEntryDataView, net::FirstPartySetEntry> {
  static const net::SchemefulSite& primary(const net::FirstPartySetEntry& e) { return e.primary(); }
  static net::SiteType site_type(const net::FirstPartySetEntry& e) { return e.site_type(); }
  // Returns the optional itself, so an entry with no index is written as absent and not as index
  // 0.
  static const std::optional<net::FirstPartySetEntry::SiteIndex>& site_index(
      const net::FirstPartySetEntry& e) {
    return e.site_index();
  }
  static bool Read(network::wirram::FirstPartySetEntryDataView data, net::FirstPartySetEntry* out);
};

// The context type is returned by value, as a small enum, so nothing here refers back to c.
template <>
struct StructTraits<network::wirram::SamePartyContextDataView, net::SamePartyContext> {
  static net::SamePartyContext::Type context_type(const net::SamePartyContext& c) {
    return c.context_type();
  }
  static bool Read(network::wirram::SamePartyContextDataView data, net::SamePartyContext* out);
};

// Wraps an optional entry, which lets a record say that an override exists but holds no entry.
template <>
struct StructTraits<network::wirram::FirstPartySetEntryOverrideDataView,
                    net::FirstPartySetEntryOverride> {
  // Callers get the optional by reference, so the entry and its site are not copied; o has to stay
  // alive while the result is in use.
  static const std::optional<net::FirstPartySetEntry>& entry(
      const net::FirstPartySetEntryOverride& o) {
    return o.entry();
  }
  static bool Read(network::wirram::FirstPartySetEntryOverrideDataView data,
                   net::FirstPartySetEntryOverride* out);
};

// Holds the override map only. Its values go through the override traits above, which in turn use
// the entry traits.
template <>
struct StructTraits<network::wirram::FirstPartySetsContextConfigDataView,
                    net::FirstPartySetsContextConfig> {
  static const net::FirstPartySetsContextConfig::OverrideSets& customizations(
      const net::FirstPartySetsContextConfig& c) {
    return c.customizations();
  }
  static bool Read(network::wirram::FirstPartySetsContextConfigDataView data,
                   net::FirstPartySetsContextConfig* out);
};

// Pairs a map from site to a 64-bit number with the run id.
template <>
struct StructTraits<network::wirram::FirstPartySetsCacheFilterDataView,
                    net::FirstPartySetsCacheFilter> {
  // Refers to a public field of the filter object, which therefore must not be changed or
  // destroyed while the record is being written.
  static const base::flat_map<net::SchemefulSite, int64_t>& filter(
      const net::FirstPartySetsCacheFilter& f) {
    return f.filter;
  }
  // Signed 64 bits like the map's values, so neither is narrowed on the way.
  static int64_t browser_run_id(const net::FirstPartySetsCacheFilter& f) {
    return f.browser_run_id;
  }
  static bool Read(network::wirram::FirstPartySetsCacheFilterDataView data,
                   net::FirstPartySetsCacheFilter* out);
};

// The outermost record here: public sets with their version and aliases, plus the manual
// configuration.
template <>
struct StructTraits<network::wirram::GlobalFirstPartySetsDataView, net::GlobalFirstPartySets> {
  static const base::Version& public_sets_version(const net::GlobalFirstPartySets& g) {
    return g.public_sets_version();
  }
  // The record calls this field sets while the class calls it entries; the accessor's name has to
  // follow the record.
  static const net::GlobalFirstPartySets::Entries& sets(const net::GlobalFirstPartySets& g) {
    return g.entries();
  }
  // Sent beside the sets as a map of its own, not folded into them.
  static const net::GlobalFirstPartySets::Aliases& aliases(const net::GlobalFirstPartySets& g) {
    return g.aliases();
  }
  // Nested whole as a configuration record, so a change to that record's traits also affects this
  // one.
  static const net::FirstPartySetsContextConfig& manual_config(
      const net::GlobalFirstPartySets& g) {
    return g.manual_config();
  }
  // Succeeds only if all four parts can be read.
  static bool Read(network::wirram::GlobalFirstPartySetsDataView data,
                   net::GlobalFirstPartySets* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_FIRST_PARTY_SETS_WIRRAM_TRAITS_H_
