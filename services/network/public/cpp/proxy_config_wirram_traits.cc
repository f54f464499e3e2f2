/*
 * Converts proxy settings between the net types and their wire records, from bypass rules and
 * proxy lists up to an annotated configuration. The readers nest: the annotated one reads a
 * configuration, which reads its rules, which read the bypass rules, the type and five proxy
 * lists. Every Read fills local objects and assigns out as its last step, so a refused record
 * leaves out as it was.
 */
#include "services/network/public/cpp/proxy_config_wirram_traits.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/notreached.h"
#include "net/base/proxy_string_util.h"
#include "services/network/public/wirram/proxy_config_with_annotation.wirram.h"
#include "url/gurl.h"

namespace wirra {

using RulesType = net::ProxyConfig::ProxyRules::Type;

// static
network::wirram::ProxyRulesType
EnumTraits<network::wirram::ProxyRulesType, RulesType>::ToWirram(RulesType type) {
  switch (type) {
    case RulesType::EMPTY:
      return network::wirram::ProxyRulesType::EMPTY;
    case RulesType::PROXY_LIST:
      return network::wirram::ProxyRulesType::PROXY_LIST;
    case RulesType::PROXY_LIST_PER_SCHEME:
      return network::wirram::ProxyRulesType::PROXY_LIST_PER_SCHEME;
  }
  // Reached only when type holds a number that is none of the enumerators above. The switch has no
  // default label, so a compiler that checks enum switches can point out an enumerator added
  // later.
  NOTREACHED();
  return network::wirram::ProxyRulesType::EMPTY;
}

// static
bool EnumTraits<network::wirram::ProxyRulesType, RulesType>::FromWirram(
    network::wirram::ProxyRulesType type,
    RulesType* out) {
  switch (type) {
    case network::wirram::ProxyRulesType::EMPTY:
      *out = RulesType::EMPTY;
      return true;
    case network::wirram::ProxyRulesType::PROXY_LIST:
      *out = RulesType::PROXY_LIST;
      return true;
    case network::wirram::ProxyRulesType::PROXY_LIST_PER_SCHEME:
      *out = RulesType::PROXY_LIST_PER_SCHEME;
      return true;
  }
  // A number outside the three known types ends here, with out unwritten.
  return false;
}

// static
bool StructTraits<network::wirram::ProxyBypassRulesDataView, net::ProxyBypassRules>::Read(
    network::wirram::ProxyBypassRulesDataView data,
    net::ProxyBypassRules* out) {
  std::vector<std::string> rules;
  if (!data.ReadRules(&rules))
    return false;
  net::ProxyBypassRules read;
  // One bad rule refuses the whole set. Accepted rules are added in the order they arrived.
  for (const std::string& rule : rules) {
    if (!read.AddRuleFromString(rule))
      return false;
  }
  *out = std::move(read);
  return true;
}

// static
std::vector<std::string> StructTraits<network::wirram::ProxyListDataView, net::ProxyList>::proxies(
    const net::ProxyList& list) {
  std::vector<std::string> proxies;
  proxies.reserve(list.GetAll().size());
  for (const net::ProxyServer& server : list.GetAll())
    proxies.push_back(net::ProxyServerToProxyUri(server));
  return proxies;
}

// static
const char* StructTraits<network::wirram::ProxyListDataView, net::ProxyList>::WriteRefusal(
    const net::ProxyList& list) {
  const auto& servers = list.GetAll();
  // An empty list gives nullptr too, since all_of holds over no elements. The reason is a string
  // literal, so the caller has nothing to free.
  return std::all_of(servers.begin(), servers.end(),
                     [](const net::ProxyServer& s) { return s.is_valid(); })
             ? nullptr
             : "a proxy list holds an invalid proxy server";
}

// static
bool StructTraits<network::wirram::ProxyListDataView, net::ProxyList>::Read(
    network::wirram::ProxyListDataView data,
    net::ProxyList* out) {
  std::vector<std::string> proxies;
  if (!data.ReadProxies(&proxies))
    return false;
  net::ProxyList read;
  for (const std::string& text : proxies) {
    net::ProxyServer server = net::ProxyUriToProxyServer(text);
    // Text that does not parse comes back as an invalid server, so this check is what turns bad
    // text into a refusal.
    if (!server.is_valid())
      return false;
    read.AddProxyServer(std::move(server));
  }
  *out = std::move(read);
  return true;
}

// static
bool StructTraits<network::wirram::ProxyRulesDataView, net::ProxyConfig::ProxyRules>::Read(
    network::wirram::ProxyRulesDataView data,
    net::ProxyConfig::ProxyRules* out) {
  net::ProxyConfig::ProxyRules rules;
  rules.reverse_bypass = data.reverse_bypass();
  // Every list is read whatever the type says, so a PROXY_LIST record still needs readable
  // per-scheme lists. The chain stops at the first failure, and the half-filled local is dropped.
  if (!data.ReadBypassRules(&rules.bypass_rules) || !data.ReadType(&rules.type) ||
      !data.ReadSingleProxies(&rules.single_proxies) ||
      !data.ReadProxiesForHttp(&rules.proxies_for_http) ||
      !data.ReadProxiesForHttps(&rules.proxies_for_https) ||
      !data.ReadProxiesForFtp(&rules.proxies_for_ftp) ||
      !data.ReadFallbackProxies(&rules.fallback_proxies)) {
    return false;
  }
  *out = std::move(rules);
  return true;
}

// static
bool StructTraits<network::wirram::ProxyConfigDataView, net::ProxyConfig>::Read(
    network::wirram::ProxyConfigDataView data,
    net::ProxyConfig* out) {
  std::string pac_url;
  if (!data.ReadPacUrl(&pac_url))
    return false;
  GURL url(pac_url);
  // An empty text also makes an invalid GURL, but it stands for having no script and must pass. So
  // "" is accepted, while "not a url" is refused.
  if (!pac_url.empty() && !url.is_valid())
    return false;
  net::ProxyConfig config;
  if (!data.ReadProxyRules(&config.proxy_rules()))
    return false;
  config.set_auto_detect(data.auto_detect());
  config.set_from_system(data.from_system());
  config.set_pac_mandatory(data.pac_mandatory());
  config.set_pac_url(std::move(url));
  *out = std::move(config);
  return true;
}

// static
bool StructTraits<network::wirram::ProxyConfigWithAnnotationDataView,
                  net::ProxyConfigWithAnnotation>::Read(
    network::wirram::ProxyConfigWithAnnotationDataView data,
    net::ProxyConfigWithAnnotation* out) {
  net::ProxyConfig value;
  // The tag borrows its starting id from out, so out must already be a constructed object. The
  // result takes the id the tag holds after ReadTrafficAnnotation.
  network::wirram::TrafficAnnotationTag tag(out->traffic_annotation().unique_id_hash_code);
  if (!data.ReadValue(&value) || !data.ReadTrafficAnnotation(&tag))
    return false;
  *out = net::ProxyConfigWithAnnotation(std::move(value),
                                        net::NetworkTrafficAnnotationTag{tag.unique_id_hash_code});
  return true;
}

}  // namespace wirra
