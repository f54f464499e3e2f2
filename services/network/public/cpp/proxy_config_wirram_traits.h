// Proxy configurations carried as the network library's net::ProxyConfig,
// its rules, bypass rules and proxy lists, and net::ProxyConfigWithAnnotation.
// A proxy travels as its text form (net/base/proxy_string_util.h), a bypass
// rule as its text; a reader refuses text that is not one proxy or rule, a
// rules type past the last, and a configuration script that is not a valid
// URL. A writer refuses a list that holds an invalid proxy (it has no text).

#ifndef SERVICES_NETWORK_PUBLIC_CPP_PROXY_CONFIG_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_PROXY_CONFIG_WIRRAM_TRAITS_H_

#include <string>
#include <vector>

#include "net/base/proxy_server.h"
#include "net/proxy_resolution/proxy_bypass_rules.h"
#include "net/proxy_resolution/proxy_config.h"
#include "net/proxy_resolution/proxy_config_with_annotation.h"
#include "services/network/public/wirram/proxy_config.wirram-shared.h"
#include "services/network/public/wirram/proxy_config_with_annotation.wirram-shared.h"
#include "services/network/public/wirram/traffic_annotation_tag.wirram.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The two directions must name the same enumerators: a type added to one switch alone would not
// survive a round trip.
template <>
struct EnumTraits<network::wirram::ProxyRulesType, net::ProxyConfig::ProxyRules::Type> {
  static network::wirram::ProxyRulesType ToWirram(net::ProxyConfig::ProxyRules::Type type);
  // Returns false for a number it does not know and leaves out unwritten, so the caller must not
  // use out after a failure.
  static bool FromWirram(network::wirram::ProxyRulesType type,
                         net::ProxyConfig::ProxyRules::Type* out);
};

// The getter and Read work on the same list of texts: each string that rules() hands out is one
// that Read gives back to AddRuleFromString.
template <>
struct StructTraits<network::wirram::ProxyBypassRulesDataView, net::ProxyBypassRules> {
  static const std::vector<std::string>& rules(const net::ProxyBypassRules& r) {
    return r.ToStringVector();
  }
  static bool Read(network::wirram::ProxyBypassRulesDataView data, net::ProxyBypassRules* out);
};

template <>
struct StructTraits<network::wirram::ProxyListDataView, net::ProxyList> {
  // Returned by value because the texts are built during the call; net::ProxyList holds servers,
  // not strings.
  static std::vector<std::string> proxies(const net::ProxyList& list);
  // Returns nullptr when the list can be written, otherwise the reason it can't. It looks at the
  // same servers that proxies() turns into text.
  static const char* WriteRefusal(const net::ProxyList& list);
  static bool Read(network::wirram::ProxyListDataView data, net::ProxyList* out);
};

// Each getter supplies the wire field that Read takes back under the same name, so a new field
// needs both a getter here and a line in Read.
template <>
struct StructTraits<network::wirram::ProxyRulesDataView, net::ProxyConfig::ProxyRules> {
  using T = net::ProxyConfig::ProxyRules;
  // This getter and the list getters below return references into r, not copies, so r must outlive
  // their use.
  static const net::ProxyBypassRules& bypass_rules(const T& r) { return r.bypass_rules; }
  static bool reverse_bypass(const T& r) { return r.reverse_bypass; }
  static T::Type type(const T& r) { return r.type; }
  static const net::ProxyList& single_proxies(const T& r) { return r.single_proxies; }
  static const net::ProxyList& proxies_for_http(const T& r) { return r.proxies_for_http; }
  static const net::ProxyList& proxies_for_https(const T& r) { return r.proxies_for_https; }
  static const net::ProxyList& proxies_for_ftp(const T& r) { return r.proxies_for_ftp; }
  static const net::ProxyList& fallback_proxies(const T& r) { return r.fallback_proxies; }
  static bool Read(network::wirram::ProxyRulesDataView data, T* out);
};

// The rules travel as a nested record with traits of their own; the other four fields are read
// straight from the configuration.
template <>
struct StructTraits<network::wirram::ProxyConfigDataView, net::ProxyConfig> {
  static bool auto_detect(const net::ProxyConfig& c) { return c.auto_detect(); }
  static bool from_system(const net::ProxyConfig& c) { return c.from_system(); }
  // A configuration without a script gives an empty text here, which Read accepts and turns back
  // into an empty GURL.
  static const std::string& pac_url(const net::ProxyConfig& c) { return c.pac_url().spec(); }
  static bool pac_mandatory(const net::ProxyConfig& c) { return c.pac_mandatory(); }
  static const net::ProxyConfig::ProxyRules& proxy_rules(const net::ProxyConfig& c) {
    return c.proxy_rules();
  }
  static bool Read(network::wirram::ProxyConfigDataView data, net::ProxyConfig* out);
};

// Pairs the configuration with its traffic annotation; Read needs both parts and refuses the
// record if either fails.
template <>
struct StructTraits<network::wirram::ProxyConfigWithAnnotationDataView,
                    net::ProxyConfigWithAnnotation> {
  static const net::ProxyConfig& value(const net::ProxyConfigWithAnnotation& c) {
    return c.value();
  }
  // Only the hash code travels. The tag is built for the call and returned by value, and Read
  // makes a net::NetworkTrafficAnnotationTag from the same number.
  static network::wirram::TrafficAnnotationTag traffic_annotation(
      const net::ProxyConfigWithAnnotation& c) {
    return network::wirram::TrafficAnnotationTag(c.traffic_annotation().unique_id_hash_code);
  }
  static bool Read(network::wirram::ProxyConfigWithAnnotationDataView data,
                   net::ProxyConfigWithAnnotation* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_PROXY_CONFIG_WIRRAM_TRAITS_H_
