#ifndef NET_FIRST_PARTY_SETS_FIRST_PARTY_SET_ENTRY_H_
#define NET_FIRST_PARTY_SETS_FIRST_PARTY_SET_ENTRY_H_

#include <stdint.h>

#include <optional>

#include "net/base/schemeful_site.h"

namespace net {

// The role of a site in its first-party set.
enum class SiteType {
  kPrimary = 0,
  kAssociated = 1,
  kService = 2,
};

// A site's membership of a first-party set: the set's primary site, the
// site's role and, for sites listed in order, its position.
class FirstPartySetEntry {
 public:
  class SiteIndex {
   public:
    // No default member initializer: the enclosing class holds an optional
    // index, and some compilers would then judge the index not
    // default-constructible while the enclosing class is being defined.
    constexpr SiteIndex() : value_(0) {}
    constexpr explicit SiteIndex(uint32_t value) : value_(value) {}
    constexpr uint32_t value() const { return value_; }
    friend constexpr bool operator==(SiteIndex, SiteIndex) = default;
    friend constexpr auto operator<=>(SiteIndex, SiteIndex) = default;

   private:
    uint32_t value_;
  };

  FirstPartySetEntry();
  FirstPartySetEntry(SchemefulSite primary,
                     SiteType site_type,
                     std::optional<SiteIndex> site_index);
  FirstPartySetEntry(SchemefulSite primary, SiteType site_type, uint32_t site_index);
  FirstPartySetEntry(const FirstPartySetEntry&);
  FirstPartySetEntry(FirstPartySetEntry&&) noexcept;
  FirstPartySetEntry& operator=(const FirstPartySetEntry&);
  FirstPartySetEntry& operator=(FirstPartySetEntry&&) noexcept;
  ~FirstPartySetEntry();

  const SchemefulSite& primary() const { return primary_; }
  SiteType site_type() const { return site_type_; }
  const std::optional<SiteIndex>& site_index() const { return site_index_; }

  friend bool operator==(const FirstPartySetEntry&,
                         const FirstPartySetEntry&) = default;
  // By primary site, then role, then index (absent first).
  friend bool operator<(const FirstPartySetEntry& a, const FirstPartySetEntry& b);

 private:
  SchemefulSite primary_;
  SiteType site_type_ = SiteType::kPrimary;
  std::optional<SiteIndex> site_index_;
};

// The same-party relation of a request's frame and top frame.
class SamePartyContext {
 public:
  enum class Type {
    kCrossParty = 0,
    kSameParty = 1,
  };

  SamePartyContext() = default;
  explicit SamePartyContext(Type context_type) : context_type_(context_type) {}

  Type context_type() const { return context_type_; }
  friend bool operator==(const SamePartyContext&, const SamePartyContext&) = default;

 private:
  Type context_type_ = Type::kCrossParty;
};

// A per-context change of one site's membership: a replacement entry, or
// no entry, which takes the site out of every set.
class FirstPartySetEntryOverride {
 public:
  FirstPartySetEntryOverride();
  explicit FirstPartySetEntryOverride(FirstPartySetEntry entry);
  FirstPartySetEntryOverride(const FirstPartySetEntryOverride&);
  FirstPartySetEntryOverride(FirstPartySetEntryOverride&&) noexcept;
  FirstPartySetEntryOverride& operator=(const FirstPartySetEntryOverride&);
  FirstPartySetEntryOverride& operator=(FirstPartySetEntryOverride&&) noexcept;
  ~FirstPartySetEntryOverride();

  bool IsDeletion() const { return !entry_.has_value(); }
  // Only for overrides that are not deletions.
  const FirstPartySetEntry& GetEntry() const;
  const std::optional<FirstPartySetEntry>& entry() const { return entry_; }

  friend bool operator==(const FirstPartySetEntryOverride&,
                         const FirstPartySetEntryOverride&) = default;

 private:
  std::optional<FirstPartySetEntry> entry_;
};

}  // namespace net

#endif  // NET_FIRST_PARTY_SETS_FIRST_PARTY_SET_ENTRY_H_
