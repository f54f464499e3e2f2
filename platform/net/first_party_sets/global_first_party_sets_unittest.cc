/*
 * Pins down the ordering of set entries and the precedence that FindEntry gives to overrides,
 * aliases and public entries. One fixture of sets serves the whole lookup test, and the context
 * config passed in is what varies.
 */
#include "net/first_party_sets/global_first_party_sets.h"

#include <gtest/gtest.h>

#include "url/gurl.h"

namespace net {
namespace {

const SchemefulSite kPrimary{GURL("https://primary.example")};
const SchemefulSite kMember{GURL("https://member.example")};
const SchemefulSite kAlias{GURL("https://alias.example")};
const SchemefulSite kOther{GURL("https://other.example")};

TEST(FirstPartySetEntryTest, IndexAbsentDiffersFromIndexZero) {
  FirstPartySetEntry without(kPrimary, SiteType::kAssociated, std::nullopt);
  FirstPartySetEntry with_zero(kPrimary, SiteType::kAssociated, 0u);
  EXPECT_NE(without, with_zero);
  // An empty optional sorts before one that holds a value, even zero.
  EXPECT_TRUE(without < with_zero);
  EXPECT_EQ(with_zero.site_index(), FirstPartySetEntry::SiteIndex(0));
  // Neither entry has an index and the primary site is equal, so the role alone decides: 0 for
  // primary against 1 for associated.
  EXPECT_TRUE(FirstPartySetEntry(kPrimary, SiteType::kPrimary, std::nullopt) < without);
}

TEST(GlobalFirstPartySetsTest, FindEntryAppliesConfigsThenAliases) {
  FirstPartySetEntry member_entry(kPrimary, SiteType::kAssociated, 1u);
  GlobalFirstPartySets sets(
      base::Version("1.2"),
      {{kPrimary, FirstPartySetEntry(kPrimary, SiteType::kPrimary, std::nullopt)},
       {kMember, member_entry}},
      {{kAlias, kMember}},
      FirstPartySetsContextConfig(
          {{kOther, FirstPartySetEntryOverride(
                        FirstPartySetEntry(kPrimary, SiteType::kService, std::nullopt))}}));

  FirstPartySetsContextConfig none;
  EXPECT_EQ(sets.FindEntry(kMember, none), member_entry);
  EXPECT_EQ(sets.FindEntry(kAlias, none), member_entry);
  // The public entries do not list this site, so the result can come only from the manual config.
  EXPECT_EQ(sets.FindEntry(kOther, none)->site_type(), SiteType::kService);
  EXPECT_EQ(sets.FindEntry(SchemefulSite(GURL("https://x.test")), none), std::nullopt);

  FirstPartySetsContextConfig removes_member({{kMember, FirstPartySetEntryOverride()}});
  EXPECT_TRUE(removes_member.FindOverride(kMember)->IsDeletion());
  EXPECT_EQ(sets.FindEntry(kMember, removes_member), std::nullopt);
  // The deletion is keyed by the member site, and overrides are looked up before aliases resolve,
  // so the alias still reaches the member's public entry.
  EXPECT_EQ(sets.FindEntry(kAlias, removes_member), member_entry);
}

}  // namespace
}  // namespace net
