/*
 * Implements two value types: an entry made of a primary site, a site type and an optional index,
 * and an override that may or may not hold such an entry. Callers have to know that an override
 * holds an entry before they ask for it.
 */
#include "net/first_party_sets/first_party_set_entry.h"

#include <tuple>

#include "base/check.h"

namespace net {

FirstPartySetEntry::FirstPartySetEntry() = default;
FirstPartySetEntry::FirstPartySetEntry(SchemefulSite primary,
                                       SiteType site_type,
                                       std::optional<SiteIndex> site_index)
    : primary_(std::move(primary)),
      site_type_(site_type),
      site_index_(site_index) {}
// Wraps the number and delegates, so the entry always has an index; 0 is an index like any other
// and not the same as none.
FirstPartySetEntry::FirstPartySetEntry(SchemefulSite primary,
                                       SiteType site_type,
                                       uint32_t site_index)
    : FirstPartySetEntry(std::move(primary), site_type, SiteIndex(site_index)) {}
FirstPartySetEntry::FirstPartySetEntry(const FirstPartySetEntry&) = default;
FirstPartySetEntry::FirstPartySetEntry(FirstPartySetEntry&&) noexcept = default;
FirstPartySetEntry& FirstPartySetEntry::operator=(const FirstPartySetEntry&) = default;
FirstPartySetEntry& FirstPartySetEntry::operator=(FirstPartySetEntry&&) noexcept = default;
FirstPartySetEntry::~FirstPartySetEntry() = default;

bool operator<(const FirstPartySetEntry& a, const FirstPartySetEntry& b) {
  // Compares the primary first, then the type, then the index. With the first two equal, an entry
  // without an index sorts before one that has an index.
  return std::tie(a.primary_, a.site_type_, a.site_index_) <
         std::tie(b.primary_, b.site_type_, b.site_index_);
}

FirstPartySetEntryOverride::FirstPartySetEntryOverride() = default;
FirstPartySetEntryOverride::FirstPartySetEntryOverride(FirstPartySetEntry entry)
    : entry_(std::move(entry)) {}
FirstPartySetEntryOverride::FirstPartySetEntryOverride(
    const FirstPartySetEntryOverride&) = default;
FirstPartySetEntryOverride::FirstPartySetEntryOverride(
    FirstPartySetEntryOverride&&) noexcept = default;
FirstPartySetEntryOverride& FirstPartySetEntryOverride::operator=(
    const FirstPartySetEntryOverride&) = default;
FirstPartySetEntryOverride& FirstPartySetEntryOverride::operator=(
    FirstPartySetEntryOverride&&) noexcept = default;
FirstPartySetEntryOverride::~FirstPartySetEntryOverride() = default;

const FirstPartySetEntry& FirstPartySetEntryOverride::GetEntry() const {
  // Ends the process when there is no entry. The returned reference points into this override, so
  // it must not outlive it.
  CHECK(entry_.has_value());
  return *entry_;
}

}  // namespace net
