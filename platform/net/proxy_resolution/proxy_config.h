// A proxy configuration: whether to detect one, to follow the system's, a
// configuration script, and the rules that choose proxies for requests.

#ifndef NET_PROXY_RESOLUTION_PROXY_CONFIG_H_
#define NET_PROXY_RESOLUTION_PROXY_CONFIG_H_

#include <utility>

#include "net/base/proxy_server.h"
#include "net/proxy_resolution/proxy_bypass_rules.h"
#include "url/gurl.h"

namespace net {

class ProxyConfig {
 public:
  // Which proxies serve a request: none given, one list for every request,
  // or a list per URL scheme (with a fallback).
  struct ProxyRules {
    enum class Type {
      EMPTY,
      PROXY_LIST,
      PROXY_LIST_PER_SCHEME,
    };

    bool empty() const { return type == Type::EMPTY; }

    ProxyBypassRules bypass_rules;
    // The bypass rules name the hosts that use the proxies instead.
    bool reverse_bypass = false;
    Type type = Type::EMPTY;
    ProxyList single_proxies;
    ProxyList proxies_for_http;
    ProxyList proxies_for_https;
    ProxyList proxies_for_ftp;
    ProxyList fallback_proxies;

    friend bool operator==(const ProxyRules&, const ProxyRules&) = default;
  };

  bool auto_detect() const { return auto_detect_; }
  void set_auto_detect(bool value) { auto_detect_ = value; }
  bool from_system() const { return from_system_; }
  void set_from_system(bool value) { from_system_ = value; }
  // The configuration script; empty when there is none.
  const GURL& pac_url() const { return pac_url_; }
  void set_pac_url(GURL url) { pac_url_ = std::move(url); }
  bool has_pac_url() const { return !pac_url_.is_empty(); }
  // Requests fail rather than go direct when the script cannot be used.
  bool pac_mandatory() const { return pac_mandatory_; }
  void set_pac_mandatory(bool value) { pac_mandatory_ = value; }
  const ProxyRules& proxy_rules() const { return proxy_rules_; }
  ProxyRules& proxy_rules() { return proxy_rules_; }

  friend bool operator==(const ProxyConfig&, const ProxyConfig&) = default;

 private:
  bool auto_detect_ = false;
  bool from_system_ = false;
  GURL pac_url_;
  bool pac_mandatory_ = false;
  ProxyRules proxy_rules_;
};

}  // namespace net

#endif  // NET_PROXY_RESOLUTION_PROXY_CONFIG_H_
