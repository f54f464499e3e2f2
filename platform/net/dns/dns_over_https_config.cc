/*
 * Parses DNS-over-HTTPS templates into servers and writes them back as text. The list parser
 * splits on whitespace and passes each piece to the server parser, where one refusal fails the
 * whole list.
 */
#include "net/dns/dns_over_https_config.h"

#include <utility>

#include "url/gurl.h"

namespace net {
namespace {

constexpr std::string_view kDnsVariable = "{?dns}";

bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    // Also refuses the space. Bytes from 0x80 up fail either way: as negative values where char is
    // signed, as values above 0x7f where it is not.
    if (c <= 0x20 || c >= 0x7f)
      return false;
  }
  return true;
}

}  // namespace

std::optional<DnsOverHttpsServerConfig> DnsOverHttpsServerConfig::FromString(
    std::string server_template,
    Endpoints endpoints) {
  if (server_template.empty() || server_template.size() > kMaxTemplateLength ||
      !IsPrintableAscii(server_template)) {
    return std::nullopt;
  }
  // The host must stand in the template itself, not come from an expansion.
  constexpr std::string_view kScheme = "https://";
  if (server_template.compare(0, kScheme.size(), kScheme) != 0)
    return std::nullopt;
  const size_t authority_end = server_template.find_first_of("/?#", kScheme.size());
  const std::string_view authority = std::string_view(server_template)
                                         .substr(kScheme.size(), authority_end == std::string::npos
                                                                     ? std::string::npos
                                                                     : authority_end - kScheme.size());
  if (authority.empty() || authority.find_first_of("{}") != std::string_view::npos)
    return std::nullopt;
  // Only "{?dns}" may appear as an expression, and only once.
  std::string url = server_template;
  const size_t variable = url.find(kDnsVariable);
  const bool use_post = variable == std::string::npos;
  // Removes one occurrence only; the braces of a second one remain and are refused next.
  if (!use_post)
    url.erase(variable, kDnsVariable.size());
  if (url.find_first_of("{}") != std::string::npos)
    return std::nullopt;
  const GURL gurl(url);
  if (!gurl.is_valid() || !gurl.SchemeIs("https") || !gurl.has_host())
    return std::nullopt;
  for (const std::vector<IPAddress>& group : endpoints) {
    for (const IPAddress& address : group) {
      if (!address.IsValid())
        return std::nullopt;
    }
  }
  return DnsOverHttpsServerConfig(std::move(server_template), use_post, std::move(endpoints));
}

std::optional<DnsOverHttpsConfig> DnsOverHttpsConfig::FromString(std::string_view templates) {
  std::vector<DnsOverHttpsServerConfig> servers;
  size_t pos = 0;
  // Empty or all-whitespace text yields a configuration without servers, not a failure.
  while (pos < templates.size()) {
    const size_t start = templates.find_first_not_of(" \t\n\r", pos);
    if (start == std::string_view::npos)
      break;
    size_t end = templates.find_first_of(" \t\n\r", start);
    if (end == std::string_view::npos)
      end = templates.size();
    std::optional<DnsOverHttpsServerConfig> server =
        DnsOverHttpsServerConfig::FromString(std::string(templates.substr(start, end - start)));
    if (!server)
      return std::nullopt;
    servers.push_back(std::move(*server));
    pos = end;
  }
  return DnsOverHttpsConfig(std::move(servers));
}

std::string DnsOverHttpsConfig::ToString() const {
  std::string out;
  for (const DnsOverHttpsServerConfig& server : servers_) {
    if (!out.empty())
      out += ' ';
    out += server.server_template();
  }
  return out;
}

}  // namespace net
