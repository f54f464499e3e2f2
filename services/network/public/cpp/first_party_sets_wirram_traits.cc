/*
 * Converts first-party set values between the network library's types and their wire records. Enum
 * reads accept the three site types and two context types by name and refuse the rest. The larger
 * reads build on the smaller ones: a global set reads its entries and its manual configuration,
 * and an override reads an optional entry. Each fills locals first and assigns the output as its
 * last step.
 */
#include "services/network/public/cpp/first_party_sets_wirram_traits.h"

#include <utility>

#include "services/network/public/wirram/first_party_sets.wirram.h"

namespace wirra {

using network::wirram::SamePartyCookieContextType;
using network::wirram::SiteType;

// static
SiteType EnumTraits<SiteType, net::SiteType>::ToWirram(net::SiteType type) {
  // Written without a default so that a compiler which warns about unhandled enumerators can point
  // here when a site type is added.
  switch (type) {
    case net::SiteType::kPrimary:
      return SiteType::kPrimary;
    case net::SiteType::kAssociated:
      return SiteType::kAssociated;
    case net::SiteType::kService:
      return SiteType::kService;
  }
  // Reached only for a value that is none of the three enumerators; the function still has to
  // return something, and such a value goes out as kPrimary.
  return SiteType::kPrimary;
}

// static
bool EnumTraits<SiteType, net::SiteType>::FromWirram(SiteType type, net::SiteType* out) {
  switch (type) {
    case SiteType::kPrimary:
      *out = net::SiteType::kPrimary;
      return true;
    case SiteType::kAssociated:
      *out = net::SiteType::kAssociated;
      return true;
    case SiteType::kService:
      *out = net::SiteType::kService;
      return true;
  }
  // A number with no case above ends here, with *out not written.
  return false;
}

// static
SamePartyCookieContextType
EnumTraits<SamePartyCookieContextType, net::SamePartyContext::Type>::ToWirram(
    net::SamePartyContext::Type type) {
  // Tests for kSameParty alone, so whatever else comes in is sent as kCrossParty.
  return type == net::SamePartyContext::Type::kSameParty ? SamePartyCookieContextType::kSameParty
                                                         : SamePartyCookieContextType::kCrossParty;
}

// static
bool EnumTraits<SamePartyCookieContextType, net::SamePartyContext::Type>::FromWirram(
    SamePartyCookieContextType type,
    net::SamePartyContext::Type* out) {
  switch (type) {
    case SamePartyCookieContextType::kCrossParty:
      *out = net::SamePartyContext::Type::kCrossParty;
      return true;
    case SamePartyCookieContextType::kSameParty:
      *out = net::SamePartyContext::Type::kSameParty;
      return true;
  }
  // Unlike ToWirram, which falls back to kCrossParty, an unknown value from the wire is refused.
  return false;
}

// static
bool StructTraits<network::wirram::SiteIndexDataView, net::FirstPartySetEntry::SiteIndex>::Read(
    network::wirram::SiteIndexDataView data,
    net::FirstPartySetEntry::SiteIndex* out) {
  *out = net::FirstPartySetEntry::SiteIndex(data.value());
  // An index has no invalid value at this level, so this read cannot fail.
  return true;
}

// static
bool StructTraits<network::wirram::FirstPartySetEntryDataView, net::FirstPartySetEntry>::Read(
    network::wirram::FirstPartySetEntryDataView data,
    net::FirstPartySetEntry* out) {
  // These hold the parts until all are known to be good. site_type has no initial value, which is
  // fine because it is used only after its read has succeeded.
  net::SchemefulSite primary;
  net::SiteType site_type;
  // Optional, so an entry can travel without an index.
  std::optional<net::FirstPartySetEntry::SiteIndex> site_index;
  // The chain stops at the first failure: with a bad primary site, neither the type nor the index
  // is read.
  if (!data.ReadPrimary(&primary) || !data.ReadSiteType(&site_type) ||
      !data.ReadSiteIndex(&site_index)) {
    return false;
  }
  *out = net::FirstPartySetEntry(std::move(primary), site_type, site_index);
  return true;
}

// static
bool StructTraits<network::wirram::SamePartyContextDataView, net::SamePartyContext>::Read(
    network::wirram::SamePartyContextDataView data,
    net::SamePartyContext* out) {
  // Left uninitialized; the early return below keeps it from being used unless the read has set
  // it.
  net::SamePartyContext::Type type;
  if (!data.ReadContextType(&type))
    return false;
  *out = net::SamePartyContext(type);
  return true;
}

// static
bool StructTraits<network::wirram::FirstPartySetEntryOverrideDataView,
                  net::FirstPartySetEntryOverride>::
    Read(network::wirram::FirstPartySetEntryOverrideDataView data,
         net::FirstPartySetEntryOverride* out) {
  // An absent entry is a valid message and different from a failed read. Absent gives a
  // default-constructed override and true; a malformed entry gives false.
  std::optional<net::FirstPartySetEntry> entry;
  if (!data.ReadEntry(&entry))
    return false;
  *out = entry ? net::FirstPartySetEntryOverride(*std::move(entry))
               : net::FirstPartySetEntryOverride();
  return true;
}

// static
bool StructTraits<network::wirram::FirstPartySetsContextConfigDataView,
                  net::FirstPartySetsContextConfig>::
    Read(network::wirram::FirstPartySetsContextConfigDataView data,
         net::FirstPartySetsContextConfig* out) {
  // Read as a whole map: one bad customization fails the entire configuration, and nothing is
  // taken over from the others.
  net::FirstPartySetsContextConfig::OverrideSets customizations;
  if (!data.ReadCustomizations(&customizations))
    return false;
  *out = net::FirstPartySetsContextConfig(std::move(customizations));
  return true;
}

// static
bool StructTraits<network::wirram::FirstPartySetsCacheFilterDataView,
                  net::FirstPartySetsCacheFilter>::
    Read(network::wirram::FirstPartySetsCacheFilterDataView data,
         net::FirstPartySetsCacheFilter* out) {
  // Only the map can fail to read. The run id is a plain number, passed on as it came with no
  // range check.
  base::flat_map<net::SchemefulSite, int64_t> filter;
  if (!data.ReadFilter(&filter))
    return false;
  *out = net::FirstPartySetsCacheFilter(std::move(filter), data.browser_run_id());
  return true;
}

// static
bool StructTraits<network::wirram::GlobalFirstPartySetsDataView, net::GlobalFirstPartySets>::Read(
    network::wirram::GlobalFirstPartySetsDataView data,
    net::GlobalFirstPartySets* out) {
  // Four parts are gathered here and handed over together, so the output never combines a new
  // version with old sets or aliases.
  base::Version version;
  net::GlobalFirstPartySets::Entries sets;
  net::GlobalFirstPartySets::Aliases aliases;
  net::FirstPartySetsContextConfig manual_config;
  // The manual configuration comes last and goes through its own traits, so a refusal deep inside
  // it discards the version, sets and aliases already read.
  if (!data.ReadPublicSetsVersion(&version) || !data.ReadSets(&sets) ||
      !data.ReadAliases(&aliases) || !data.ReadManualConfig(&manual_config)) {
    return false;
  }
  *out = net::GlobalFirstPartySets(std::move(version), std::move(sets), std::move(aliases),
                                   std::move(manual_config));
  return true;
}

}  // namespace wirra
