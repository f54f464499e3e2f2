#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_PSL_TABLE_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_PSL_TABLE_H_

#include <stddef.h>
#include <stdint.h>

// Internal: the public-suffix rule table, generated at build time from the
// system's public suffix list by make_psl_table.py.
namespace net::registry_controlled_domains::internal {

enum PslKind : uint8_t {
  kNormal = 1,     // "com": the key is a public suffix.
  kWildcard = 2,   // "*.ck": every label under the key is a public suffix.
  kException = 4,  // "!www.ck": the key is not a public suffix.
  kPrivateShift = 4,  // The same bits, shifted, for private registries.
};

struct PslRule {
  const char* key;  // Lower-case, without "*." or "!".
  uint16_t length;
  uint8_t kinds;
};

// Sorted by key bytes, no duplicates.
extern const PslRule kPslRules[];
extern const size_t kPslRuleCount;

}  // namespace net::registry_controlled_domains::internal

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_PSL_TABLE_H_
