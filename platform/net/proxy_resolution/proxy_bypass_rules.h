// The hosts that bypass the proxies of a configuration, one rule each, in
// their text form ("*.example.com", "192.168.0.0/16", "<local>", ...).
// Rules are kept as given; only text that cannot be one rule is refused.

#ifndef NET_PROXY_RESOLUTION_PROXY_BYPASS_RULES_H_
#define NET_PROXY_RESOLUTION_PROXY_BYPASS_RULES_H_

#include <string>
#include <string_view>
#include <vector>

namespace net {

class ProxyBypassRules {
 public:
  ProxyBypassRules();
  ProxyBypassRules(const ProxyBypassRules&);
  ProxyBypassRules(ProxyBypassRules&&) noexcept;
  ProxyBypassRules& operator=(const ProxyBypassRules&);
  ProxyBypassRules& operator=(ProxyBypassRules&&) noexcept;
  ~ProxyBypassRules();

  // Adds `rule`; false, leaving the rules unchanged, for text that cannot be
  // one rule: empty, or holding white space, a control character or a list
  // separator (',' or ';').
  bool AddRuleFromString(std::string_view rule);

  // The rules in the order they were added.
  const std::vector<std::string>& ToStringVector() const { return rules_; }
  bool empty() const { return rules_.empty(); }
  void Clear() { rules_.clear(); }

  friend bool operator==(const ProxyBypassRules&, const ProxyBypassRules&) = default;

 private:
  std::vector<std::string> rules_;
};

}  // namespace net

#endif  // NET_PROXY_RESOLUTION_PROXY_BYPASS_RULES_H_
