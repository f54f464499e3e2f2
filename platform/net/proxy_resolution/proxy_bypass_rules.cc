/*
 * Keeps proxy bypass rules as text in insertion order, checking the characters of a rule but not
 * its syntax; duplicates are kept.
 */
#include "net/proxy_resolution/proxy_bypass_rules.h"

#include <string>
#include <string_view>

namespace net {

ProxyBypassRules::ProxyBypassRules() = default;
ProxyBypassRules::ProxyBypassRules(const ProxyBypassRules&) = default;
ProxyBypassRules::ProxyBypassRules(ProxyBypassRules&&) noexcept = default;
ProxyBypassRules& ProxyBypassRules::operator=(const ProxyBypassRules&) = default;
ProxyBypassRules& ProxyBypassRules::operator=(ProxyBypassRules&&) noexcept = default;
ProxyBypassRules::~ProxyBypassRules() = default;

bool ProxyBypassRules::AddRuleFromString(std::string_view rule) {
  if (rule.empty())
    return false;
  for (char c : rule) {
    // As a signed char, a byte from 0x80 up would be negative and count as a control character;
    // unsigned, it is accepted.
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f || c == ',' || c == ';')
      return false;
  }
  rules_.emplace_back(rule);
  return true;
}

}  // namespace net
