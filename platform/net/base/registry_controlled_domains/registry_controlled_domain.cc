/*
 * Finds the public suffix at the end of a host and, from it, the registrable domain, by binary
 * search in the sorted rule table. The host is first lower-cased and loses one trailing dot; its
 * label starts are then tried from the longest suffix to the shortest. The URL and origin
 * overloads filter out inputs without a usable host and pass the rest to the string version, on
 * which the yes/no and comparison helpers also rest.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <algorithm>
#include <vector>

#include "net/base/registry_controlled_domains/psl_table.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net::registry_controlled_domains {
namespace {

using internal::kPslRuleCount;
using internal::kPslRules;
using internal::PslRule;

// Returns the PslKind bits for exactly this key, 0 if it is absent. Private rules keep their bits
// in the high half: a private normal rule is stored as 0x10 and shifts down to 1 when the filter
// includes it.
uint8_t LookUp(std::string_view key, PrivateRegistryFilter filter) {
  const PslRule* end = kPslRules + kPslRuleCount;
  // Depends on the table being sorted by bytes; string_view compares chars as unsigned, so
  // non-ASCII keys fit that order as well.
  const PslRule* it = std::lower_bound(
      kPslRules, end, key, [](const PslRule& rule, std::string_view k) {
        return std::string_view(rule.key, rule.length) < k;
      });
  if (it == end || std::string_view(it->key, it->length) != key)
    return 0;
  uint8_t kinds = it->kinds & 0x0F;
  if (filter == INCLUDE_PRIVATE_REGISTRIES)
    kinds |= it->kinds >> internal::kPrivateShift;
  return kinds;
}

bool IsAsciiDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
}

// Registry length of a lower-cased host without its trailing dot.
size_t RegistryLengthOfName(std::string_view name,
                            PrivateRegistryFilter filter) {
  // Brackets belong to IPv6 literals only; no domain name has them.
  if (name.empty() || name.find_first_of("[]") != std::string_view::npos)
    return 0;
  // Offsets where labels begin: "a.co.uk" gives 0, 2 and 5.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '.')
      continue;
    if (i == starts.back())
      return 0;  // Empty label.
    starts.push_back(i + 1);
  }
  if (starts.back() == name.size())
    return 0;
  // A numeric last label makes the host an address, not a name.
  if (IsAsciiDigits(name.substr(starts.back())))
    return 0;

  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    if (LookUp(name.substr(starts[i]), filter) & internal::kException)
      return name.size() - starts[i + 1];
  }
  // The longest suffix comes first, so the first hit wins. A wildcard is stored under its parent:
  // for "a.b.ck", the suffix "b.ck" matches because "ck" has the wildcard bit, giving 4.
  for (size_t i = 0; i < starts.size(); ++i) {
    std::string_view suffix = name.substr(starts[i]);
    if (LookUp(suffix, filter) & internal::kNormal)
      return suffix.size();
    if (i + 1 < starts.size() &&
        (LookUp(name.substr(starts[i + 1]), filter) & internal::kWildcard)) {
      return suffix.size();
    }
  }
  return 0;
}

// Apart from the dropped dot, the length does not change, so offsets in the result are also valid
// in the original host. Non-ASCII bytes stay as they are.
std::string LowerName(std::string_view host) {
  if (!host.empty() && host.back() == '.')
    host.remove_suffix(1);
  std::string lowered(host);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace

size_t GetRegistryLength(std::string_view host, PrivateRegistryFilter filter) {
  return RegistryLengthOfName(LowerName(host), filter);
}

std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter) {
  std::string name = LowerName(host);
  size_t registry = RegistryLengthOfName(name, filter);
  // A registry as long as the name leaves no label in front of it. Past this check at least one
  // character and a dot precede the registry, so the subtraction below cannot wrap.
  if (registry == 0 || registry >= name.size())
    return std::string();
  // The label before the registry (name[size - registry - 1] is its dot).
  size_t dot = name.rfind('.', name.size() - registry - 2);
  size_t start = dot == std::string::npos ? 0 : dot + 1;
  // Cut from `host`, not `name`, to keep the caller's case and trailing dot. For "a.example.com."
  // the search starts at 13 - 3 - 2 = 8, finds the dot at 1 and returns "example.com.".
  return std::string(host.substr(start));
}

std::string GetDomainAndRegistry(const GURL& url,
                                 PrivateRegistryFilter filter) {
  if (!url.is_valid() || url.HostIsIPAddress())
    return std::string();
  return GetDomainAndRegistry(url.host_piece(), filter);
}

std::string GetDomainAndRegistry(const url::Origin& origin,
                                 PrivateRegistryFilter filter) {
  if (origin.opaque())
    return std::string();
  return GetDomainAndRegistry(origin.host(), filter);
}

bool HostHasRegistryControlledDomain(std::string_view host,
                                     PrivateRegistryFilter filter) {
  return !GetDomainAndRegistry(host, filter).empty();
}

bool SameDomainOrHost(const GURL& a, const GURL& b,
                      PrivateRegistryFilter filter) {
  std::string domain_a = GetDomainAndRegistry(a, filter);
  std::string domain_b = GetDomainAndRegistry(b, filter);
  // If just one side has a domain, the comparison with the empty string gives false. Scheme and
  // port play no part.
  if (!domain_a.empty() || !domain_b.empty())
    return domain_a == domain_b;
  // Two empty hosts do not count as the same host, so data: URLs do not match even themselves.
  return a.is_valid() && b.is_valid() && !a.host_piece().empty() &&
         a.host_piece() == b.host_piece();
}

}  // namespace net::registry_controlled_domains
