// DNS-over-HTTPS servers. A server is a URI template: "https://" and a
// host, optionally a port and a path, and at most one expression, which
// must be "{?dns}" (the query goes into the URL and is sent with GET;
// without it the query is POSTed to the URL as it stands).

#ifndef NET_DNS_DNS_OVER_HTTPS_CONFIG_H_
#define NET_DNS_DNS_OVER_HTTPS_CONFIG_H_

#include <stddef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/base/ip_address.h"

namespace net {

class DnsOverHttpsServerConfig {
 public:
  using Endpoints = std::vector<std::vector<IPAddress>>;

  // An empty server, as a placeholder to read into; never a usable one.
  DnsOverHttpsServerConfig() = default;

  // Longest template accepted.
  static constexpr size_t kMaxTemplateLength = 2048;

  // The server for |server_template| and the addresses it may be reached
  // at (groups of alternatives; may be empty); nothing when the template
  // is malformed or an endpoint address is not a valid address.
  static std::optional<DnsOverHttpsServerConfig> FromString(std::string server_template,
                                                            Endpoints endpoints = {});

  const std::string& server_template() const { return server_template_; }
  const Endpoints& endpoints() const { return endpoints_; }
  // True when the template has no "{?dns}": the query is POSTed.
  bool use_post() const { return use_post_; }

  friend bool operator==(const DnsOverHttpsServerConfig&,
                         const DnsOverHttpsServerConfig&) = default;

 private:
  DnsOverHttpsServerConfig(std::string server_template, bool use_post, Endpoints endpoints)
      : server_template_(std::move(server_template)),
        use_post_(use_post),
        endpoints_(std::move(endpoints)) {}

  std::string server_template_;
  bool use_post_ = false;
  Endpoints endpoints_;
};

class DnsOverHttpsConfig {
 public:
  DnsOverHttpsConfig() = default;
  explicit DnsOverHttpsConfig(std::vector<DnsOverHttpsServerConfig> servers)
      : servers_(std::move(servers)) {}

  // Templates separated by whitespace; nothing when one is malformed.
  static std::optional<DnsOverHttpsConfig> FromString(std::string_view templates);

  const std::vector<DnsOverHttpsServerConfig>& servers() const { return servers_; }
  // The templates separated by single spaces.
  std::string ToString() const;

  friend bool operator==(const DnsOverHttpsConfig&, const DnsOverHttpsConfig&) = default;

 private:
  std::vector<DnsOverHttpsServerConfig> servers_;
};

}  // namespace net

#endif  // NET_DNS_DNS_OVER_HTTPS_CONFIG_H_
